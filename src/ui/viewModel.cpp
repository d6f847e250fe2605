#include "viewModel.h"

ViewModel::ViewModel(QObject *parent)
    : QObject(parent)
{
}

void ViewModel::setError(const QString &text)
{
    if (m_error == text)
        return;
    m_error = text;
    emit errorChanged();
}

void ViewModel::dropLoads()
{
    // A waiting choice never started, so it holds no task and no busy count of its own.
    for (LoadChannel &ch : m_loads) {
        ++ch.generation;
        ch.pending = nullptr;
    }
}

void ViewModel::beginTask()
{
    if (++m_running == 1)
        emit busyChanged();
}

void ViewModel::endTask()
{
    if (m_running == 0)
        return;
    if (--m_running == 0)
        emit busyChanged();
}

QCoro::Task<std::optional<bool>> ViewModel::confirmAndSend(YesNoDialogOptions question, RequestCall call)
{
    beginTask();
    auto asked = Dialogs::instance().showYesNo(question);
    const auto yes = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!yes)
        co_return std::nullopt;
    if (*yes != DialogAnswer::yes) {
        endTask();
        co_return false;
    }
    auto sending = showLoadingWithRequest(std::move(call));
    const auto sent = co_await Lifetime::whileAlive(this, std::move(sending));
    if (!sent)
        co_return std::nullopt;
    endTask();
    co_return bool(*sent);
}

QCoro::Task<bool> ViewModel::whileBusy(QCoro::Task<> step)
{
    beginTask();
    const bool alive = co_await Lifetime::whileAlive(this, std::move(step));
    if (alive)
        endTask();
    co_return alive;
}
