#pragma once

#include "branchMember.h"
#include "device.h"
#include "myResult.h"
#include "peerResult.h"

#include <QString>
#include <qcoro/qcorotask.h>

// What the kitchen display asks of the device road: signing in with its role's login, starting
// the device hub, reading the device's record (for its sound flags), detaching a role from the
// device and signing out. The program uses the device road's own calls; tests install a
// recording double where a step would need more than the fake service.
class KitchenDeviceCalls
{
public:
    virtual ~KitchenDeviceCalls() = default;

    // Makes the role's member the signed-in member.
    virtual QCoro::Task<> signIn(BranchMember role);
    // Starts the device hub (when it is disconnected) and joins it.
    virtual QCoro::Task<> startDeviceHub();
    // GET "device/detail?id=<id>": the device with its roles.
    virtual QCoro::Task<Result<Device>> deviceDetail(QString deviceId);
    // PUT "branch/member?field=deviceId" with the role, its device id emptied.
    virtual QCoro::Task<MyResult> detach(BranchMember role);
    // Signs out (Member::logout): the remembered member and token go, the mode becomes kiosk.
    virtual QCoro::Task<> logout();

    // The installed implementation (the program's own when none is).
    static KitchenDeviceCalls &instance();
    // Installs an implementation (not owned); null goes back to the program's own.
    static void install(KitchenDeviceCalls *calls);
};
