#include "viewModel.h"

#include <QTimer>

ViewModel::ViewModel(QObject *parent)
    : QObject(parent)
{
}

ViewModel::~ViewModel()
{
    // The waiters resume once this view model is gone, told so; a wake already posted for one of
    // them goes with the view model.
    for (LoadWaiter *waiter : std::as_const(m_waiters)) {
        waiter->why = LoadWake::died;
        QTimer::singleShot(0, [handle = waiter->handle] { handle.resume(); });
    }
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
    for (LoadWaiter *waiter : std::as_const(m_waiters))
        wake(waiter, LoadWake::dropped);
}

QCoro::Task<bool> ViewModel::untilLoaded(int channel)
{
    while (loading(channel)) {
        LoadWaiter waiter{this, channel};
        const LoadWake why = co_await waiter;
        if (why == LoadWake::died)
            co_return false;
        if (why == LoadWake::dropped)
            break;
    }
    co_return true;
}

void ViewModel::wakeLoaded(int channel)
{
    if (loading(channel))
        return;
    for (LoadWaiter *waiter : std::as_const(m_waiters)) {
        if (waiter->channel == channel)
            wake(waiter, LoadWake::settled);
    }
}

void ViewModel::wake(LoadWaiter *waiter, LoadWake why)
{
    // A drop outranks a settle posted before it: the waiter then stops waiting whatever runs.
    if (why == LoadWake::dropped || !waiter->woken)
        waiter->why = why;
    if (waiter->woken)
        return;
    waiter->woken = true;
    QMetaObject::invokeMethod(
        this,
        [this, waiter] {
            m_waiters.removeOne(waiter);
            waiter->handle.resume();
        },
        Qt::QueuedConnection);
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
