/*
 * Drives the manager's home model against a fake service and scripted doubles for the host, the
 * dialogs and the navigator. Roles are loaded into the shared DeviceHub first, because opening a
 * home takes its branch id from the role and then reads the branch. From there the tests check
 * which rows appear, where a tap leads, and how changes to hours and intake are sent by PUT and
 * undone on refusal. Detach and logout are followed from the question to the sign-out. Mode, token
 * and roles are process-wide, so they are set again before each test row.
 */
#include "appSettings.h"
#include "deviceHub.h"
#include "dialogs.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "managerDoubles.h"
#include "managerHome.h"
#include "managerScreens.h"
#include "navigator.h"
#include "recordingNavigator.h"
#include "serviceFixture.h"
#include "shellScreens.h"
#include "testSupport.h"
#include "utils.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// The number goes into both the id and the name, so a test can tell roles apart: 1 gives "role-1"
// and "Менежер 1". Member and device are the same for each role made here.
QJsonObject roleJson(int n, BranchMemberType type, const QString &branchId)
{
    return {{"id", QStringLiteral("role-%1").arg(n)}, {"branchId", branchId}, {"memberId", "member-1"},
            {"deviceId", "device-1"}, {"name", QStringLiteral("Менежер %1").arg(n)},
            {"memberType", enumIndex(type)}, {"lang", "mn"}, {"pin", "1234"}, {"hasPin", false}};
}

// Times are in the service's unpadded form, such as "9:0:0", while the rows show padded ones like
// "07:30". The default 9:00 to 22:00 is what unreadableHoursAreRefused expects to find unchanged.
// The food plan stays off here; rowMatrix covers it by setting the facts directly.
QJsonObject branchJson(const QString &id, bool pickup = true, bool delivery = false, bool calc = false)
{
    return {{"id", id},
            {"name", "Төв салбар"},
            {"masterId", "M1"},
            {"masterName", "Хаан ресторан"},
            {"masterLogoUrl", ""},
            {"openHour", "9:0:0"},
            {"closedHour", "22:0:0"},
            {"pickupOpenHour", "10:0:0"},
            {"pickupClosedHour", "21:30:0"},
            {"deliveryOpenHour", "11:0:0"},
            {"deliveryClosedHour", "20:0:0"},
            {"isPickup", pickup},
            {"isDelivery", delivery},
            {"isCalcBalance", calc},
            {"isFoodPlan", false}};
}

Duration hm(int hours, int minutes)
{
    // The sum is cast to Duration so that it compares directly with the branch's fields: hm(7, 5)
    // is 425 minutes.
    return std::chrono::duration_cast<Duration>(std::chrono::hours(hours) + std::chrono::minutes(minutes));
}
} // namespace

class TestManagerHome : public QObject
{
    Q_OBJECT

    MainServiceFixture service;

    // Roles go through the hub's real request instead of being planted, and a later call replaces
    // those that init loaded.
    void loadRoles(const QJsonArray &roles)
    {
        service->script("POST", s("device/members"), FakeReply::envelope(roles));
        const auto r = await(DeviceHub::instance()->reqMembers());
        QVERIFY(r && r->status);
    }

