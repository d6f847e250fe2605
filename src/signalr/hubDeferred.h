#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace Signalr {

// A value that arrives later, awaited by one coroutine. The first resolve wins; later ones
// are ignored. The waiting coroutine is resumed from the event loop, never from inside the
// resolve call, so whoever resolves (a socket's signal, a timer, stop()) finishes its own
// work first. Copies share the same state.
template <typename T>
class Deferred
{
public:
    Deferred() : m_state(std::make_shared<State>()) {}

    void resolve(T value) const
    {
        if (m_state->value)
            return;
        m_state->value = std::move(value);
        if (auto waiter = std::exchange(m_state->waiter, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
    }
    bool isResolved() const { return m_state->value.has_value(); }

    bool await_ready() const noexcept { return m_state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) const noexcept { m_state->waiter = waiter; }
    T await_resume() const { return *m_state->value; }

private:
    struct State
    {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};

} // namespace Signalr
