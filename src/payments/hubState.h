#pragma once

#include <QMetaEnum>
#include <QObject>
#include <QString>

// The states of a hub connection, by the names the screens show.
namespace HubConnection {
Q_NAMESPACE

enum class State { Disconnected, Connecting, Connected, Disconnecting, Reconnecting };
Q_ENUM_NS(State)

inline QString stateName(State state)
{
    return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(state)));
}
} // namespace HubConnection
