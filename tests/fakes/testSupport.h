#pragma once

#include "dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSize>
#include <QJsonValue>
#include <QEventLoop>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace TestSupport {

namespace detail {
template <typename T>
struct Slot {
    std::optional<T> value;
    bool done = false;
    QEventLoop *loop = nullptr;
};

template <typename T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<Slot<T>> slot)
{
    slot->value = co_await std::move(task);
    slot->done = true;
    if (slot->loop)
        slot->loop->quit();
}
} // namespace detail

// Runs a task to its end inside an event loop, at most timeoutMs; nothing when it did not end
// in time (the test then fails instead of hanging).
template <typename T>
std::optional<T> await(QCoro::Task<T> task, int timeoutMs = 10000)
{
    auto slot = std::make_shared<detail::Slot<T>>();
    QEventLoop loop;
    slot->loop = &loop;
    detail::drive<T>(std::move(task), slot);
    if (!slot->done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    slot->loop = nullptr;
    return slot->done ? std::move(slot->value) : std::nullopt;
}

// Runs a task without a value to its end, at most timeoutMs; false when it did not end.
bool await(QCoro::Task<> task, int timeoutMs = 10000);

// Counts turns of the event loop while a task runs, and the longest it went without one, to show
// the user interface never froze.
class LoopTicker
{
public:
    explicit LoopTicker(int intervalMs = 10)
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(intervalMs);
    }
    int ticks() const { return m_ticks; }
    // The longest gap between two turns so far, up to now.
    qint64 longestGapMs()
    {
        const qint64 now = m_clock.elapsed();
        return std::max(m_longest, now - m_last);
    }

private:
    void tick()
    {
        ++m_ticks;
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    int m_ticks = 0;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The names of the program's picture copies in its temporary folder, in name order.
QStringList pictureCopies();

// Dialogs that answer from a script and record what they were asked.
class RecordingDialogs final : public Dialogs
{
public:
    RecordingDialogs() { Dialogs::install(this); }
    ~RecordingDialogs() override { Dialogs::install(nullptr); }

    QStringList infos;
    QStringList questions;
    QStringList loadings;
    int closedLoadings = 0;
    // Answers for the next yes/no questions, in order; none when the script is empty.
    QList<DialogAnswer> yesNoAnswers;

    QCoro::Task<DialogAnswer> showInfoDialog(QString text) override
    {
        infos << text;
        co_return DialogAnswer::done;
    }
    QCoro::Task<DialogAnswer> showYesNoDialog(QString text) override
    {
        questions << text;
        co_return yesNoAnswers.isEmpty() ? DialogAnswer::none : yesNoAnswers.takeFirst();
    }
    void showLoading(QString text) override { loadings << text; }
    void closeLoading() override { ++closedLoadings; }
};

// The object with the key set to the value, or removed when the value is Undefined: the
// fixture of every reader test that drops or spoils one key.
QJsonObject withKey(QJsonObject object, const QString &key, const QJsonValue &value);

// Points the process at temporary folders and in-memory preferences, and loads the
// translation tables; call from initTestCase.
void isolate();
// Installs the test program's own application state (on the first call) and puts every value
// back to a new state's (Mongolian texts, the default window metrics, the light theme colours, no
// token repairer, the system's process launcher and clock), so that no test sees another's
// leftovers. isolate() calls it; every test's init() calls it too.
void freshState();
// A small PNG picture of one colour, as a picture server sends it.
QByteArray pngBytes(QSize size = QSize(8, 6));

// Points the main service's base address at a fake.
void useBaseUrl(const QString &baseUrl);

} // namespace TestSupport
