#pragma once

#include <QString>
#include <utility>
#include <variant>

// Why a call to a peer did not give what was asked for. The list is closed: code decides on
// the kind, and shows the message.
enum class FailureKind {
    noConnection,      // no connection, or the connection was lost before the reply was complete
    timeout,           // connect, receive or whole-call time-out
    refusedSignIn,     // the sign-in (a password grant) was refused
    unauthorised,      // the peer answered 401
    serverStatus,      // the peer answered with another status that is not a success
    refusedByService,  // the peer answered, and its answer says no (an envelope with status false)
    unreadableReply,   // the reply arrived but cannot be read (not JSON, wrong shape, too large)
};

struct Failure
{
    FailureKind kind = FailureKind::noConnection;
    QString message;
};

// The value of a call, or its failure.
template <typename T>
class Result
{
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T *operator->() const { return &std::get<0>(m_state); }

    const Failure &failure() const { return std::get<1>(m_state); }
    FailureKind kind() const { return failure().kind; }
    QString message() const { return ok() ? QString() : failure().message; }

private:
    std::variant<T, Failure> m_state;
};
