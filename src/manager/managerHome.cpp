/*
 * Drives the manager's home screen: which rows it shows, what a tap on one does, and how the
 * branch's settings are changed. ManagerRows works out the row keys from a few facts and the set
 * of open groups, and the model turns those keys into HomeRow records whenever changed is emitted.
 * The first open takes the device's role, loads its branch and signs in; until the branch has
 * arrived there are no rows and taps do nothing. Settings are changed in the held branch first,
 * then sent, and put back if the request fails. Dialogs and requests are awaited through Lifetime,
 * since the model may be destroyed meanwhile.
 */
#include "managerHome.h"

#include "converters.h"
#include "device.h"
#include "deviceHub.h"
#include "dialogs.h"
#include "extensions.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "managerHost.h"
#include "managerScreens.h"
#include "navigator.h"
#include "windowControl.h"

#include <QHash>
#include <QRegularExpression>
#include <vector>

namespace ManagerRows {
namespace {
// These four serve both as the keys of the group header rows and as the names held in the set of
// open groups.
const QString hr = QStringLiteral("human_resources");
const QString order = QStringLiteral("order");
const QString settings = QStringLiteral("settings");
const QString report = QStringLiteral("report");
} // namespace

bool isGroup(const QString &key)
{
    return key == hr || key == order || key == settings || key == report;
}

QString groupOf(const QString &key)
{
    // Top-level rows such as "sale", and the group headers themselves, are not in the table and
    // give an empty string. A row added to a group in keys() needs an entry here too, or it will
    // carry no group.
    static const QHash<QString, QString> groups{
        {QStringLiteral("workers"), hr},           {QStringLiteral("workplace"), hr},
        {QStringLiteral("time_balance"), hr},      {QStringLiteral("time_registration"), hr},
        {QStringLiteral("paid"), order},           {QStringLiteral("ready"), order},
        {QStringLiteral("completed"), order},      {QStringLiteral("product"), settings},
        {QStringLiteral("menu_plan"), settings},   {QStringLiteral("open_or_close_hour"), settings},
        {QStringLiteral("isPickup"), settings},    {QStringLiteral("pickupTime"), settings},
        {QStringLiteral("isDelivery"), settings},  {QStringLiteral("deliveryTime"), settings},
        {QStringLiteral("sales_product"), report}, {QStringLiteral("sales_revenue"), report},
    };
    return groups.value(key);
}

// The order in which keys are appended is the order on screen. The facts decide which rows exist
// and the open set decides which groups show theirs.
QStringList keys(const Facts &facts, const QSet<QString> &open)
{
    QStringList out{QStringLiteral("sale"), QStringLiteral("vip_sale"), QStringLiteral("inventory")};
    // The header is added in either case; the rows under it only while the group is open.
    auto group = [&](const QString &name, const QStringList &rows) {
        out << name;
        if (open.contains(name))
            out << rows;
    };
    if (facts.mode == AppMode::manager) {
        QStringList rows{QStringLiteral("workers"), QStringLiteral("workplace")};
        if (facts.isCalcBalance)
            rows << QStringLiteral("time_balance");
        rows << QStringLiteral("time_registration");
        group(hr, rows);
    }
    group(order, {QStringLiteral("paid"), QStringLiteral("ready"), QStringLiteral("completed")});
    const bool waiter = facts.roleType == BranchMemberType::waiter;
    // A waiter gets neither the settings group nor the report group, whatever the branch's flags
    // say.
    if (!waiter) {
        QStringList rows{QStringLiteral("product")};
        if (facts.isFoodPlan)
            rows << QStringLiteral("menu_plan");
        rows << QStringLiteral("open_or_close_hour") << QStringLiteral("isPickup");
        // The hours row exists only while its switch is on, so turning pickup on adds "pickupTime"
        // right below it at the next rebuild. Delivery works the same way.
        if (facts.isPickup)
            rows << QStringLiteral("pickupTime");
        rows << QStringLiteral("isDelivery");
        if (facts.isDelivery)
            rows << QStringLiteral("deliveryTime");
        group(settings, rows);
        group(report, {QStringLiteral("sales_product"), QStringLiteral("sales_revenue")});
    }
    out << QStringLiteral("dark_mode") << QStringLiteral("change_language") << QStringLiteral("detach")
        << QStringLiteral("logout") << QStringLiteral("footer");
    return out;
}

QStringList allKeys(const Facts &facts)
{
    // Passing all four groups as open lists every row these facts allow, without a second copy of
    // the rules.
    return keys(facts, {hr, order, settings, report});
}
} // namespace ManagerRows

