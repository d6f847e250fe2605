/*
 * Drives the manager area's QML pages and its return dialog in a real window, then checks their
 * models, the requests that reached the demo service and the saved pictures' states. A test that
 * needs data first calls startDemo() for a role, then open() with the window's QML text, and
 * reaches the page's model through pageModel(). The demo and the device are members because they
 * have to outlive startDemo() and serve the page until cleanup(). Data arrives asynchronously, so
 * the checks wait for a model's state before they read its rows.
 */
#include <QAbstractItemModel>
#include "appSettings.h"
#include "attendanceLogsModel.h"
#include "dataProvider.h"
#include "demoService.h"
#include "deviceHub.h"
#include "fakePlatform.h"
#include "fixedClock.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "managerHome.h"
#include "managerScreens.h"
#include "navigator.h"
#include "overlayBridge.h"
#include "recordingNavigator.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

// The number of rows the home shows (-1 without its list).
int rowCountOf(QObject *home)
{
    // A missing home, a missing property and a property of another type all end as a null pointer,
    // so -1 stays distinct from the 0 of a list that is merely empty.
    auto *rows = home ? home->property("rows").value<QAbstractItemModel *>() : nullptr;
    return rows ? rows->rowCount() : -1;
}

QByteArray windowQml(const char *page)
{
    // For "ManagerWidget" the text becomes "ManagerWidget { anchors.fill: parent }". The array is
    // a named local because kitWindow() gets a pointer into its buffer.
    QByteArray items = "    ";
    items += page;
    items += " { anchors.fill: parent }\n";
    return ScreenHarness::kitWindow(1000, 800, items.constData(), "import Vurn.Manager");
}

// The home and the one-day time registration, each shown alone on a stack.
const QByteArray homeAndRegistrationQml = ScreenHarness::stackWindow({
    .width = 1000,
    .height = 800,
    .imports = "import Vurn.Manager\nimport Vurn.Staff",
    .items = R"(    function showHome() { return show(home, {}) }
    function showRegistration() { return show(registration, {}) }

    Component { id: home; ManagerWidget {} }
    Component { id: registration; TimeRegistration {} }
)",
});
} // namespace

// The manager's home, the sales history and the return dialog on the demo service, as the
// manager's and the waiter's device shows them.
class TestManagerHomeScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestManagerHomeScreen()
        : ScreenHarness({.pictures = s("manager")})
    {
    }

