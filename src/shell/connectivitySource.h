#pragma once

#include "deviceEnums.h"

#include <QObject>
#include <memory>
#include <optional>

class QNetworkInformation;

// Where the home shell learns the network state: the state now, and every change after.
// The program uses the system's (systemSource); tests hand the shell a scripted one.
class ConnectivitySource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The state now; nothing when the platform cannot say (the shell keeps what it holds).
    virtual std::optional<Connectivity> current() = 0;

signals:
    void stateChanged(Connectivity state);

protected:
    void report(Connectivity state) { emit stateChanged(state); }
};

// Makes the source of each new home shell. The root holds one (AppRoot::setConnectivityFactory);
// without one, every shell watches the system's state (SystemConnectivity).
class ConnectivityFactory
{
public:
    virtual ~ConnectivityFactory() = default;
    virtual std::unique_ptr<ConnectivitySource> make() = 0;
};

// The system's network state through QNetworkInformation. Without a backend to ask (a machine
// without a network manager), the state cannot be observed at all: it then reads as a link of an
// unknown kind, so that the program still starts and its requests report their own failures.
class SystemConnectivity final : public ConnectivitySource
{
    Q_OBJECT

public:
    explicit SystemConnectivity(QObject *parent = nullptr);
    std::optional<Connectivity> current() override;

private:
    Connectivity read() const;
    QNetworkInformation *m_info = nullptr;
};