// Reads the answer of the hours sheet: "09:00---18:30" gives 9 hours and 18 hours 30 minutes. One
// bad half refuses the whole answer. The two times are not compared, so a closing time before the
// opening one is returned as given.
std::optional<std::pair<Duration, Duration>> readHoursAnswer(const QString &answer)
{
    const QStringList parts = answer.split(QStringLiteral("---"));
    if (parts.size() != 2)
        return std::nullopt;
    static const QRegularExpression hhmm(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    std::pair<Duration, Duration> out;
    for (int i = 0; i < 2; ++i) {
        const QRegularExpressionMatch m = hhmm.match(parts.at(i).trimmed());
        if (!m.hasMatch())
            return std::nullopt;
        const int hours = m.captured(1).toInt();
        const int minutes = m.captured(2).toInt();
        // The pattern only counts digits and would let "29:75" through. "24:00" is refused as
        // well, so midnight has to come as "00:00".
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const Duration d = std::chrono::duration_cast<Duration>(std::chrono::hours(hours) + std::chrono::minutes(minutes));
        (i == 0 ? out.first : out.second) = d;
    }
    return out;
}

ManagerHomeModel::ManagerHomeModel(QObject *parent)
    : ViewModel(parent)
    , m_rows(GadgetListModel::of<HomeRow>(this))
{
    // A change in the hub is passed on as a change of this model, which also rebuilds the rows
    // through the connection below.
    connect(DeviceHub::instance(), &DeviceHub::changed, this, &ManagerHomeModel::changed);
    // The rows follow every change, row by row.
    connect(this, &ManagerHomeModel::changed, this, [this] { m_rows->setRecords(rowList()); });
}

QString ManagerHomeModel::title() const
{
    return m_branch ? m_branch->name.toUpper() : QString();
}

QString ManagerHomeModel::subtitle() const
{
    if (!m_branch)
        return QString();
    return m_branch->masterNameText() + QStringLiteral(" | ") + m_role.name.value_or(QString()) + QStringLiteral(" ");
}

QString ManagerHomeModel::logoUrl() const
{
    return m_branch ? m_branch->masterLogoUrlText() : QString();
}

ManagerRows::Facts ManagerHomeModel::facts() const
{
    // Before the branch has loaded, its four flags keep the defaults of Facts; only the mode and
    // the role are real then.
    ManagerRows::Facts f;
    f.mode = Utils::state().appMode();
    f.roleType = m_role.memberType;
    if (m_branch) {
        f.isCalcBalance = m_branch->isCalcBalance;
        f.isFoodPlan = m_branch->isFoodPlan;
        f.isPickup = m_branch->isPickup;
        f.isDelivery = m_branch->isDelivery;
    }
    return f;
}

QStringList ManagerHomeModel::rowKeys() const
{
    if (!m_branch)
        return {};
    return ManagerRows::keys(facts(), m_open);
}

// Builds the full list afresh from the held branch, so the rows hold no state of their own: an
// open group lives in m_open, and a switch or an hours text in m_branch.
QList<HomeRow> ManagerHomeModel::rowList() const
{
    QList<HomeRow> out;
    if (!m_branch)
        return out;
    const Branch &b = *m_branch;
    auto pair = [](Duration open, Duration closed) {
        return ExtendedDuration::toHHmm(open) + QStringLiteral("-") + ExtendedDuration::toHHmm(closed);
    };
    for (const QString &key : rowKeys()) {
        HomeRow row;
        row.key = key;
        row.group = ManagerRows::groupOf(key);
        // The default kind, kept by rows that simply open a screen. The branches below replace it
        // for the others, so a new key without a branch shows as a link.
        row.kind = QStringLiteral("link");
        if (ManagerRows::isGroup(key)) {
            row.kind = QStringLiteral("group");
            row.open = m_open.contains(key);
        } else if (key == QStringLiteral("open_or_close_hour")) {
            row.kind = QStringLiteral("hours");
            row.trailing = pair(b.openHour, b.closedHour);
        } else if (key == QStringLiteral("pickupTime")) {
            row.kind = QStringLiteral("hours");
            row.trailing = pair(b.pickupOpenHour, b.pickupClosedHour);
        } else if (key == QStringLiteral("deliveryTime")) {
            row.kind = QStringLiteral("hours");
            row.trailing = pair(b.deliveryOpenHour, b.deliveryClosedHour);
        } else if (key == QStringLiteral("isPickup") || key == QStringLiteral("isDelivery")) {
            row.kind = QStringLiteral("switch");
            // Both switches share this branch, so the key is tested again to pick the flag.
            row.checked = key == QStringLiteral("isPickup") ? b.isPickup : b.isDelivery;
        } else if (key == QStringLiteral("dark_mode")) {
            row.kind = QStringLiteral("theme");
        } else if (key == QStringLiteral("change_language")) {
            row.kind = QStringLiteral("language");
        } else if (key == QStringLiteral("detach") || key == QStringLiteral("logout")) {
            row.kind = QStringLiteral("danger");
        } else if (key == QStringLiteral("footer")) {
            row.kind = QStringLiteral("footer");
        }
        out.append(row);
    }
    return out;
}

bool ManagerHomeModel::roleSwitch() const
{
    return DeviceHub::instance()->branchMembers().size() >= 2;
}

void ManagerHomeModel::open()
{
    // Opening runs once per model; later calls neither sign in again nor reload.
    if (m_opened)
        return;
    m_opened = true;
    Lifetime::deliver(openTask(), this, [] {});
}

QCoro::Task<> ManagerHomeModel::openTask()
{
    m_fullScreen = Device::getFullScreen();
    // The role is taken before the first load, which reads its branch.
    m_role = DeviceHub::instance()->currentDeviceMember();
    emit changed();
    // The load is started, not awaited, so the branch request and the sign-in overlap.
    refresh();
    // The device hub is started only after the sign-in has finished, and only if the model still
    // exists.
    const bool alive = co_await Lifetime::whileAlive(this, ManagerHost::instance().signIn(m_role));
    if (!alive)
        co_return;
    co_await Lifetime::whileAlive(this, ManagerHost::instance().startDeviceHub());
}

void ManagerHomeModel::refresh()
{
    // The id is copied out so that the request does not reach back into the model.
    const QString branchId = m_role.branchId;
    load([branchId] { return Branch::request(branchId); },
         [this](const MyResult &result) {
             if (!result.status)
                 return;
             // A reply that does not read, or holds no data, leaves the earlier branch in place. A
             // good one replaces the whole branch, including any setting changed here meanwhile,
             // which is why changes are refused during a load.
             if (const std::optional<Branch> branch = dataToBranch(result); branch && result.hasData()) {
                 m_branch = *branch;
                 emit changed();
             }
         });
}

// Toggles the group: the header's tap opens it if closed and closes it if open. The others are
// untouched, so several can be open together.
void ManagerHomeModel::openGroup(const QString &key)
{
    if (m_open.contains(key))
        m_open.remove(key);
    else
        m_open.insert(key);
    emit changed();
}

// Opens the screen behind a link row. Keys without a case fall through and do nothing; a tap on
// "footer" or on the "isPickup" and "isDelivery" rows ends that way, since the switches report
// through setPickup and setDelivery.
void ManagerHomeModel::openScreen(const QString &key)
{
    using namespace ManagerScreens;
    const QVariantMap branch{{QStringLiteral("branchId"), m_role.branchId}};
    // Picks the page for "time_registration": the attendance page when the branch calculates
    // balances, otherwise the attendance sheets.
    const bool calc = m_branch && m_branch->isCalcBalance;
    Navigator &nav = Navigator::instance();
    if (key == QStringLiteral("sale"))
        nav.open(Route::memberSales, {});
    else if (key == QStringLiteral("vip_sale"))
        nav.open(Routes::managerVipSales, branch);
    else if (key == QStringLiteral("inventory"))
        ManagerHost::instance().openInventory();
    else if (key == QStringLiteral("workers"))
        nav.open(Route::employees, {});
    else if (key == QStringLiteral("workplace"))
        nav.open(Route::positions, {});
    else if (key == QStringLiteral("time_balance"))
        nav.open(Route::balance, {});
    else if (key == QStringLiteral("time_registration"))
        nav.open(calc ? Route::attendance : Route::attendanceSheets, {});
    else if (key == QStringLiteral("paid"))
        nav.open(Route::allChefOrders, {{QStringLiteral("status"), enumIndex(OrderStatus::paid)}});
    else if (key == QStringLiteral("ready"))
        nav.open(Route::allChefOrders, {{QStringLiteral("status"), enumIndex(OrderStatus::ready)}});
    else if (key == QStringLiteral("completed"))
        nav.open(Route::allChefOrders, {{QStringLiteral("status"), enumIndex(OrderStatus::completed)}});
    else if (key == QStringLiteral("product"))
        nav.open(Route::products, branch);
    else if (key == QStringLiteral("menu_plan"))
        nav.open(Route::productPlan, branch);
    else if (key == QStringLiteral("sales_product"))
        nav.open(Route::saleProducts, {});
    else if (key == QStringLiteral("sales_revenue"))
        nav.open(Route::salePayments, {});
}

void ManagerHomeModel::tap(const QString &key)
{
    // A key that is not on screen now is ignored, for example one whose group has just been closed
    // or whose switch was turned off.
    if (!rowKeys().contains(key))
        return;
    if (ManagerRows::isGroup(key))
        openGroup(key);
    else if (key == QStringLiteral("open_or_close_hour"))
        Lifetime::deliver(changeHours(Hours::open), this, [](bool) {});
    else if (key == QStringLiteral("pickupTime"))
        Lifetime::deliver(changeHours(Hours::pickup), this, [](bool) {});
    else if (key == QStringLiteral("deliveryTime"))
        Lifetime::deliver(changeHours(Hours::delivery), this, [](bool) {});
    else if (key == QStringLiteral("dark_mode"))
        ManagerHost::instance().toggleTheme();
    else if (key == QStringLiteral("change_language"))
        Lifetime::deliver(ManagerHost::instance().languageSheet(), this, [this] { emit changed(); });
    else if (key == QStringLiteral("detach"))
        Lifetime::deliver(detachTask(), this, [](bool) {});
    else if (key == QStringLiteral("logout"))
        Lifetime::deliver(logoutTask(), this, [](bool) {});
    else
        openScreen(key);
}

void ManagerHomeModel::setPickup(bool on)
{
    Lifetime::deliver(changeIntake(Branch::Field::isPickup, on), this, [](bool) {});
}

void ManagerHomeModel::setDelivery(bool on)
{
    Lifetime::deliver(changeIntake(Branch::Field::isDelivery, on), this, [](bool) {});
}

// Changes one of the two intake flags at once and sends the branch. Returns true only when the
// request succeeded; on failure the flag goes back.
QCoro::Task<bool> ManagerHomeModel::changeIntake(QString field, bool on)
{
    // Not while the branch loads (its reply would undo the change); the overlay keeps a second
    // change from starting while one is sent.
    if (!m_branch || loading()) {
        // Emitted although nothing changed, so that listeners read the held flag again after a
        // refused change.
        emit changed();
        co_return false;
    }
    // Any field other than isPickup is taken as isDelivery, so a third switch would need its own
    // case here.
    bool Branch::*flag = field == Branch::Field::isPickup ? &Branch::isPickup : &Branch::isDelivery;
    const bool before = (*m_branch).*flag;
    (*m_branch).*flag = on;
    emit changed();
    // A copy that already carries the new flag; the call works on it and not on m_branch, which a
    // reload may replace.
    const Branch sent = *m_branch;
    RequestCall call = [sent, field]() { return sent.requestUpdate(field); };
    auto saving = showLoadingWithRequest(call);
    const auto saved = co_await Lifetime::whileAlive(this, std::move(saving));
    // Two levels of result: an empty outer one means the model is gone and no member may be
    // touched, an empty inner one means the request failed.
    if (!saved)
        co_return false;
    const bool ok = saved->has_value();
    // Only this flag is restored, so other fields that changed during the wait keep their values.
    if (!ok && m_branch)
        (*m_branch).*flag = before;
    emit changed();
    co_return ok;
}

// Asks for a pair of hours, shows it at once, sends it and settles on what the service stored.
// Returns true only when the request succeeded; a dismissed sheet, an unreadable answer or a
// failed request gives false.
QCoro::Task<bool> ManagerHomeModel::changeHours(Hours which)
{
    if (!m_branch || loading())
        co_return false;
    // Member pointers select the opening and closing fields once, so the rest of the method is the
    // same for all three kinds of hours. They have to match the field name chosen below, which
    // tells the request what to update.
    Duration Branch::*open = which == Hours::open     ? &Branch::openHour
                             : which == Hours::pickup ? &Branch::pickupOpenHour
                                                      : &Branch::deliveryOpenHour;
    Duration Branch::*closed = which == Hours::open     ? &Branch::closedHour
                               : which == Hours::pickup ? &Branch::pickupClosedHour
                                                        : &Branch::deliveryClosedHour;
    // The delivery hours carry the pickup hours' title.
    const QString title = Lang::get(which == Hours::open ? QStringLiteral("time_settings")
                                                         : QStringLiteral("pickupTimeSettings"));
    const QString field = which == Hours::open     ? Branch::Field::times
                          : which == Hours::pickup ? Branch::Field::pickupTimes
                                                   : Branch::Field::deliveryTimes;
    auto asked = ManagerHost::instance().hoursSheet((*m_branch).*open, (*m_branch).*closed, title);
    const auto answer = co_await Lifetime::whileAlive(this, std::move(asked));
    // The outer optional is empty when the model was destroyed while the sheet was open.
    if (!answer)
        co_return false;
    // The inner optional is empty when the sheet closed without an answer.
    if (!*answer || !m_branch)
        co_return false;
    const auto read = readHoursAnswer(**answer);
    if (!read) {
        auto told = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("time_not_read")));
        co_await Lifetime::whileAlive(this, std::move(told));
        co_return false;
    }
    // Taken after the sheet has closed, so a failed request restores the hours held just before
    // the change and not those the sheet opened with.
    const std::pair<Duration, Duration> before{(*m_branch).*open, (*m_branch).*closed};
    (*m_branch).*open = read->first;
    (*m_branch).*closed = read->second;
    emit changed();
    const Branch sent = *m_branch;
    RequestCall call = [sent, field]() { return sent.requestUpdate(field); };
    auto saving = showLoadingWithRequest(call);
    const auto saved = co_await Lifetime::whileAlive(this, std::move(saving));
    if (!saved)
        co_return false;
    if (!m_branch)
        co_return false;
    if (!saved->has_value()) {
        (*m_branch).*open = before.first;
        (*m_branch).*closed = before.second;
        emit changed();
        co_return false;
    }
    // The hours the service stored, when its reply holds the branch.
    const MyResult &reply = **saved;
    // Only this pair is copied from the reply; the rest of the held branch stays. Without a
    // readable branch in the reply, the chosen hours stand.
    if (const std::optional<Branch> stored = dataToBranch(reply); stored && reply.hasData()) {
        (*m_branch).*open = (*stored).*open;
        (*m_branch).*closed = (*stored).*closed;
    }
    emit changed();
    co_return true;
}

