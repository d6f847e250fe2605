#pragma once

#include <QObject>
#include <optional>
#include <qcoro/qcorotask.h>

namespace TestSupport {

// The end of a task a test watches without awaiting it (a screen's wait that should end once the
// screen goes): what it answered, once it ended. The end is taken only while the watch lives, so
// a task that ends after the test touches nothing of it.
template <typename T = void>
class TaskEnd
{
public:
    explicit TaskEnd(QCoro::Task<T> task)
    {
        QCoro::connect(std::move(task), &m_scope, [this](const T &value) { m_value = value; });
    }
    TaskEnd(const TaskEnd &) = delete;
    TaskEnd &operator=(const TaskEnd &) = delete;

    bool ended() const { return m_value.has_value(); }
    // What the task answered; none until it ended.
    const std::optional<T> &value() const { return m_value; }

private:
    QObject m_scope;
    std::optional<T> m_value;
};

template <>
class TaskEnd<void>
{
public:
    explicit TaskEnd(QCoro::Task<> task)
    {
        QCoro::connect(std::move(task), &m_scope, [this] { m_ended = true; });
    }
    TaskEnd(const TaskEnd &) = delete;
    TaskEnd &operator=(const TaskEnd &) = delete;

    bool ended() const { return m_ended; }

private:
    QObject m_scope;
    bool m_ended = false;
};

} // namespace TestSupport
