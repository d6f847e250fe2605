#pragma once

#include <QObject>
#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

// Resuming work into an object that may be destroyed while a request is on its way (a screen
// closes, a sheet is dismissed). Code never keeps a hand-written guard of its own: it hands the
// task to one of these.
namespace Lifetime {

// Runs the task and hands its value to the callback only while the context object lives
// (QCoro::connect: the callback is skipped once the context is gone).
template <typename T, typename Context, typename Callback>
void deliver(QCoro::Task<T> &&task, Context *context, Callback callback)
{
    QCoro::connect(std::move(task), context, std::move(callback));
}

// Awaits a task on behalf of an object: its value, or none when the object was destroyed while
// the task ran (the awaiting coroutine must then not touch the object).
template <typename T>
QCoro::Task<std::optional<T>> whileAlive(const QObject *context, QCoro::Task<T> task)
{
    const QPointer<const QObject> guard(context);
    T value = co_await std::move(task);
    if (!guard)
        co_return std::nullopt;
    co_return std::optional<T>(std::move(value));
}

// A task's value and whether the object it was awaited for still lives.
template <typename T>
struct Awaited
{
    T value;
    bool alive = false;
};

// Awaits a task on behalf of an object and hands back its value in every case, with whether the
// object still lives (for calls whose caller needs the reply even when the object is gone).
template <typename T>
QCoro::Task<Awaited<T>> awaitFor(const QObject *context, QCoro::Task<T> task)
{
    const QPointer<const QObject> guard(context);
    T value = co_await std::move(task);
    co_return Awaited<T>{std::move(value), !guard.isNull()};
}

// The same for a task without a value: whether the object still lives.
inline QCoro::Task<bool> whileAlive(const QObject *context, QCoro::Task<> task)
{
    const QPointer<const QObject> guard(context);
    co_await std::move(task);
    co_return !guard.isNull();
}

// A callback that runs only while the context object lives (for callbacks a dialog may call
// more than once, after its opener closed).
template <typename Context, typename Callback>
auto bound(Context *context, Callback callback)
{
    return [guard = QPointer<Context>(context), callback = std::move(callback)](auto &&...args) {
        if (guard)
            callback(std::forward<decltype(args)>(args)...);
    };
}

} // namespace Lifetime