void ManagerHomeModel::toggleFullScreen()
{
    // Starts from the window's actual state and not from m_fullScreen, which was read from the
    // saved setting in openTask and may differ by now.
    const bool on = !WindowControl::instance().isFullScreen();
    Device::saveFullScreen(on);
    m_fullScreen = on;
    emit changed();
}

void ManagerHomeModel::openRoleSheet()
{
    Lifetime::deliver(ManagerHost::instance().roleSheet(), this, [this] { emit changed(); });
}

QCoro::Task<bool> ManagerHomeModel::detachTask()
{
    // Without a token there is no question and no request.
    if (Utils::state().tokenIsEmpty())
        co_return false;
    YesNoDialogOptions options;
    options.title = detachTitle;
    options.note = detachNote;
    options.noBtnTitle = Lang::get(QStringLiteral("cancel"));
    options.yesBtnTitle = detachYes;
    options.yesBtnTitleColor = QColor::fromRgba(dangerRgba);
    auto asked = Dialogs::instance().showYesNo(options);
    const std::optional<DialogAnswer> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    // No answer, "no" and a destroyed model all stop here, before anything has been sent.
    if (!answer || *answer != DialogAnswer::yes)
        co_return false;

    // Every role's update goes at once; the sign-out waits for all of them and happens only
    // when every one succeeded.
    const QList<BranchMember> roles = DeviceHub::instance()->branchMembers();
    // Each call starts its request as the task is created, so filling the vector sends them all
    // without waiting in between.
    std::vector<QCoro::Task<MyResult>> updates;
    for (const BranchMember &role : roles)
        updates.push_back(ManagerHost::instance().detach(role));
    // Takes the tasks by value and captures nothing, so they live in its own coroutine frame. It
    // goes through all of them even after a refusal and returns the messages of those that failed.
    auto collect = [](std::vector<QCoro::Task<MyResult>> sent) -> QCoro::Task<QStringList> {
        QStringList refused;
        for (QCoro::Task<MyResult> &update : sent) {
            const MyResult result = co_await std::move(update);
            if (!result.status)
                refused << result.messageWS();
        }
        co_return refused;
    };
    const std::optional<QStringList> answered = co_await Lifetime::whileAlive(this, collect(std::move(updates)));
    if (!answered)
        co_return false;
    QStringList failures = *answered;
    if (!failures.isEmpty()) {
        // Roles refused for the same reason share one line: three equal messages are shown once.
        failures.removeDuplicates();
        InfoDialogOptions info;
        info.title = detachTitle;
        info.note = failures.join(QLatin1Char('\n'));
        auto told = Dialogs::instance().showInfo(info);
        co_await std::move(told);
        co_return false;
    }
    // Reached only with no refusals, which includes having no roles at all. From here on no member
    // is used, so the sign-out is awaited directly and completes even if the model goes away
    // meanwhile.
    ManagerHost::instance().clearInventoryRestaurant();
    auto out = ManagerHost::instance().logout();
    co_await std::move(out);
    // The home shell comes last, once the sign-out has finished.
    ManagerHost::instance().homeShell();
    co_return true;
}

// Signs out after a confirmation but leaves the roles attached and the inventory restaurant set,
// unlike detachTask.
QCoro::Task<bool> ManagerHomeModel::logoutTask()
{
    YesNoDialogOptions options;
    options.note = Lang::get(QStringLiteral("answer_logout"));
    options.noBtnTitle = Lang::get(QStringLiteral("cancel"));
    options.yesBtnTitle = Lang::get(QStringLiteral("logout"));
    options.yesBtnTitleColor = QColor::fromRgba(dangerRgba);
    auto asked = Dialogs::instance().showYesNo(options);
    const std::optional<DialogAnswer> answer = co_await Lifetime::whileAlive(this, std::move(asked));
    if (!answer || *answer != DialogAnswer::yes)
        co_return false;
    // As in detachTask, the steps after the answer use only shared instances, so they do not need
    // the model to be alive.
    auto out = ManagerHost::instance().logout();
    co_await std::move(out);
    ManagerHost::instance().homeShell();
    co_return true;
}
