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

// A member restored from the member file does not know whether he owns restaurants (the file
// does not carry it): with a token held in user mode, the member is read from the service and
// the shared state gets the service's record, so the owner's tabs and settings come back. A
// token the service no longer takes (it expired, or the service started afresh) is renewed with
// the remembered password and the read repeated, as for any other call; a refused renewal signs
// the member out. A service that does not answer keeps the restored member and the shell says so.
QCoro::Task<> confirmMember()
{
    if (Utils::state().userToken().isEmpty() || Utils::state().appMode() != AppMode::user)
        co_return;
    QCoro::Task<MyResult> reading = Member::request();
    const MyResult reply = co_await std::move(reading);
    if (reply.status) {
        QString why;
        std::optional<Member> member = dataToMember(reply, &why);
        if (member && !member->id.isEmpty()) {
            // The remembered password stays where it is kept; the shared state holds none.
            member->password = QString();
            DataProvider::instance()->setMember(*member);
            SplashProvider::instance()->setMemberNote(QString());
            co_return;
        }
        qCWarning(lcShell) << "the signed-in member could not be read at start:" << why;
    } else if (reply.kind() == FailureKind::unauthorised || reply.kind() == FailureKind::refusedSignIn) {
        // The request road has dealt with a token the service no longer takes: no renewal was
        // possible, or the renewal was refused and the member signed out.
        co_return;
    } else {
        qCInfo(lcShell) << "the signed-in member could not be confirmed at start:" << reply.messageWS();
    }
    SplashProvider *splash = SplashProvider::instance();
    splash->setMemberNote(Lang::get(QStringLiteral("member_not_confirmed")));
    // The note holds until the member changes (a sign-in, a sign-out, a later read).
    QObject::connect(DataProvider::instance(), &DataProvider::memberChanged, splash,
                     [splash] { splash->setMemberNote(QString()); }, Qt::SingleShotConnection);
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
    co_await confirmMember();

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
