#include "startupRun.h"

#include "branch.h"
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

class TimerPause final : public Pause
{
public:
    QCoro::Task<> wait(std::chrono::milliseconds length) override { co_await QCoro::sleepFor(length); }
};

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
    auto call = Branch::requestBranch(role->branchId);
    const Result<Branch> branch = co_await std::move(call);
    if (!branch) {
        if (branch.kind() == FailureKind::unreadableReply)
            qCWarning(lcShell) << "the kiosk's branch could not be read:" << branch.message();
        else
            qCDebug(lcShell) << "the kiosk's branch could not be loaded:" << branch.message();
        co_return;
    }
    Utils::state().setBranch(QVariant::fromValue(branch.value()));
    if (!branch->isPickup)
        Utils::state().setSelectedOrderType(OrderType::restaurant);
}

QCoro::Task<> runSteps(Pause &pause)
{
    SplashProvider *splash = SplashProvider::instance();
    co_await splash->init();
    splash->setMessage(Lang::get(QStringLiteral("checking_user_information")));

    const AppMode stored = co_await DeviceHub::instance()->getAppMode();
    Member::getToken();
    Member::get();

    co_await settleMode(stored);

    splash->setMessage(Lang::get(QStringLiteral("please_wait")));
    co_await pause.wait(stepPause);
    splash->setData();
    co_await pause.wait(stepPause);
    splash->setIsLoading();
    co_await MemberSale::clear();
}
} // namespace

Pause &timerPause()
{
    static TimerPause pause;
    return pause;
}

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

QCoro::Task<> run(Pause &pause)
{
    if (running)
        co_return;
    running = true;
    co_await runSteps(pause);
    running = false;
}

} // namespace StartupRun