private:
    std::unique_ptr<DemoService> demo;
    std::unique_ptr<FakeDeviceInfo> device;

    // The demo with a new device of that one role, its roles read and its member signed in.
    void startDemo(const QString &role, AppMode mode)
    {
        // The role reaches the demo through the environment, so it is set before the demo is made
        // and removed once the demo runs; a later demo in this process then starts without it.
        qputenv("VURN_DEMO_ROLES", role.toUtf8());
        demo = std::make_unique<DemoService>();
        QString error;
        QVERIFY2(demo->start(DemoServiceSettings::onFreePorts(s("vurn-manager-test-")), &error), qPrintable(error));
        qunsetenv("VURN_DEMO_ROLES");
        // The demo listens on free ports, so its addresses are known only after start(). Both the
        // service's and the hub's must be in place before the device and member requests below.
        TestSupport::useBaseUrl(demo->service().baseUrl());
        AppSettings::instance().hubUrl = demo->hubs().baseUrl();
        // The id carries the role, as in "device-manager-waiter", so the manager and the waiter
        // are different devices to the demo.
        device = std::make_unique<FakeDeviceInfo>(s("device-manager-") + role);
        QVERIFY(await(DeviceHub::instance()->setDevice()));
        // The awaited result may hold no reply at all, so it is tested before its status is read.
        const auto roles = await(DeviceHub::instance()->reqMembers());
        QVERIFY(roles && roles->status);
        QCOMPARE(DeviceHub::instance()->branchMembers().size(), 1);
        Utils::state().setAppMode(mode);
    }

    QObject *pageModel(const char *pageName)
    {
        // Null stands both for a page that is not found and for a page without a model; callers
        // verify the result once and cover both cases.
        QQuickItem *page = find(s(pageName));
        return page ? page->property("model").value<QObject *>() : nullptr;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        loadingTimings().closeDelayMs = 0;
    }

    void init() { TestSupport::freshState(); }

    void cleanup()
    {
        // The window closes first, while the demo and the device still exist, so no page is left
        // running over a service that is already gone.
        closeWindow();
        demo.reset();
        device.reset();
    }

    // The home of each mode: the branch's rows, every group it has opened, in light colours.
    void homeOnTheDemo_data()
    {
        // The mode travels as its index because the column is a plain int; the test turns it back
        // with enumFromIndex().
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("groups");
        // The groups are listed from top to bottom, an order the test relies on when it opens them
        // from the end.
        QTest::newRow("manager") << s("manager") << enumIndex(AppMode::manager)
                                 << QStringList{"human_resources", "order", "settings", "report"};
        QTest::newRow("waiter") << s("waiter") << enumIndex(AppMode::waiter) << QStringList{"order"};
    }

    void homeOnTheDemo()
    {
        QFETCH(QString, role);
        QFETCH(int, mode);
        QFETCH(QStringList, groups);
        // Dereferencing without a check holds here, as each row's index came from enumIndex() of a
        // real mode.
        startDemo(role, *enumFromIndex<AppMode>(mode));
        QVERIFY2(open(windowQml("ManagerWidget"), s("tst_managerHome")), qPrintable(failure()));
        QObject *home = pageModel("managerWidget");
        QVERIFY(home);
        // Having a branch and having finished refreshing are separate states; both are awaited so
        // that the rows no longer change when they are counted below.
        QTRY_VERIFY_WITH_TIMEOUT(home->property("hasBranch").toBool(), 10000);
        QTRY_VERIFY(!home->property("refreshing").toBool());
        // The role signed in with its own login, and the device hub joined.
        QTRY_VERIFY_WITH_TIMEOUT(!Utils::state().userToken().isEmpty(), 10000);
        QCOMPARE(demo->service().requestsTo(s("branch")).first().rawQuery, s("id=B1"));
        QVERIFY(waitFor(s("managerRow-sale")));
        QVERIFY(find(s("btn-manager-maximize")));
        QVERIFY(!find(s("btn-manager-role")));
        // Comparing the two booleans checks both directions: the row must be there for the manager
        // and must be absent for the waiter.
        QCOMPARE(bool(find(s("managerRow-settings"))), role == s("manager"));
        QCOMPARE(bool(find(s("managerRow-human_resources"))), role == s("manager"));
        save(role + s("-home"));
        // Counted before the first click, as the later check only asks for more rows than this.
        const int closedRows = rowCountOf(home);
        // The lowest group first: a group opened above would push the ones below out of view.
        for (auto it = groups.crbegin(); it != groups.crend(); ++it) {
            const QString &group = *it;
            QQuickItem *row = find(s("managerTile-") + group);
            QVERIFY2(row, qPrintable(group));
            // The search is limited to this row, since the tiles share the name "tileTap" and a
            // search of the whole window could return another group's.
            QQuickItem *tap = find(s("tileTap"), row);
            QVERIFY(tap);
            click(tap);
        }
        QTRY_VERIFY(rowCountOf(home) > closedRows);
        QVERIFY(waitForFrame());
        save(role + s("-groups"));
        if (role == s("manager")) {
            QQuickItem *list = find(s("managerList"));
            QVERIFY(list);
            // Down to the intake switches (the rows' heights are known only once they are made).
            auto *homeModel = qobject_cast<ManagerHomeModel *>(home);
            QVERIFY(homeModel);
            // indexOf() gives -1 for an unknown key, which the next check stops before it reaches
            // the list as a position.
            const int pickupRow = int(homeModel->rowKeys().indexOf(s("isPickup")));
            QVERIFY(pickupRow >= 0);
            const int center = 1; // ListView.Center
            // The call goes by name, so a signature that does not match shows up only as a false
            // result, hence the check around it.
            QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, pickupRow), Q_ARG(int, center)));
            // The switch is awaited rather than looked up at once, because the list makes the
            // row's item only when the row comes near the view.
            QVERIFY(waitFor(s("managerSwitch-isPickup")));
            QVERIFY(waitForFrame());
            save(role + s("-settings"));
        }
    }

    // The demo's branch keeps daily working-time norms: the manager's time registration is the
    // one-day registration, whose day shows the branch's staff with their times.
    void oneDayRegistrationOnTheDemo()
    {
        // At noon the day's first shifts have begun.
        FixedClock clock(QDateTime(QDate::currentDate(), QTime(12, 0)));
        // The clock is fixed before the demo starts. Only the time of day is set, the date stays
        // today's, which the comparison with the current date further down depends on.
        startDemo(s("manager"), AppMode::manager);
        // Records the route instead of showing a page, so the tap on the tile leaves the home in
        // place and the test itself puts the registration on the stack afterwards.
        RecordingNavigator navigator;
        QVERIFY2(open(homeAndRegistrationQml, s("tst_managerRegistration")), qPrintable(failure()));
        QMetaObject::invokeMethod(window, "showHome");
        QObject *home = pageModel("managerWidget");
        QVERIFY(home);
        QTRY_VERIFY_WITH_TIMEOUT(home->property("hasBranch").toBool(), 10000);
        QQuickItem *group = waitFor(s("managerTile-human_resources"));
        QVERIFY(group);
        QQuickItem *openGroup = find(s("tileTap"), group);
        QVERIFY(openGroup);
        click(openGroup);
        // The two time tiles belong to the group and can be found only after it has opened.
        QVERIFY(waitFor(s("managerTile-time_balance")));
        QQuickItem *registration = waitFor(s("managerTile-time_registration"));
        QVERIFY(registration);
        QQuickItem *tap = find(s("tileTap"), registration);
        QVERIFY(tap);
        QVERIFY(waitForFrame());
        save(s("registration-home"));
        click(tap);
        QTRY_COMPARE(navigator.opened.size(), 1);
        QCOMPARE(navigator.opened.first().route, Routes::timeRegistration);

        QMetaObject::invokeMethod(window, "showRegistration");
        QQuickItem *page = find(s("timeRegistration"));
        QVERIFY(page);
        auto *day = page->property("model").value<TimeRegistrationModel *>();
        QVERIFY(day);
        // Not being busy could also be true before the load begins, so the sheets and the log rows
        // must be there as well.
        QTRY_VERIFY_WITH_TIMEOUT(!day->busy() && day->sheetsCount() > 0 && day->logRowModel()->rowCount() > 0, 10000);
        QCOMPARE(day->date().date(), QDate::currentDate());
        QVERIFY(waitFor(s("logRow_0_0")));
        QVERIFY(waitForFrame());
        save(s("registration-day"));
    }

    // The history of today's paid orders, as the manager sees it.
    void salesHistoryOnTheDemo()
    {
        startDemo(s("manager"), AppMode::manager);
        QVERIFY2(open(windowQml("ManagerMemberSales"), s("tst_managerSales")), qPrintable(failure()));
        QObject *sales = pageModel("managerMemberSales");
        QVERIFY(sales);
        auto *tiles = sales->property("tiles").value<QAbstractItemModel *>();
        QVERIFY(tiles);
        QTRY_VERIFY_WITH_TIMEOUT(tiles->rowCount() > 0, 10000);
        // The raw text is compared, so the order of the parameters counts too. Its status=5 is the
        // filter that the chip below shows as paid.
        QCOMPARE(demo->service().requestsTo(s("member/sales/paging")).first().rawQuery,
                 s("page=1&count=20&date=1&status=5&type=0"));
        QVERIFY(waitFor(s("managerSale-0")));
        QQuickItem *chip = find(s("managerSalesStatusChip"));
        QVERIFY(chip);
        QCOMPARE(chip->property("title").toString(), Lang::get(s("paid")));
        QVERIFY(waitForFrame());
        save(s("sales"));
    }

    // The return dialog over a page.
    void returnDialog()
    {
        QVERIFY2(open(windowQml("Item"), s("tst_itemReturnDialog")), qPrintable(failure()));
        // The id returned here is what close() needs at the end. The map holds the values the
        // dialog starts from.
        const int id = OverlayBridge::instance()->open(ManagerScreens::itemReturnDialog().toString(),
                                                       {{"name", s("Цуйван (том)")}, {"pin", s("1234")}, {"left", 2}});
        QVERIFY(waitOpened(s("memberSaleItemReturnDialog")));
        QCOMPARE(textOf(s("returnDialogTitle")), s("Цуйван (том)"));
        // The quantity starts at 1 although 2 are left, so it is not prefilled with what remains.
        QCOMPARE(textOf(s("returnDialogQtyInput")), s("1"));
        save(s("return-dialog"));
        OverlayBridge::instance()->close(id);
        QVERIFY(waitNoOverlay());
    }
};

// Makes the application object and runs the slots. The moc file is included after it because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestManagerHomeScreen)
#include "tst_managerHomeScreen.moc"
