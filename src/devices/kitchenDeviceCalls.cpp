/*
 * Forwards the kitchen display's requests to the sign-in, hub and device calls, behind virtual
 * methods so that an installed object can take their place.
 */
#include "kitchenDeviceCalls.h"

#include "deviceHub.h"
#include "member.h"

namespace {
KitchenDeviceCalls *&installedCalls()
{
    static KitchenDeviceCalls *calls = nullptr;
    return calls;
}
} // namespace

KitchenDeviceCalls &KitchenDeviceCalls::instance()
{
    static KitchenDeviceCalls own;
    return installedCalls() ? *installedCalls() : own;
}

void KitchenDeviceCalls::install(KitchenDeviceCalls *calls)
{
    installedCalls() = calls;
}

QCoro::Task<> KitchenDeviceCalls::signIn(BranchMember role)
{
    return role.setMember();
}

QCoro::Task<> KitchenDeviceCalls::startDeviceHub()
{
    return DeviceHub::instance()->start();
}

QCoro::Task<Result<Device>> KitchenDeviceCalls::deviceDetail(QString deviceId)
{
    return Device::requestDetail(deviceId);
}

QCoro::Task<MyResult> KitchenDeviceCalls::detach(BranchMember role)
{
    // role is this call's own copy, so the caller's role keeps its device id whatever the service
    // answers.
    role.deviceId.clear();
    return role.requestUpdate(QStringLiteral("deviceId"));
}

QCoro::Task<> KitchenDeviceCalls::logout()
{
    return Member::logout();
}
