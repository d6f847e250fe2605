#pragma once

#include "dialogs.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "myResult.h"
#include "peerResult.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <coroutine>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <qqmlintegration.h>

// The base of the screens' view models: every screen can bind to busy (a request of the view
// model is under way) and error (the message of its last failed request, shown on screen; empty
// when the last one succeeded or the message was dismissed).
class ViewModel : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit ViewModel(QObject *parent = nullptr);
    ~ViewModel() override;

    bool busy() const { return m_running > 0; }
    QString error() const { return m_error; }
    // The screen dismisses the shown message.
    Q_INVOKABLE void clearError() { setError(QString()); }

signals:
    void busyChanged();
    void errorChanged();

protected:
    void setError(const QString &text);
    // One more / one less task under way; busy follows.
    void beginTask();
    void endTask();

    // Sends a request for this view model: busy while it runs, the error cleared when it starts
    // and set to the failure's message when it fails (a MyResult's message, or a record's read
    // through Utils::requestRecord). The reply goes to done only while the view model lives (a
    // reply after the screen closed is dropped).
    template <typename Reply, typename Done>
    void run(QCoro::Task<Reply> &&task, Done done)
    {
        Lifetime::deliver(untilSent(std::move(task), std::move(done)), this, [](bool) {});
    }
    // The same send awaited: resumes once done took the reply; false when the view model died
    // before it (done did not run: the caller must then touch nothing of it).
    template <typename Reply, typename Done>
    QCoro::Task<bool> untilSent(QCoro::Task<Reply> task, Done done)
    {
        beginTask();
        setError(QString());
        QCoro::Task<std::optional<Reply>> answering = Lifetime::whileAlive(this, std::move(task));
        std::optional<Reply> reply = co_await std::move(answering);
        if (!reply)
            co_return false;
        endTask();
        if (failed(*reply))
            setError(failureText(*reply));
        done(*reply);
        co_return true;
    }

    // The shared load of what a screen reads on a user's choice (a day, a range, a branch, a
    // filter, a page). request makes the call for the choice as it stands when load is called
    // (capture the choice by value); apply takes its reply. The newest choice wins: while a load
    // of the same channel runs, a new choice waits and is loaded when it ends (a choice that waits
    // and is replaced by a newer one is never sent), and the reply of the older load is dropped.
    // busy holds from the first load to the last reply; the error is cleared when a load starts
    // and set to the failure's message when the newest reply fails (apply still gets it, to clear
    // what belonged to the old choice). Replies after the view model died are dropped.
    template <typename Request, typename Apply>
    void load(Request request, Apply apply, int channel = 0)
    {
        LoadChannel &ch = m_loads[channel];
        const quint64 mine = ++ch.generation;
        auto start = [this, channel, mine, request = std::move(request), apply = std::move(apply)]() mutable {
            beginTask();
            setError(QString());
            m_loads[channel].running = true;
            Lifetime::deliver(request(), this,
                              [this, channel, mine, apply = std::move(apply)](const auto &result) {
                                  LoadChannel &ch = m_loads[channel];
                                  ch.running = false;
                                  if (ch.pending) {
                                      // A newer choice waited for this load: its reply is stale.
                                      std::function<void()> next = std::move(ch.pending);
                                      ch.pending = nullptr;
                                      next();
                                      endTask();
                                      return;
                                  }
                                  endTask();
                                  if (mine == ch.generation) {
                                      if (failed(result))
                                          setError(failureText(result));
                                      apply(result);
                                  }
                                  wakeLoaded(channel);
                              });
        };
        if (ch.running)
            ch.pending = std::move(start);
        else
            start();
    }
    // Drops the reply of every load under way and every choice waiting (a reset, a sign-out): no
    // apply runs for them, and every untilLoaded() resumes.
    void dropLoads();
    // Whether a load of the channel runs or waits.
    bool loading(int channel = 0) const
    {
        const auto it = m_loads.constFind(channel);
        return it != m_loads.cend() && (it->running || it->pending);
    }
    // Awaits the load of the channel, the one way a view model waits for what it loads: resumes
    // once no load of the channel runs or waits (after the newest reply was applied; a choice
    // made meanwhile is waited for too), or as soon as dropLoads() drops it. It resumes from the
    // event loop, never inside load() or dropLoads(). Whether the view model still lives: false
    // when it died meanwhile (the caller must then touch nothing of it).
    QCoro::Task<bool> untilLoaded(int channel = 0);

    // Asks the yes/no question and, on "yes", sends the call under the loading overlay (which
    // tells a failure); busy from the question to the answer. Empty when this view model died
    // meanwhile (touch nothing then); false when the answer was not "yes" or the call failed;
    // true when the call succeeded.
    QCoro::Task<std::optional<bool>> confirmAndSend(YesNoDialogOptions question, RequestCall call);

    // Awaits one step of a longer flow of this view model (a question, a sheet, a call under the
    // loading overlay, a send whose reply the flow goes on with): busy while the step runs. Empty
    // when this view model died meanwhile (the flow must then touch nothing of it).
    template <typename T>
    QCoro::Task<std::optional<T>> whileBusy(QCoro::Task<T> step)
    {
        beginTask();
        std::optional<T> value = co_await Lifetime::whileAlive(this, std::move(step));
        if (value)
            endTask();
        co_return value;
    }
    // The same for a step without a value: whether this view model still lives.
    QCoro::Task<bool> whileBusy(QCoro::Task<> step);

private:
    enum class LoadWake { settled, dropped, died };
    // The awaiter of untilLoaded(): registered with the view model until it is woken, from the
    // event loop, with why.
    struct LoadWaiter
    {
        ViewModel *model;
        int channel;
        std::coroutine_handle<> handle = nullptr;
        LoadWake why = LoadWake::settled;
        bool woken = false;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> awaiting)
        {
            handle = awaiting;
            model->m_waiters.append(this);
        }
        LoadWake await_resume() const noexcept { return why; }
    };
    // Wakes the waiters of a channel that has no load running or waiting any more.
    void wakeLoaded(int channel);
    // Resumes the waiter from the event loop while this view model lives (its destructor wakes
    // the rest).
    void wake(LoadWaiter *waiter, LoadWake why);

    struct LoadChannel
    {
        // Counts the choices made; a reply is applied only for the newest one.
        quint64 generation = 0;
        bool running = false;
        // The newest choice made while a load ran, started when it ends.
        std::function<void()> pending;
    };
    static bool failed(const MyResult &result) { return !result.status; }
    static QString failureText(const MyResult &result) { return result.messageWS(); }
    template <typename T>
    static bool failed(const Result<T> &result)
    {
        return !result;
    }
    template <typename T>
    static QString failureText(const Result<T> &result)
    {
        return result.message();
    }

    QHash<int, LoadChannel> m_loads;
    QList<LoadWaiter *> m_waiters;
    int m_running = 0;
    QString m_error;
};
