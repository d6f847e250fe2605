#include "startupRun.h"

#include "branch.h"
#include "converters.h"
#include "dataProvider.h"
#include "deviceHub.h"
#include "lang.h"
#include "member.h"
#include "memberSale.h"
#include "shellLogging.h"
#include "splashProvider.h"
#include "utils.h"

#include <qcoro/qcorotimer.h>

namespace StartupRun {

namespace {
bool running = false;

QCoro::Task<> pause(std::chrono::milliseconds length)
{
    if (wait)
        co_await wait(length);
    else
        co_await QCoro::sleepFor(length);
}

// Settles the mode: a stored business mode becomes user, a stored user mode (or none) kiosk;
// then one role alone selects its own mode.
QCoro::Task<> settleMode(AppMode stored)
{
    DeviceHub *hub = DeviceHub::instance();
    if (stored == AppMode::business)
        co_await hub->changeAppMode(AppMode::user);
    if (stored == AppMode::user)
        co_await hub->changeAppMode(AppMode::kiosk);

    if (hub->device().code.isEmpty())
        co_await hub->setDevice();

    const MyResult roles = co_await hub->reqMembers();
    const QList<BranchMember> members = hub->branchMembers();
    if (!roles.status || members.isEmpty()) {
        qCDebug(lcShell) << "no roles for this device";
        co_return;
    }
    if (members.size() == 1)
        co_await hub->changeAppMode(members.first().appMode());
    if (Utils::state().appMode() != AppMode::kiosk)
        co_return;

    const std::optional<BranchMember> role = kioskRole(members);
    const MyResult reply = co_await Branch::request(role->branchId);
    if (!reply.status) {
        qCDebug(lcShell) << "the kiosk's branch could not be loaded:" << reply.message.value_or(QString());
        co_return;
    }
    QString why;
    const std::optional<Branch> branch = dataToBranch(reply, &why);
    if (!branch) {
        qCWarning(lcShell) << "the kiosk's branch could not be read:" << why;
        co_return;
    }
    Utils::state().setBranch(QVariant::fromValue(*branch));
    if (!branch->isPickup)
        Utils::state().setSelectedOrderType(OrderType::restaurant);
}

QCoro::Task<> runSteps()
{
    SplashProvider *splash = SplashProvider::instance();
    co_await splash->init();
    splash->setMessage(Lang::get(QStringLiteral("checking_user_information")));

    const AppMode stored = co_await DeviceHub::instance()->getAppMode();
    Member::getToken();
    Member::get();

    co_await settleMode(stored);

    splash->setMessage(Lang::get(QStringLiteral("please_wait")));
    co_await pause(stepPause);
    splash->setData();
    co_await pause(stepPause);
    splash->setIsLoading();
    co_await MemberSale::clear();
}
} // namespace

std::optional<BranchMember> kioskRole(const QList<BranchMember> &roles)
{
    for (const BranchMember &role : roles) {
        if (role.memberType == BranchMemberType::kiosk)
            return role;
    }
    if (roles.isEmpty())
        return std::nullopt;
    return roles.first();
}

bool isRunning()
{
    return running;
}

QCoro::Task<> run()
{
    if (running)
        co_return;
    running = true;
    co_await runSteps();
    running = false;
}

} // namespace StartupRun
