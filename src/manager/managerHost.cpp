/*
 * Carries out the host's default actions by passing each call on to the member, device hub, sheet
 * or navigator code. Callers reach it through instance(), which picks the installed host if there
 * is one and the built-in one otherwise. The sheet methods suspend until their sheet answers, and
 * an empty optional passes a dismissal on to the caller.
 */
#include "managerHost.h"

#include "choiceSheets.h"
#include "datePickers.h"
#include "deviceHub.h"
#include "filterSheets.h"
#include "managerScreens.h"
#include "member.h"
#include "navigator.h"
#include "roleSheet.h"

namespace {
// Returns the pointer by reference, so install() can assign through the same function that
// instance() reads.
ManagerHost *&installedHost()
{
    static ManagerHost *host = nullptr;
    return host;
}
} // namespace

ManagerHost &ManagerHost::instance()
{
    static ManagerHost own;
    return installedHost() ? *installedHost() : own;
}

void ManagerHost::install(ManagerHost *host)
{
    installedHost() = host;
}

QCoro::Task<> ManagerHost::signIn(BranchMember role)
{
    return role.setMember();
}

QCoro::Task<> ManagerHost::startDeviceHub()
{
    return DeviceHub::instance()->start();
}

QCoro::Task<MyResult> ManagerHost::detach(BranchMember role)
{
    // The parameter is a by-value copy, so emptying the id here leaves the caller's role as it
    // was.
    role.deviceId.clear();
    return role.requestUpdate(QStringLiteral("deviceId"));
}

QCoro::Task<> ManagerHost::logout()
{
    return Member::logout();
}

QCoro::Task<std::optional<QString>> ManagerHost::hoursSheet(Duration opening, Duration closing, QString titleKey)
{
    auto sheet = startAndEndTimePickerModal(closing, opening, titleKey);
    const std::optional<TextRange> range = co_await std::move(sheet);
    if (!range)
        co_return std::nullopt;
    // Joins the two times in the form readHoursAnswer takes apart: "09:00" and "22:00" become
    // "09:00---22:00".
    co_return range->start + QStringLiteral("---") + range->end;
}

QCoro::Task<> ManagerHost::languageSheet()
{
    auto sheet = languageModal();
    co_await std::move(sheet);
}

QCoro::Task<> ManagerHost::roleSheet()
{
    auto sheet = deviceMembersModal();
    co_await std::move(sheet);
}

QCoro::Task<std::optional<int>> ManagerHost::filterSheet(Filter filter, int current)
{
    const FilterSheets::Kind kind = filter == Filter::date     ? FilterSheets::Kind::date
                                    : filter == Filter::status ? FilterSheets::Kind::orderStatus
                                                               : FilterSheets::Kind::orderType;
    auto sheet = filterModal(kind, current);
    const std::optional<int> chosen = co_await std::move(sheet);
    co_return chosen;
}

void ManagerHost::openInventory()
{
    Navigator::instance().open(Routes::inventoryPage, {});
}
