#include "kitchenDeviceCalls.h"

#include "devicesLogging.h"
#include "member.h"
#include "recordCall.h"
#include "request.h"

namespace {
KitchenDeviceCalls *&installed()
{
    static KitchenDeviceCalls *calls = nullptr;
    return calls;
}
} // namespace

KitchenDeviceCalls &KitchenDeviceCalls::instance()
{
    static KitchenDeviceCalls own;
    return installed() ? *installed() : own;
}

void KitchenDeviceCalls::install(KitchenDeviceCalls *calls)
{
    installed() = calls;
}

QCoro::Task<> KitchenDeviceCalls::signIn(BranchMember role)
{
    // The sign-in with a role's login belongs to the device road (the role's member becomes the
    // signed-in member there); until it is attached the kitchen works with whoever is signed in.
    Q_UNUSED(role);
    co_return;
}

QCoro::Task<> KitchenDeviceCalls::startDeviceHub()
{
    // The device hub's connection is started by the device road once it is attached.
    co_return;
}

QCoro::Task<Result<Device>> KitchenDeviceCalls::deviceDetail(QString deviceId)
{
    const QUrl url = myUrl(QStringLiteral("device/detail"), queryOf({{QStringLiteral("id"), deviceId}}));
    return Utils::requestRecord<Device>(url, RequestOptions{}, [](const MyResult &r, QString *why) { return dataToDevice(r, why); });
}

QJsonObject KitchenDeviceCalls::roleBody(const BranchMember &role)
{
    return QJsonObject{{QStringLiteral("id"), role.id},
                       {QStringLiteral("branchId"), role.branchId},
                       {QStringLiteral("deviceId"), role.deviceId},
                       {QStringLiteral("memberType"), enumIndex(role.memberType)},
                       {QStringLiteral("lang"), role.lang},
                       {QStringLiteral("pin"), role.pin},
                       {QStringLiteral("hasPin"), role.hasPin},
                       {QStringLiteral("isNotified"), role.isNotified}};
}

QCoro::Task<MyResult> KitchenDeviceCalls::detach(BranchMember role)
{
    role.deviceId.clear();
    RequestOptions options;
    options.requestType = HttpRequestType::put;
    options.data = roleBody(role);
    return Utils::request(myUrl(QStringLiteral("branch/member"), queryOf({{QStringLiteral("field"), QStringLiteral("deviceId")}})),
                          options);
}

QCoro::Task<> KitchenDeviceCalls::logout()
{
    return Member::logout();
}