    // A home opened on a manager role of branch "B7" whose branch loaded.
    void openHome(ManagerHomeModel &home, const QJsonObject &branch = branchJson(s("B7")))
    {
        // The branch is captured by copy because the handler outlives this call and answers later
        // reads as well.
        service->on("GET", s("branch"), [branch](const RecordedRequest &) { return FakeReply::envelope(branch); });
        home.open();
        QTRY_VERIFY(home.hasBranch());
        // Waiting for the branch alone isn't enough: tests that compare request counts need the
        // load to have ended before they take their first count.
        QTRY_VERIFY(!home.refreshing());
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 0;
    }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        Utils::state().setAppMode(AppMode::manager);
        Utils::state().setUserToken(s("token-1"));
        // The service must be running by now, since the roles are requested from it. One manager
        // role of B7 is the starting point; tests that need more load their own list.
        loadRoles(QJsonArray{roleJson(1, BranchMemberType::manager, s("B7"))});
    }

    void cleanup() { service.stop(); }

    // The rows by mode, role and branch flags, every group open.
    void rowMatrix_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("roleType");
        QTest::addColumn<bool>("calc");
        QTest::addColumn<bool>("plan");
        QTest::addColumn<bool>("pickup");
        QTest::addColumn<bool>("delivery");
        QTest::addColumn<QStringList>("keys");

        // The expected lists are put together from blocks in display order, since the comparison
        // checks the order of the rows as well as their presence.
        const QStringList head{"sale", "vip_sale", "inventory"};
        const QStringList order{"order", "paid", "ready", "completed"};
        const QStringList tail{"dark_mode", "change_language", "detach", "logout", "footer"};
        const QStringList report{"report", "sales_product", "sales_revenue"};
        const int manager = enumIndex(AppMode::manager);
        const int waiter = enumIndex(AppMode::waiter);
        const int managerRole = enumIndex(BranchMemberType::manager);
        const int waiterRole = enumIndex(BranchMemberType::waiter);

        // Every flag is on, yet no flag row is expected: flags only add rows inside groups that
        // the mode or the role has already brought in.
        QTest::newRow("waiter mode, waiter role") << waiter << waiterRole << true << true << true << true
                                                  << head + order + tail;
        QTest::newRow("manager mode, manager role, no flags")
            << manager << managerRole << false << false << false << false
            << head + QStringList{"human_resources", "workers", "workplace", "time_registration"} + order
                   + QStringList{"settings", "product", "open_or_close_hour", "isPickup", "isDelivery"} + report + tail;
        // Compared with the row above, each flag adds one key: calc "time_balance", plan
        // "menu_plan", pickup "pickupTime" and delivery "deliveryTime".
        QTest::newRow("manager mode, every flag")
            << manager << managerRole << true << true << true << true
            << head + QStringList{"human_resources", "workers", "workplace", "time_balance", "time_registration"} + order
                   + QStringList{"settings", "product", "menu_plan", "open_or_close_hour", "isPickup", "pickupTime",
                                 "isDelivery", "deliveryTime"}
                   + report + tail;
        // Mode and role act separately. Manager mode brings the staff group even for a waiter
        // role, while settings and report stay away because they follow the role.
        QTest::newRow("manager mode, waiter role") << manager << waiterRole << true << false << true << false
                                                   << head
                                                          + QStringList{"human_resources", "workers", "workplace",
                                                                        "time_balance", "time_registration"}
                                                          + order + tail;
        // The reverse case: a manager role keeps settings and report in waiter mode, but the staff
        // group is gone.
        QTest::newRow("waiter mode, manager role")
            << waiter << managerRole << false << false << true << false
            << head + order
                   + QStringList{"settings", "product", "open_or_close_hour", "isPickup", "pickupTime", "isDelivery"}
                   + report + tail;
    }

    void rowMatrix()
    {
        QFETCH(int, mode);
        QFETCH(int, roleType);
        QFETCH(bool, calc);
        QFETCH(bool, plan);
        QFETCH(bool, pickup);
        QFETCH(bool, delivery);
        QFETCH(QStringList, keys);
        ManagerRows::Facts facts;
        // The enums travel through the data table as plain ints. The optional can be read
        // unchecked because each index was made by enumIndex from a real value.
        facts.mode = *enumFromIndex<AppMode>(mode);
        facts.roleType = *enumFromIndex<BranchMemberType>(roleType);
        facts.isCalcBalance = calc;
        facts.isFoodPlan = plan;
        facts.isPickup = pickup;
        facts.isDelivery = delivery;
        QCOMPARE(ManagerRows::allKeys(facts), keys);
        // Closed groups show their own row only.
        QStringList closed;
        // The closed list is derived from the full one, so the table needs no second column: keys
        // inside a group, such as "product", drop out and the headings stay.
        for (const QString &key : keys)
            if (ManagerRows::groupOf(key).isEmpty())
                closed << key;
        QCOMPARE(ManagerRows::keys(facts, {}), closed);
    }

    // Start-up takes the role first: the first branch read carries its branch id; the role signs
    // in and the device hub starts; the title and subtitle come from the branch and the role.
    void startUpReadsTheRolesBranch()
    {
        // The home isn't given the host as an argument, so the double is created first, which also
        // makes it outlive the home.
        ScriptedManagerHost host;
        ManagerHomeModel home;
        QCOMPARE(home.rows()->rowCount(), 0);
        QVERIFY(home.title().isEmpty());
        openHome(home);
        const QList<RecordedRequest> reads = service->requestsTo(s("branch"));
        QVERIFY(!reads.isEmpty());
        QCOMPARE(reads.first().method, QByteArray("GET"));
        // B7 stands only in the role at this point, so a first read that carries it shows that the
        // role was taken before the branch was asked for.
        QCOMPARE(reads.first().rawQuery, s("id=B7"));
        // The hub start may come after the branch has loaded, so it is waited for; the sign-in is
        // then checked without a wait.
        QTRY_COMPARE(host.hubStarts, 1);
        QCOMPARE(host.signedIn, QStringList{s("role-1")});
        // The branch name "Төв салбар" is shown in capitals.
        QCOMPARE(home.title(), s("ТӨВ САЛБАР"));
        // The subtitle joins the branch's master name with the role's name; the space at the end
        // is part of the expected text.
        QCOMPARE(home.subtitle(), s("Хаан ресторан | Менежер 1 "));
        QVERIFY(!home.roleSwitch());
        // The groups start closed; a tap opens and closes one.
        QVERIFY(!home.rowKeys().contains(s("product")));
        home.tap(s("settings"));
        QVERIFY(home.rowKeys().contains(s("product")));
        home.tap(s("settings"));
        QVERIFY(!home.rowKeys().contains(s("product")));
    }

    // A failed branch load leaves the page empty; a pull loads it.
    void failedLoadLeavesThePageEmpty()
    {
        ScriptedManagerHost host;
        ManagerHomeModel home;
        service->script("GET", s("branch"), FakeReply::failure(s("Алдаа")));
        home.open();
        // The request is waited for first, because a home that hasn't begun loading isn't
        // refreshing either and the next wait could pass too early.
        QTRY_COMPARE(service->requestsTo(s("branch")).size(), 1);
        QTRY_VERIFY(!home.refreshing());
        QVERIFY(!home.hasBranch());
        QCOMPARE(home.rows()->rowCount(), 0);
        // The good answer is installed only after the failed load has ended, so it can only be the
        // pull that fills the page.
        service->on("GET", s("branch"), [](const RecordedRequest &) { return FakeReply::envelope(branchJson(s("B7"))); });
        home.refresh();
        QTRY_VERIFY(home.hasBranch());
    }

    void roleButtonNeedsTwoRoles()
    {
        ManagerHomeModel home;
        QVERIFY(!home.roleSwitch());
        // The second role arrives after the home was built, so the button has to follow the hub's
        // current roles and not a count taken at construction.
        loadRoles(QJsonArray{roleJson(1, BranchMemberType::manager, s("B7")), roleJson(2, BranchMemberType::kiosk, s("B7"))});
        QVERIFY(home.roleSwitch());
    }

    // Each hours row asks its sheet with its title and sends its field; a refusal puts the former
    // hours back.
    void hoursRollBack_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<bool>("accepted");
        // Three hours rows times two outcomes gives six cases, each with its own tag.
        for (bool accepted : {true, false}) {
            const char *suffix = accepted ? ", accepted" : ", refused";
            QTest::newRow(qPrintable(s("opening") + suffix)) << s("open_or_close_hour") << s("times") << s("time_settings") << accepted;
            QTest::newRow(qPrintable(s("pickup") + suffix)) << s("pickupTime") << s("pickupTimes") << s("pickupTimeSettings") << accepted;
            QTest::newRow(qPrintable(s("delivery") + suffix)) << s("deliveryTime") << s("deliveryTimes") << s("pickupTimeSettings") << accepted;
        }
    }

    void hoursRollBack()
    {
        QFETCH(QString, row);
        QFETCH(QString, field);
        QFETCH(QString, titleKey);
        QFETCH(bool, accepted);
        ScriptedManagerHost host;
        RecordingDialogs dialogs;
        ManagerHomeModel home;
        // Both intakes are on because the pickup and delivery hours rows exist only then; a
        // missing row would give index -1 in the lookup below.
        openHome(home, branchJson(s("B7"), true, true));
        home.tap(s("settings"));
        const QString before = home.rowList().at(home.rowKeys().indexOf(row)).trailing;
        host.hoursAnswer = s("07:30---23:15");
        // One reply serves all three rows: each pair of hours is set to 7:30 and 23:15, whichever
        // field the request names.
        QJsonObject stored = branchJson(s("B7"), true, true);
        for (const char *key : {"openHour", "pickupOpenHour", "deliveryOpenHour"})
            stored.insert(key, "7:30:0");
        for (const char *key : {"closedHour", "pickupClosedHour", "deliveryClosedHour"})
            stored.insert(key, "23:15:0");
        service->script("PUT", s("branch"), accepted ? FakeReply::envelope(stored) : FakeReply::failure(s("Татгалзлаа")));
        // The row key is turned into the model's enum; the last branch stands for "deliveryTime",
        // the only key left in the table.
        const auto changed = await(home.changeHours(row == s("open_or_close_hour") ? ManagerHomeModel::Hours::open
                                                    : row == s("pickupTime")       ? ManagerHomeModel::Hours::pickup
                                                                                   : ManagerHomeModel::Hours::delivery));
        QVERIFY(changed);
        QCOMPARE(*changed, accepted);
        QCOMPARE(host.hoursTitles, QStringList{Lang::get(titleKey)});
        const QList<RecordedRequest> puts = service->requestsTo(s("branch"));
        // The list for this path also holds the GET that opened the home, so the change is looked
        // up as the last entry.
        QCOMPARE(puts.last().method, QByteArray("PUT"));
        QCOMPARE(puts.last().rawQuery, s("field=") + field);
        const QString after = home.rowList().at(home.rowKeys().indexOf(row)).trailing;
        // An accepted "7:30:0" and "23:15:0" come out padded as "07:30-23:15". After a refusal the
        // row must show exactly the text noted before the change.
        QCOMPARE(after, accepted ? s("07:30-23:15") : before);
    }

    // An answer that is not two readable times is refused: nothing is sent and the hours stay.
    void unreadableHoursAreRefused_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no separator") << s("08:00");
        QTest::newRow("hour 25") << s("25:00---10:00");
        QTest::newRow("minute 61") << s("08:61---10:00");
        // Minutes need two digits although the hour may have one: "8:0" is refused here, while
        // readableHours accepts "7:05".
        QTest::newRow("one-digit minutes") << s("8:0---9:00");
        QTest::newRow("letters") << s("aa:bb---10:00");
        QTest::newRow("three parts") << s("08:00---09:00---10:00");
        QTest::newRow("empty end") << s("08:00---");
    }

    void unreadableHoursAreRefused()
    {
        QFETCH(QString, answer);
        // The parser is checked alone first, so a failure further down points to how the home
        // handles a refused answer.
        QVERIFY(!readHoursAnswer(answer));
        ScriptedManagerHost host;
        RecordingDialogs dialogs;
        ManagerHomeModel home;
        openHome(home);
        // The count is taken after the home has loaded; if it is still equal at the end, there was
        // neither a PUT nor another read of the branch.
        const int requests = service->requests().size();
        host.hoursAnswer = answer;
        const auto changed = await(home.changeHours(ManagerHomeModel::Hours::open));
        QVERIFY(changed && !*changed);
        QCOMPARE(dialogs.infos, QStringList{Lang::get(s("time_not_read"))});
        QCOMPARE(service->requests().size(), requests);
        QCOMPARE(home.branch()->openHour, hm(9, 0));
        QCOMPARE(home.branch()->closedHour, hm(22, 0));
    }

    void readableHours()
    {
        // Covers a one-digit hour and the last minute of the day, 23:59.
        const auto read = readHoursAnswer(s("7:05---23:59"));
        QVERIFY(read);
        QCOMPARE(read->first, hm(7, 5));
        QCOMPARE(read->second, hm(23, 59));
        // No hours answer is set on this host, which stands for a sheet closed without a choice.
        ScriptedManagerHost host;
        ManagerHomeModel home;
        openHome(home);
        // A dismissed sheet sends nothing.
        const int requests = service->requests().size();
        const auto changed = await(home.changeHours(ManagerHomeModel::Hours::open));
        QVERIFY(changed && !*changed);
        QCOMPARE(service->requests().size(), requests);
    }

    // The intake switches: the value shows at once, a refusal puts it back; the hours row of the
    // intake follows the flag the service accepted.
    void intakeRollBack_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("pickup accepted") << s("isPickup") << true;
        QTest::newRow("pickup refused") << s("isPickup") << false;
        QTest::newRow("delivery accepted") << s("isDelivery") << true;
        QTest::newRow("delivery refused") << s("isDelivery") << false;
    }

    void intakeRollBack()
    {
        QFETCH(QString, field);
        QFETCH(bool, accepted);
        ScriptedManagerHost host;
        RecordingDialogs dialogs;
        ManagerHomeModel home;
        // Pickup starts on, delivery off: each switch is turned over.
        openHome(home, branchJson(s("B7"), true, false));
        home.tap(s("settings"));
        const bool pickup = field == s("isPickup");
        const QString hoursRow = pickup ? s("pickupTime") : s("deliveryTime");
        // Pickup starts on and delivery off, so whether the switch was on equals whether this is
        // the pickup case.
        const bool wasOn = pickup;
        QCOMPARE(home.rowKeys().contains(hoursRow), wasOn);
        // The accepted reply must hold the switched state. For pickup both flags come back false;
        // for delivery both come back true, since pickup stays on and delivery joins it.
        service->script("PUT", s("branch"), accepted ? FakeReply::envelope(branchJson(s("B7"), !pickup ? true : false, !pickup))
                                                     : FakeReply::failure(s("Татгалзлаа")));
        const auto changed = await(home.changeIntake(field, !wasOn));
        QVERIFY(changed);
        QCOMPARE(*changed, accepted);
        const RecordedRequest put = service->requestsTo(s("branch")).last();
        QCOMPARE(put.rawQuery, s("field=") + field);
        // The body carries the new value under the field's own name, in the refused cases too: the
        // change is really sent before it is taken back.
        QCOMPARE(put.json().toObject().value(field).toBool(), !wasOn);
        const bool now = pickup ? home.branch()->isPickup : home.branch()->isDelivery;
        QCOMPARE(now, accepted ? !wasOn : wasOn);
        // The hours row is compared with the flag as it ended up, so after a refusal it must be
        // back where it was.
        QCOMPARE(home.rowKeys().contains(hoursRow), now);
    }

    // The rows that lead to screens open them with their properties.
    void rowsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("calc");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("arguments");
        const QVariantMap branch{{"branchId", "B7"}};
        using namespace ManagerScreens;
        QTest::newRow("sale") << s("sale") << false << Route::memberSales << QVariantMap();
        QTest::newRow("vip_sale") << s("vip_sale") << false << Routes::managerVipSales << branch;
        QTest::newRow("workers") << s("workers") << false << Route::employees << QVariantMap();
        QTest::newRow("workplace") << s("workplace") << false << Route::positions << QVariantMap();
        QTest::newRow("time_balance") << s("time_balance") << true << Route::balance << QVariantMap();
        // This row has two targets: with the calc flag on it opens attendance, with the flag off
        // the attendance sheets.
        QTest::newRow("registration, norms") << s("time_registration") << true << Route::attendance << QVariantMap();
        QTest::newRow("registration, sheets") << s("time_registration") << false << Route::attendanceSheets << QVariantMap();
        // These three rows share one route and differ only in the status they pass.
        QTest::newRow("paid") << s("paid") << false << Route::allChefOrders << QVariantMap{{"status", 5}};
        QTest::newRow("ready") << s("ready") << false << Route::allChefOrders << QVariantMap{{"status", 6}};
        QTest::newRow("completed") << s("completed") << false << Route::allChefOrders << QVariantMap{{"status", 7}};
        QTest::newRow("product") << s("product") << false << Route::products << branch;
        QTest::newRow("sales_product") << s("sales_product") << false << Route::saleProducts << QVariantMap();
        QTest::newRow("sales_revenue") << s("sales_revenue") << false << Route::salePayments << QVariantMap();
    }

    void rowsOpenTheirScreens()
    {
        QFETCH(QString, key);
        QFETCH(bool, calc);
        QFETCH(QString, route);
        QFETCH(QVariantMap, arguments);
        ScriptedManagerHost host;
        RecordingNavigator navigator;
        ManagerHomeModel home;
        // The calc flag comes from the table because "time_balance" is listed only when it is on,
        // and because it decides where "time_registration" leads.
        openHome(home, branchJson(s("B7"), true, false, calc));
        // Opening all four groups makes each key of the table visible. The taps on headings must
        // not navigate, or the count of one opened screen below would fail.
        for (const char *group : {"human_resources", "order", "settings", "report"})
            home.tap(s(group));
        QVERIFY2(home.rowKeys().contains(key), qPrintable(key));
        home.tap(key);
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, route);
        QCOMPARE(navigator.opened.first().arguments, arguments);
        // The program finds the page of the route, this area's or another's (the staff pages, the
        // sale plan, the kitchen's order lists).
        QVERIFY2(!ShellScreens::pageOf(route).isEmpty(), qPrintable(route));
    }

    void deviceRowsReachTheHost()
    {
        ScriptedManagerHost host;
        RecordingNavigator navigator;
        ManagerHomeModel home;
        openHome(home);
        home.tap(s("inventory"));
        home.tap(s("dark_mode"));
        home.tap(s("change_language"));
        // The role sheet is opened by its own call and not by tapping a row.
        home.openRoleSheet();
        // The two sheets may be requested after the call has returned, so they are waited for;
        // inventory and theme are counted at once.
        QTRY_COMPARE(host.languageSheets, 1);
        QTRY_COMPARE(host.roleSheets, 1);
        QCOMPARE(host.inventoryOpened, 1);
        QCOMPARE(host.themeToggles, 1);
        QVERIFY(navigator.opened.isEmpty());
    }

    // Detaching sends every role's update and signs out only when all of them succeeded; a
    // failure is told and the device stays signed in.
    void detachSignsOutOnlyWhenEveryRoleLetGo_data()
    {
        // The number names the role whose update fails. Zero matches none, because the ids start
        // at "role-1".
        QTest::addColumn<int>("failing");
        QTest::newRow("all succeed") << 0;
        QTest::newRow("second fails") << 2;
    }

    void detachSignsOutOnlyWhenEveryRoleLetGo()
    {
        QFETCH(int, failing);
        // These replace the single role from init. The third belongs to branch B8, so detaching
        // has to cover roles outside the branch on screen.
        loadRoles(QJsonArray{roleJson(1, BranchMemberType::manager, s("B7")), roleJson(2, BranchMemberType::kiosk, s("B7")),
                             roleJson(3, BranchMemberType::waiter, s("B8"))});
        ScriptedManagerHost host;
        RecordingDialogs dialogs;
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        ManagerHomeModel home;
        openHome(home);
        const QString failingId = QStringLiteral("role-%1").arg(failing);
        // The reply is chosen by the id in the body, so the right role fails whatever order the
        // updates come in.
        service->on("PUT", s("branch/member"), [failingId](const RecordedRequest &r) {
            return r.json().toObject().value("id").toString() == failingId ? FakeReply::failure(s("Салгаж чадсангүй"))
                                                                            : FakeReply::envelope();
        });
        const auto detached = await(home.detachTask());
        QVERIFY(detached);
        QCOMPARE(*detached, failing == 0);
        const QList<RecordedRequest> updates = service->requestsTo(s("branch/member"));
        // All three updates are expected in the failing case too: the second role's failure
        // doesn't keep the third from being sent.
        QCOMPARE(updates.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(updates.at(i).rawQuery, s("field=deviceId"));
            // The updates follow the order in which the roles were loaded, role-1 to role-3, and
            // each one has an empty device id.
            QCOMPARE(updates.at(i).json().toObject().value("id").toString(), QStringLiteral("role-%1").arg(i + 1));
            QCOMPARE(updates.at(i).json().toObject().value("deviceId").toString(), QString());
        }
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY(dialogs.questions.first().contains(ManagerHomeModel::detachNote));
        if (failing == 0) {
            QCOMPARE(host.logouts, 1);
            QCOMPARE(host.inventoryCleared, 1);
            QCOMPARE(host.homeShells, 1);
            QVERIFY(dialogs.infos.isEmpty());
        } else {
            QCOMPARE(host.logouts, 0);
            QCOMPARE(host.inventoryCleared, 0);
            QCOMPARE(host.homeShells, 0);
            QCOMPARE(dialogs.infos.size(), 1);
            // The message includes the service's own text, so the user learns why the role wasn't
            // let go.
            QVERIFY(dialogs.infos.first().contains(s("Салгаж чадсангүй")));
        }
    }

    void detachNeedsATokenAndAYes()
    {
        ScriptedManagerHost host;
        RecordingDialogs dialogs;
        ManagerHomeModel home;
        openHome(home);
        // "no": nothing is sent.
        dialogs.yesNoAnswers = {DialogAnswer::no};
        auto answered = await(home.detachTask());
        QVERIFY(answered && !*answered);
        // No token: not even the question.
        Utils::state().setUserToken(QString());
        answered = await(home.detachTask());
        QVERIFY(answered && !*answered);
        // Still one question, the one answered "no": the second call ended before asking.
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY(service->requestsTo(s("branch/member")).isEmpty());
        QCOMPARE(host.logouts, 0);
    }

    void logoutAsksFirst()
    {
        ScriptedManagerHost host;
        RecordingDialogs dialogs;
        ManagerHomeModel home;
        openHome(home);
        // The answers are used up in order, one for each logoutTask call; "none" must count as a
        // refusal, just like a "no".
        dialogs.yesNoAnswers = {DialogAnswer::none, DialogAnswer::yes};
        auto out = await(home.logoutTask());
        QVERIFY(out && !*out);
        QCOMPARE(host.logouts, 0);
        out = await(home.logoutTask());
        QVERIFY(out && *out);
        QCOMPARE(host.logouts, 1);
        // Signing out also brings up the home shell, once, and only after the confirmed call.
        QCOMPARE(host.homeShells, 1);
        QVERIFY(dialogs.questions.first().contains(Lang::get(s("answer_logout"))));
        // The device keeps its roles.
        QVERIFY(service->requestsTo(s("branch/member")).isEmpty());
    }
};

int main(int argc, char **argv)
{
    // As the plugin is picked when the application object is built, the default has to come first;
    // it lets the tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestManagerHome test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_managerHome.moc"
