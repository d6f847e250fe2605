/*
 * Passes the pairing screen's requests on to the root and the device hub, keeping no state of its
 * own.
 */
#include "devicePairingHost.h"

#include "appRoot.h"
#include "deviceHub.h"

DevicePairingHost::DevicePairingHost(QObject *parent)
    : PairingHost(parent)
{
    connect(DeviceHub::instance(), &DeviceHub::changed, this, &PairingHost::rolesChanged);
}

QCoro::Task<> DevicePairingHost::growWindow()
{
    co_await AppRoot::setWindowSize();
}

QCoro::Task<> DevicePairingHost::startHub()
{
    QCoro::Task<> task = DeviceHub::instance()->start();
    co_await std::move(task);
}

QList<AppMode> DevicePairingHost::roleModes() const
{
    QList<AppMode> modes;
    // One entry per role in the hub's order; two waiter roles give waiter twice.
    for (const BranchMember &role : DeviceHub::instance()->branchMembers())
        modes.append(role.appMode());
    return modes;
}

void DevicePairingHost::openHome()
{
    AppRoot::instance()->push(QUrl(QStringLiteral("qrc:/Vurn/Shell/qml/MyApp.qml")), {});
}

QCoro::Task<> DevicePairingHost::reloadRoles()
{
    // The MyResult is dropped, so the caller sees that the read ended, not how.
    QCoro::Task<MyResult> asking = DeviceHub::instance()->reqMembers();
    co_await std::move(asking);
}
