/*
 * Tests the shell's logic without any QML: which view and tabs it shows for a member, mode, branch
 * and network state, and how start-up, back, sign-out, theme, language and device registration act
 * on the state around it. One fake service and the program's singletons are shared by all the
 * tests, so init() puts them back to an unpaired installation before each row. A start-up test
 * stores its mode, roles or member first, then makes a shell with its own network fake, lets the
 * run finish, and reads the shell, the shared state and the requests the service recorded. The
 * run's pauses pass through a gate that is open unless a test closes it, so no test waits for real
 * pauses.
 */
#include "appRoot.h"
#include "choiceSheets.h"
#include "branch.h"
#include "dataProvider.h"
#include "converters.h"
#include "demoDevices.h"
#include "demoMembers.h"
#include "demoOrders.h"
#include "deviceHub.h"
#include "fakeConnectivity.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "fakePlatform.h"
#include "homeShell.h"
#include "accountScreens.h"
#include "inventoryProvider.h"
#include "managerHost.h"
#include "managerScreens.h"
#include "navigator.h"
#include "lang.h"
#include "member.h"
#include "preferences.h"
#include "request.h"
#include "splashProvider.h"
#include "startupRun.h"
#include "testSupport.h"
#include "tokenRepair.h"
#include "theme.h"
#include "themeChanger.h"
#include "utils.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>
#include <memory>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

using TestSupport::await;

// The data tables below have columns of these types. QTest keeps each cell as a QVariant, which
// needs the type to be known to the meta-type system.
Q_DECLARE_METATYPE(AppMode)
Q_DECLARE_METATYPE(OrderType)
Q_DECLARE_METATYPE(HomeShell::View)
Q_DECLARE_METATYPE(HomeShell::Screen)
Q_DECLARE_METATYPE(DialogAnswer)

namespace {
// The code of the device under test. The fake device info reports it, giveRole() hangs the roles
// on it, and registrationThenVersionCheck() expects it in the posted body, so the three must stay
// the same value.
const QString deviceCode = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
// Marks a row with nothing stored: startupSettlesTheMode() then leaves the preference unset
// instead of writing -1 as a mode.
const int noStoredMode = -1;

// Holds the start-up run at its pauses until the test lets it go on.
class Gate : public QObject
{
    Q_OBJECT

public:
    // Read once, when a pause begins. Set it before the shell is made, or the run may already have
    // passed its first pause; setting it back to false does not wake a pause that is already
    // waiting.
    bool holding = false;
    // Counts the pauses entered while holding and does not go down on release, so a run held at
    // its second pause shows 2, not 1.
    int waiting = 0;
    void release() { emit released(); }

signals:
    // Signals are not remembered: a release with no pause waiting is lost, and the next pause
    // would then wait for another one. Tests therefore wait for the count to rise before they
    // release.
    void released();
};

// Holds the start-up run at its pauses while the gate holds.
class GatePause final : public StartupRun::Pause
{
public:
    // Keeps a reference, so the gate has to outlive the pause.
    explicit GatePause(Gate &gate)
        : m_gate(gate)
    {
    }
    // The asked length is ignored: with the gate open the pause ends at once, without going
    // through the event loop, and with the gate closed it lasts until the test releases it.
    QCoro::Task<> wait(std::chrono::milliseconds) override
    {
        if (!m_gate.holding)
            co_return;
        // Counted before the suspension, since the line after it would run only once the gate has
        // been released.
        ++m_gate.waiting;
        co_await qCoro(&m_gate, &Gate::released);
    }

private:
    Gate &m_gate;
};
} // namespace

// A version check that runs what the test gives it.
class ScriptedVersionCheck final : public VersionCheck
{
public:
    // Must be set before the check is asked for, because calling an empty std::function throws. A
    // coroutine lambda reads its captures from the closure stored here, so this object must also
    // live until the coroutine has ended.
    std::function<QCoro::Task<>()> run;
    QCoro::Task<> check() override { return run(); }
};

// QTest calls init() before every test function and every data row, while the members here live
// through the whole run. Anything a test changes in them, or in the singletons, has to be reset in
// init() or put back by the test itself.
class TestHomeShell : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    std::unique_ptr<FakeDeviceInfo> deviceInfo;
    std::unique_ptr<FakeWindowControl> window;
    Gate gate;
    // Declared after the gate it refers to, so that the gate is built first and destroyed last.
    GatePause pause{gate};
    // Gets one entry for each close request of the root; backAction() reads its size to tell
    // whether the program would have closed.
    QStringList closed;

    // A shell with its own network state; the fake stays owned by the shell.
    std::unique_ptr<HomeShell> makeShell(FakeConnectivity **connectivity = nullptr,
                                         std::optional<Connectivity> state = Connectivity::ethernet)
    {
        // The plain pointer is taken before the move, as the unique_ptr is null afterwards. The
        // caller may use it only while the shell lives. A state of nullopt stands for a network
        // state that is not known yet.
        auto source = std::make_unique<FakeConnectivity>(state);
        if (connectivity)
            *connectivity = source.get();
        return std::make_unique<HomeShell>(std::move(source));
    }

    // Waits for both ends: the run is over and the splash has stopped loading. It returns false on
    // timeout, so callers wrap it in QVERIFY. It tells nothing about a run that has not begun, for
    // then both conditions may already hold.
    bool runFinished(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([] { return !StartupRun::isRunning() && !SplashProvider::instance()->isLoading(); },
                               timeoutMs);
    }

    // The demo helper adds the role without the wanted branch. JSON objects are values, so the
    // branch is set on the copy and the copy is written back over the last entry, which is the
    // role just added. Calls therefore make the role list in call order, which the start-up rows
    // depend on.
    void giveRole(DemoDevices::RoleType type, const QString &branchId)
    {
        QJsonObject role = DemoDevices::addRole(*service, deviceCode, type);
        QJsonArray &roles = service->collection(QStringLiteral("branchMembers"));
        role.insert(QStringLiteral("branchId"), branchId);
        roles.replace(roles.size() - 1, role);
    }

    // Changes the branch in the service's own data, so later replies carry it. The object read
    // from the array is a copy and must be put back; an unknown id changes nothing.
    void setPickup(const QString &branchId, bool pickup)
    {
        QJsonArray &branches = service->collection(QStringLiteral("branches"));
        for (qsizetype i = 0; i < branches.size(); ++i) {
            QJsonObject b = branches.at(i).toObject();
            if (b.value(QStringLiteral("id")).toString() == branchId) {
                b.insert(QStringLiteral("isPickup"), pickup);
                branches.replace(i, b);
            }
        }
    }

    Master master(const QString &id)
    {
        Master m;
        m.id = id;
        m.name = id;
        return m;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoDevices::install(*service);
        DemoMembers::install(*service);
        deviceInfo = std::make_unique<FakeDeviceInfo>(deviceCode);
        window = std::make_unique<FakeWindowControl>();
        AppRoot::install();
        connect(AppRoot::instance(), &AppRoot::closeRequested, this, [this] { closed << QStringLiteral("closed"); });
        AppRoot::setStartupPause(&pause);
    }

    // The root was given the address of a member of this object, so it is taken back before the
    // object goes.
    void cleanupTestCase() { AppRoot::setStartupPause(nullptr); }

    void init()
    {
        TestSupport::freshState();
        // A paired-nothing installation: no device records, no roles, no member, light theme.
        service->collection(QStringLiteral("devices")) = QJsonArray();
        service->collection(QStringLiteral("branchMembers")) = QJsonArray();
        setPickup(QStringLiteral("B1"), true);
        service->clearRequests();
        DeviceHub *hub = DeviceHub::instance();
        // The service's device and role lists are emptied above, before the hub asks for them;
        // asked earlier, the hub would keep the roles of the test before and the next check would
        // fail.
        QVERIFY(await(hub->setDevice()));
        QVERIFY(await(hub->reqMembers()));
        QVERIFY(hub->branchMembers().isEmpty());
        hub->changeConnectionStatus(Connectivity::none);
        // With the key gone the next start finds no stored mode; a test that needs one writes it
        // before it makes its shell.
        Preferences::instance().remove(DeviceHub::appModeKey);
        DataProvider::instance()->removeMember();
        DataProvider::instance()->setMasters({});
        Utils::state().setTabIndex(0);
        Utils::state().setBranch(QVariant());
        Utils::state().setSelectedOrderType(OrderType::none);
        // Opened before the splash is set up, so that a gate left closed by a failed test cannot
        // hold the next one.
        gate.holding = false;
        gate.waiting = 0;
        closed.clear();
        QVERIFY(await(SplashProvider::instance()->init()));
        // Cleared a second time because the setup above may itself have asked the service. The
        // tests compare exact request counts, such as one roles request per start.
        service->clearRequests();
    }

    void mainWidgetsFollowMemberAndMode_data()
    {
        using S = HomeShell::Screen;
        QTest::addColumn<bool>("owner");
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<bool>("pickup");
        QTest::addColumn<QList<HomeShell::Screen>>("screens");
        QTest::addColumn<QStringList>("icons");
        QTest::addColumn<double>("spacing");
        const QList<S> ownerScreens{S::HomeNew, S::RestaurantWidget, S::ReportWidgetV2, S::Notifications, S::Settings};
        const QList<S> userScreens{S::HomeNew, S::Notifications, S::Settings};
        const QStringList ownerIcons{"home", "briefcase", "chart", "notifications", "person"};
        // Kiosk without pickup would give the menu alone, as a row below shows; here the owner
        // flag wins and gives all five tabs.
        QTest::newRow("owner, whatever the mode") << true << AppMode::kiosk << false << ownerScreens << ownerIcons << 4.0;
        QTest::newRow("manager") << false << AppMode::manager << true << QList<S>{S::ManagerWidget} << QStringList() << 4.0;
        QTest::newRow("waiter") << false << AppMode::waiter << true << QList<S>{S::ManagerWidget} << QStringList() << 4.0;
        QTest::newRow("chef") << false << AppMode::chef << true << QList<S>{S::ChefWidget} << QStringList() << 4.0;
        QTest::newRow("kiosk, pickup branch") << false << AppMode::kiosk << true << QList<S>{S::HomeNew} << QStringList() << 4.0;
        QTest::newRow("kiosk, no pickup") << false << AppMode::kiosk << false << QList<S>{S::MenuWidget} << QStringList() << 4.0;
        // The only row with the wide spacing: three icons stand 12 apart, while the owner's five
        // stand 4 apart.
        QTest::newRow("user") << false << AppMode::user << true << userScreens
                              << QStringList{"home", "notifications", "person"} << 12.0;
        // Screens and icons need not match in number: this mode has three screens and no icons, so
        // code that walks the icons must not take their count from the screens.
        QTest::newRow("business: user screens, no bar") << false << AppMode::business << true << userScreens << QStringList()
                                                        << 4.0;
    }

    void mainWidgetsFollowMemberAndMode()
    {
        QFETCH(bool, owner);
        QFETCH(AppMode, mode);
        QFETCH(bool, pickup);
        QFETCH(QList<HomeShell::Screen>, screens);
        QFETCH(QStringList, icons);
        QFETCH(double, spacing);
        const HomeShell::Tabs tabs = HomeShell::mainWidgets(owner, mode, pickup);
        // Compared first, since a failed QCOMPARE leaves the function; at(i) in the loop below
        // then stays within both lists.
        QCOMPARE(tabs.screens.size(), screens.size());
        for (qsizetype i = 0; i < screens.size(); ++i)
            QCOMPARE(tabs.screens.at(i), screens.at(i));
        QCOMPARE(tabs.icons, icons);
        QCOMPARE(tabs.spacing, spacing);
    }

    // The start-up run from the stored mode and the device's roles to the view the shell shows.
    void startupSettlesTheMode_data()
    {
        // Among the kiosk rows, the menu is expected only where a branch was loaded and takes no
        // pickup orders. Where no branch was loaded, as with no roles or with the unknown B9, the
        // screen is the home page.
        QTest::addColumn<int>("storedMode");
        QTest::addColumn<QList<int>>("roles");     // role types, in list order
        QTest::addColumn<QStringList>("branches"); // each role's branch
        QTest::addColumn<bool>("pickup");          // whether B1 takes pickup orders
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<HomeShell::View>("view");
        QTest::addColumn<HomeShell::Screen>("screen");
        QTest::addColumn<QString>("branchLoaded");
        QTest::addColumn<OrderType>("orderType");

        using V = HomeShell::View;
        using S = HomeShell::Screen;
        QTest::newRow("fresh install, no roles: kiosk pairing")
            << noStoredMode << QList<int>{} << QStringList{} << true << AppMode::kiosk << V::QrScreen << S::HomeNew << ""
            << OrderType::delivery;
        QTest::newRow("stored business: user, not kiosk")
            << int(AppMode::business) << QList<int>{} << QStringList{} << true << AppMode::user << V::Tabs << S::HomeNew
            << "" << OrderType::delivery;
        QTest::newRow("stored user, kiosk and chef: kiosk, first role's branch")
            << int(AppMode::user) << QList<int>{DemoDevices::kiosk, DemoDevices::chef} << QStringList{"B1", "B2"} << true
            << AppMode::kiosk << V::Tabs << S::HomeNew << "B1" << OrderType::delivery;
        // The branch goes with the role and not with the place in the list: the roles are chef,
        // kiosk and the branches B2, B1, so the kiosk role at index 1 gives B1.
        QTest::newRow("chef listed first: the kiosk role's branch all the same")
            << int(AppMode::user) << QList<int>{DemoDevices::chef, DemoDevices::kiosk} << QStringList{"B2", "B1"} << true
            << AppMode::kiosk << V::Tabs << S::HomeNew << "B1" << OrderType::delivery;
        QTest::newRow("one role of type none: user tabs")
            << noStoredMode << QList<int>{DemoDevices::none} << QStringList{"B1"} << true << AppMode::user << V::Tabs
            << S::HomeNew << "" << OrderType::delivery;
        QTest::newRow("one chef role: chef, no branch")
            << noStoredMode << QList<int>{DemoDevices::chef} << QStringList{"B1"} << true << AppMode::chef << V::Tabs
            << S::ChefWidget << "" << OrderType::delivery;
        QTest::newRow("kiosk without pickup: the menu, eat-in")
            << noStoredMode << QList<int>{DemoDevices::kiosk} << QStringList{"B1"} << false << AppMode::kiosk << V::Tabs
            << S::MenuWidget << "B1" << OrderType::restaurant;
        QTest::newRow("kiosk role in an unknown branch: passed over")
            << noStoredMode << QList<int>{DemoDevices::kiosk} << QStringList{"B9"} << true << AppMode::kiosk << V::Tabs
            << S::HomeNew << "" << OrderType::delivery;
        QTest::newRow("stored manager, only a kiosk role: the pairing test switches to kiosk")
            << int(AppMode::manager) << QList<int>{DemoDevices::kiosk, DemoDevices::kiosk} << QStringList{"B1", "B1"} << true
            << AppMode::kiosk << V::Tabs << S::HomeNew << "" << OrderType::delivery;
    }

    void startupSettlesTheMode()
    {
        QFETCH(int, storedMode);
        QFETCH(QList<int>, roles);
        QFETCH(QStringList, branches);
        QFETCH(bool, pickup);
        QFETCH(AppMode, mode);
        QFETCH(HomeShell::View, view);
        QFETCH(HomeShell::Screen, screen);
        QFETCH(QString, branchLoaded);
        QFETCH(OrderType, orderType);

        // Mode, roles and pickup are all in place before the shell is made, because making it with
        // a known network state sets the run going.
        if (storedMode != noStoredMode)
            Preferences::instance().setInt(DeviceHub::appModeKey, storedMode);
        for (qsizetype i = 0; i < roles.size(); ++i)
            giveRole(DemoDevices::RoleType(roles.at(i)), branches.at(i));
        setPickup(QStringLiteral("B1"), pickup);
        // init() left the order type at none. Starting from delivery shows both outcomes: the
        // kiosk without pickup must change it to restaurant, and the other rows must leave it
        // alone.
        Utils::state().setSelectedOrderType(OrderType::delivery);

        auto shell = makeShell();
        // Checked before the event loop turns: the splash is up as soon as the shell exists, not
        // only when the run reaches it.
        QCOMPARE(shell->view(), HomeShell::View::Splash);
        QVERIFY(runFinished());
        QTRY_COMPARE(shell->view(), view);
        // The settled mode is held in the shared state, in the hub and in the preferences. All
        // three must agree, or the next start would begin from another mode than the one shown.
        QCOMPARE(Utils::state().appMode(), mode);
        QCOMPARE(DeviceHub::instance()->appMode(), mode);
        QTRY_COMPARE(Preferences::instance().getInt(DeviceHub::appModeKey, -1), int(mode));
        QCOMPARE(shell->currentScreen(), screen);
        QCOMPARE(Utils::state().branch().value<Branch>().id, branchLoaded);
        QCOMPARE(Utils::state().selectedOrderType(), orderType);

        // The roles were asked once, and only a kiosk asks for its branch.
        QCOMPARE(service->requestsTo(QStringLiteral("device/members")).size(), 1);
        const auto branchRequests = service->requestsTo(QStringLiteral("branch"));
        // A kiosk row with nothing loaded is left out here, because it may have asked in vain: the
        // row with branch B9 can send a request that finds nothing.
        if (branchLoaded.isEmpty() && mode != AppMode::kiosk)
            QCOMPARE(branchRequests.size(), 0);
        // Each branch request must name the branch of the first kiosk role. For the roles chef,
        // kiosk the index is 1 and the id B1. With no kiosk role the index is -1 and value() gives
        // an empty string instead of reading outside the list.
        for (const RecordedRequest &r : branchRequests)
            QCOMPARE(r.queryValue(QStringLiteral("id")), branches.value(roles.indexOf(DemoDevices::kiosk)));
        QCOMPARE(SplashProvider::instance()->message(), Lang::get(QStringLiteral("please_wait")));
    }

    void failedRolesReplyKeepsTheModeReached()
    {
        // Nothing is stored and the roles cannot be read, so the run ends as it does on a fresh
        // install: kiosk mode without a role for it, which shows the pairing screen.
        service->script("POST", QStringLiteral("device/members"), FakeReply::raw(500, "broken"));
        auto shell = makeShell();
        QVERIFY(runFinished());
        QCOMPARE(Utils::state().appMode(), AppMode::kiosk);
        QCOMPARE(shell->view(), HomeShell::View::QrScreen);
        // The pairing screen makes a small window big enough.
        QTRY_VERIFY(window->windowSize.width() >= 700 && window->windowSize.height() >= 700);
    }

    void runWaitsForTheFirstNetworkState()
    {
        FakeConnectivity *net = nullptr;
        auto shell = makeShell(&net, std::nullopt);
        // Nothing may start before the network state is known: whatever making the shell set in
        // motion is delivered now, and the start only follows the network state.
        QCoreApplication::processEvents();
        // A network state that is not known yet is shown like a lost connection.
        QCOMPARE(shell->view(), HomeShell::View::NoInternet);
        QVERIFY(!StartupRun::isRunning());
        QVERIFY(service->requestsTo(QStringLiteral("device/members")).isEmpty());

        net->set(Connectivity::wifi);
        // Read straight after the change, with no event loop between: the shell must move to the
        // splash within the call that reports the network state.
        QCOMPARE(shell->view(), HomeShell::View::Splash);
        QVERIFY(runFinished());
        QCOMPARE(shell->view(), HomeShell::View::QrScreen);
    }

    void losingTheConnectionDuringTheSplash()
    {
        // Gives the kiosk its role, so the run ends on the tabs; without it the last view would be
        // the pairing screen.
        giveRole(DemoDevices::kiosk, QStringLiteral("B1"));
        gate.holding = true;
        FakeConnectivity *net = nullptr;
        auto shell = makeShell(&net);
        QCOMPARE(shell->view(), HomeShell::View::Splash);
        // The connection may drop only once the run stands at its first pause; otherwise the test
        // would not show a loss in the middle of the splash.
        QTRY_COMPARE(gate.waiting, 1);

        net->set(Connectivity::none);
        QCOMPARE(shell->view(), HomeShell::View::NoInternet);
        // The run goes on behind the no-connection screen and ends the splash.
        gate.release();
        // Two means that the run has passed the first pause and entered the second. Releasing
        // again before that would wake nobody, and the run would stay held until runFinished()
        // times out.
        QTRY_COMPARE(gate.waiting, 2);
        gate.release();
        QVERIFY(runFinished());
        QCOMPARE(shell->view(), HomeShell::View::NoInternet);

        net->set(Connectivity::ethernet);
        QCOMPARE(shell->view(), HomeShell::View::Tabs);
        QCOMPARE(shell->currentScreen(), HomeShell::Screen::HomeNew);
        // Still a single roles request: the connection's return shows the result of the run that
        // went on, and does not start another.
        QCOMPARE(service->requestsTo(QStringLiteral("device/members")).size(), 1);
    }

    void aNewShellStopsListeningToTheOldSource()
    {
        FakeConnectivity *oldNet = nullptr;
        auto first = makeShell(&oldNet);
        QVERIFY(runFinished());
        first.reset();
        auto second = makeShell(nullptr, Connectivity::ethernet);
        // Only the no-connection view is ruled out; whether this shell still shows the splash or
        // has settled does not matter here.
        QVERIFY(second->view() != HomeShell::View::NoInternet);
    }

    void tabIndexOutOfRangeGoesBackToTheFirstTab()
    {
        Preferences::instance().setInt(DeviceHub::appModeKey, int(AppMode::business));
        // Index 4 fits an owner's five tabs. The stored business mode settles on user, which has
        // three, so the kept index is out of range and the shell falls back to 0.
        Utils::state().setTabIndex(4);
        auto shell = makeShell();
        QVERIFY(runFinished());
        QCOMPARE(shell->screens().size(), 3);
        QCOMPARE(shell->tabIndex(), 0);

        shell->selectTab(2);
        QCOMPARE(shell->currentScreen(), HomeShell::Screen::Settings);
        // A selection out of range is ignored and the tab stays at 2, unlike a kept index that no
        // longer fits, which goes to 0.
        shell->selectTab(7);
        QCOMPARE(shell->tabIndex(), 2);
    }

    void ownerTabsAndTheirLongPress()
    {
        Preferences::instance().setInt(DeviceHub::appModeKey, int(AppMode::business));
        auto shell = makeShell();
        QVERIFY(runFinished());
        Member owner;
        owner.id = QStringLiteral("owner");
        owner.hasMaster = true;
        // The member arrives after the run has finished, and the next line reads the tabs at once:
        // the shell must follow a sign-in without a new start and without waiting for the event
        // loop.
        DataProvider::instance()->setMember(owner);
        QCOMPARE(shell->screens().size(), 5);
        QCOMPARE(shell->itemSpacing(), 4.0);
        QVERIFY(shell->hasLongPress());
        shell->selectTab(1);
        QCOMPARE(shell->currentScreen(), HomeShell::Screen::RestaurantWidget);
        QVERIFY(!shell->hasLongPress());
    }

    // The owner who asked to be remembered starts the program again: the member restored from
    // its file is read from the service at start and the owner's five tabs and settings come
    // back, also when the service no longer takes the kept token (a new one is granted for the
    // remembered password and the read repeated); a service that does not answer keeps the
    // restored member's tabs and says so.
    void rememberedOwnerAtStart_data()
    {
        // The last two columns follow from the first two. A read that is answered gives five tabs
        // after one request; a refused token costs a second read after the renewal; a service that
        // is down is asked once and leaves the three tabs of an ordinary user.
        QTest::addColumn<bool>("serviceAnswers");
        QTest::addColumn<bool>("staleToken");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("memberReads");
        QTest::newRow("service answers: the owner's tabs") << true << false << 5 << 1;
        QTest::newRow("token no longer taken: renewed, the owner's tabs") << true << true << 5 << 2;
        QTest::newRow("service down: the restored tabs and a note") << false << false << 3 << 1;
    }
    void rememberedOwnerAtStart()
    {
        QFETCH(bool, serviceAnswers);
        QFETCH(bool, staleToken);
        QFETCH(int, tabs);
        QFETCH(int, memberReads);
        // The earlier run: the owner signed in and was remembered.
        const DemoMembers::Account account = DemoMembers::owner();
        const std::optional<MyResult> granted = await(Member::requestToken(account.phone, account.password));
        QVERIFY(granted && granted->status);
        const std::optional<MyResult> read = await(Member::request(true));
        QVERIFY(read);
        std::optional<Member> owner = dataToMember(*read);
        QVERIFY(owner);
        QVERIFY(owner->hasMaster);
        // Put in by hand before the member is stored, because the renewal of a refused token signs
        // in with the remembered password.
        owner->password = account.password;
        Member::set(*owner);
        Preferences::instance().setInt(DeviceHub::appModeKey, int(AppMode::business));
        // A token of an earlier run of the service, which this one does not know.
        if (staleToken)
            Member::setToken(QStringLiteral("earlier-run-token"));

        // The restart: a fresh state over the stored member file and token, with the program's
        // token renewal.
        TestSupport::freshState();
        // Lives on this function's stack, so the shared state has to give it up again at the end
        // of the test.
        MemberTokenRepair tokenRepair;
        Utils::state().setTokenRepairer(&tokenRepair);
        // Drops the member still held in memory, so that the one found after the start can only
        // have come from the stored file and the service.
        DataProvider::instance()->removeMember();
        // The sign-in above asked for a token and a member too; cleared here, the counts below
        // hold only what the start itself asked.
        service->clearRequests();
        if (!serviceAnswers)
            service->script("GET", QStringLiteral("member"), FakeReply::raw(503, "down"));
        auto shell = makeShell();
        QVERIFY(runFinished());
        QTRY_COMPARE(shell->view(), HomeShell::View::Tabs);
        QCOMPARE(Utils::state().appMode(), AppMode::user);
        QCOMPARE(DataProvider::instance()->member().id, owner->id);
        QCOMPARE(shell->screens().size(), tabs);
        // The stored member was an owner, yet when the service is down the restored one is not:
        // ownership counts only once the service has confirmed it.
        QCOMPARE(DataProvider::instance()->member().hasMaster, serviceAnswers);
        QCOMPARE(shell->connectionNote(), serviceAnswers ? QString() : Lang::get(QStringLiteral("member_not_confirmed")));
        // The member reads at start (the refused one and its repeat after a renewal) are the only
        // ones, and they kept the remembered password.
        QCOMPARE(service->requestsTo(QStringLiteral("member")).size(), memberReads);
        QCOMPARE(service->requestsTo(QStringLiteral("token")).size(), staleToken ? 1 : 0);
        QCOMPARE(Member::getSavedPassword(), account.password);

        // A later change of the member (here the sign-out) takes the note away.
        Member::remove();
        QCOMPARE(shell->connectionNote(), QString());
        Utils::state().setTokenRepairer(nullptr);
    }

    void backAction_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<DialogAnswer>("answer");
        QTest::addColumn<int>("tabAfter");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closes");
        // Away from the first tab, back only changes the tab: no question is asked, and the queued
        // answer stays unused.
        QTest::newRow("tab 2 goes to tab 0") << 2 << DialogAnswer::none << 0 << 0 << false;
        QTest::newRow("tab 0, no keeps it open") << 0 << DialogAnswer::no << 0 << 1 << false;
        QTest::newRow("tab 0, dismissed keeps it open") << 0 << DialogAnswer::none << 0 << 1 << false;
        QTest::newRow("tab 0, yes closes") << 0 << DialogAnswer::yes << 0 << 1 << true;
    }

    void backAction()
    {
        QFETCH(int, tab);
        QFETCH(DialogAnswer, answer);
        QFETCH(int, tabAfter);
        QFETCH(int, questions);
        QFETCH(bool, closes);
        TestSupport::RecordingDialogs dialogs;
        // Queued before the back action, as the question is asked and answered inside that call.
        dialogs.yesNoAnswers << answer;
        Preferences::instance().setInt(DeviceHub::appModeKey, int(AppMode::business));
        auto shell = makeShell();
        QVERIFY(runFinished());
        shell->selectTab(tab);
        QVERIFY(await(shell->backAction()));
        QCOMPARE(shell->tabIndex(), tabAfter);
        QCOMPARE(dialogs.questions.size(), questions);
        // The first row asks nothing, and first() may not be called on an empty list.
        if (questions)
            QCOMPARE(dialogs.questions.first(), Lang::get(QStringLiteral("close_app")));
        QCOMPARE(closed.size(), closes ? 1 : 0);
    }

    void deleteMaster()
    {
        DataProvider *state = DataProvider::instance();
        // Two masters cover the three cases in turn: M9 is unknown and tells nobody, M1 leaves one
        // behind and only notifies, and M2 is the last, which also sends the program home.
        state->setMasters({master(QStringLiteral("M1")), master(QStringLiteral("M2"))});
        QStringList events;
        auto a = connect(AppRoot::instance(), &AppRoot::resetRequested, this, [&] { events << QStringLiteral("home"); });
        auto b = connect(state, &DataProvider::changed, this, [&] { events << QStringLiteral("notify"); });

        QVERIFY(await(state->deleteMaster(QStringLiteral("M9"))));
        QCOMPARE(events, QStringList());
        QVERIFY(await(state->deleteMaster(QStringLiteral("M1"))));
        QCOMPARE(events, QStringList{QStringLiteral("notify")});
        QCOMPARE(state->masters().size(), 1);

        events.clear();
        SplashProvider::instance()->setIsLoading();
        QVERIFY(await(state->deleteMaster(QStringLiteral("M2"))));
        // The root hears of it first and starts home; the listeners are told at once, the
        // screen stack is replaced once the splash is up.
        QTRY_COMPARE(events, (QStringList{QStringLiteral("notify"), QStringLiteral("home")}));
        QVERIFY(state->masters().isEmpty());
        QVERIFY(SplashProvider::instance()->isLoading());
        // Both lambdas write to the local event list, while their senders live on after this test;
        // left connected, they would write to a list that is gone.
        disconnect(a);
        disconnect(b);
    }

    void routeHomeInKioskForgetsTheCustomer()
    {
        QVERIFY(await(DeviceHub::instance()->changeAppMode(AppMode::kiosk)));
        Utils::state().setEbarimtBillType(EbarimtType::company);
        Utils::state().setPosApiCustomerNo(QStringLiteral("5317878"));
        Utils::state().setPosApiCustomerName(QStringLiteral("Demo LLC"));
        SplashProvider::instance()->setIsLoading();
        // Made after the mode change above, so that it counts only what routeHome() causes.
        QSignalSpy resets(AppRoot::instance(), &AppRoot::resetRequested);
        QVERIFY(await(AppRoot::routeHome()));
        QCOMPARE(resets.size(), 1);
        QVERIFY(SplashProvider::instance()->isLoading());
        QCOMPARE(Utils::state().ebarimtBillType(), EbarimtType::person);
        QVERIFY(Utils::state().posApiCustomerNo().isEmpty());
        QVERIFY(Utils::state().posApiCustomerName().isEmpty());

        // A mode change stores the mode first and goes home the same way.
        QVERIFY(await(AppRoot::changeAppMode(AppMode::chef)));
        QCOMPARE(Preferences::instance().getInt(DeviceHub::appModeKey, -1), int(AppMode::chef));
        // Waited for, since the reset may come after the mode change has returned. The count goes
        // on from the first reset, hence 2.
        QTRY_COMPARE(resets.size(), 2);
    }

    void routeRestaurantCreatePushesTheForm()
    {
        QSignalSpy pushes(AppRoot::instance(), &AppRoot::pushRequested);
        AppRoot::routeRestaurantCreate();
        QCOMPARE(pushes.size(), 1);
        // Only the file name is compared, so the test does not depend on the folder or module the
        // page is loaded from.
        QCOMPARE(pushes.first().at(0).toUrl().fileName(), QStringLiteral("RestaurantCreate.qml"));
        QCOMPARE(pushes.first().at(1).toMap().value(QStringLiteral("first")), QVariant(true));
    }

    // The manager home's rows open pages of several areas; the program's navigator finds each.
    void managerRowsReachTheirPages_data()
    {
        // Each route is checked by the page it opens. A new row on the manager home needs an entry
        // here, or nothing in this test shows that the navigator knows its route.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("file");
        using namespace ManagerScreens;
        QTest::newRow("history") << Route::memberSales << QStringLiteral("ManagerMemberSales.qml");
        QTest::newRow("staff") << Route::employees << QStringLiteral("ManagerEmployees.qml");
        QTest::newRow("one day") << Route::attendance << QStringLiteral("TimeRegistration.qml");
        QTest::newRow("sheets") << Route::attendanceSheets << QStringLiteral("AttendanceSheets.qml");
        QTest::newRow("positions") << Route::positions << QStringLiteral("ManagerPostion.qml");
        QTest::newRow("norms") << Route::balance << QStringLiteral("ManagerBalanceV2.qml");
        QTest::newRow("sale plan") << Route::productPlan << QStringLiteral("DailySalePlan.qml");
        QTest::newRow("availability") << Route::products << QStringLiteral("ManagerProducts.qml");
        // The ordering menu's product layouts of a group, found the same way.
        QTest::newRow("product layouts") << Routes::productSketches << QStringLiteral("ProductSketches.qml");
    }

    void managerRowsReachTheirPages()
    {
        QFETCH(QString, route);
        QFETCH(QString, file);
        QSignalSpy pushes(AppRoot::instance(), &AppRoot::pushRequested);
        Navigator::instance().open(route, {{QStringLiteral("branchId"), QStringLiteral("B1")}});
        // Exactly one push: none would mean that no area knows the route, and two that more than
        // one answered it.
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(pushes.first().at(0).toUrl().fileName(), file);
    }

    // Signing out or detaching in the settings, and the manager home's detach, sign the
    // inventory module out too.
    void signingOutForgetsTheInventoryRestaurant_data()
    {
        QTest::addColumn<bool>("fromSettings");
        QTest::newRow("settings") << true;
        QTest::newRow("manager home") << false;
    }

    void signingOutForgetsTheInventoryRestaurant()
    {
        QFETCH(bool, fromSettings);
        InventoryProvider *inventory = InventoryProvider::instance();
        IMaster master;
        master.oid = QStringLiteral("I1");
        master.name = QStringLiteral("Inventory");
        master.code = QStringLiteral("R1");
        inventory->setMaster(master);
        // Makes sure there is something to sign out of; without it the last check would pass even
        // if nothing had happened.
        QVERIFY(inventory->isSignedIn());
        if (fromSettings)
            AccountScreens::instance()->requestInventorySignOut();
        else
            ManagerHost::instance().clearInventoryRestaurant();
        // No waiting in between: the provider must be signed out by the time the call from the
        // settings or the manager home returns.
        QVERIFY(!inventory->isSignedIn());
    }

    void setWindowSize_data()
    {
        // Each side is raised to 700 on its own and never made smaller: 600x900 becomes 700x900
        // and 1200x650 becomes 1200x700. Exactly 700x700 is big enough, and the window is then not
        // touched at all.
        QTest::addColumn<QSize>("before");
        QTest::addColumn<QSize>("after");
        QTest::addColumn<bool>("changes");
        QTest::newRow("narrow") << QSize(600, 900) << QSize(700, 900) << true;
        QTest::newRow("small") << QSize(600, 500) << QSize(700, 700) << true;
        QTest::newRow("low") << QSize(1200, 650) << QSize(1200, 700) << true;
        QTest::newRow("big enough") << QSize(700, 700) << QSize(700, 700) << false;
    }

    void setWindowSize()
    {
        QFETCH(QSize, before);
        QFETCH(QSize, after);
        QFETCH(bool, changes);
        window->windowSize = before;
        // Cleared after the starting size is set, so that any call left in the list was made by
        // setWindowSize().
        window->calls.clear();
        QVERIFY(await(AppRoot::setWindowSize(), 3000));
        QCOMPARE(window->windowSize, after);
        QCOMPARE(!window->calls.isEmpty(), changes);
    }

    void kioskIsAlwaysLight()
    {
        Preferences::instance().remove(ThemeChanger::isDarkKey);
        ThemeChanger *changer = ThemeChanger::instance();
        changer->loadStored();
        QVERIFY(changer->isDark()); // no stored choice reads as dark
        DeviceHub *hub = DeviceHub::instance();

        QVERIFY(await(hub->changeAppMode(AppMode::kiosk)));
        QVERIFY(!Theme::instance()->dark());
        QVERIFY(await(hub->changeAppMode(AppMode::manager)));
        // The kiosk's light look does not overwrite the user's choice: leaving the mode brings the
        // dark theme back.
        QVERIFY(Theme::instance()->dark());

        QVERIFY(await(changer->toggleTheme()));
        QVERIFY(!Theme::instance()->dark());
        // The default given is the opposite of the expected value, so a choice that was never
        // stored fails the check instead of passing as the default. The second toggle is checked
        // the same way with false.
        QCOMPARE(Preferences::instance().getBool(ThemeChanger::isDarkKey, true), false);
        QVERIFY(await(changer->toggleTheme()));
        QCOMPARE(Preferences::instance().getBool(ThemeChanger::isDarkKey, false), true);
        QVERIFY(await(hub->changeAppMode(AppMode::kiosk)));
        QVERIFY(!Theme::instance()->dark());
        QVERIFY(changer->isDark());
    }

    void languageChangesWithoutRestart()
    {
        QSignalSpy told(LangObject::instance(), &LangObject::languageChanged);
        // Stored before the news is sent, because the root reads the language from the
        // preferences.
        Preferences::instance().setString(QStringLiteral("language"), QStringLiteral("en"));
        // The language sheet's news reaches the root, which applies the stored choice.
        emit ChoiceSheets::instance()->languageChosen(QStringLiteral("en"));
        QCOMPARE(Utils::state().langCode(), QStringLiteral("en"));
        // At least one notice is enough; the test does not fix how many a single change may send.
        QVERIFY(told.size() >= 1);
        QCOMPARE(LangObject::instance()->get(QStringLiteral("close_app")), Lang::get(QStringLiteral("close_app")));

        // With no stored language the program falls back to mn, which also leaves the language as
        // the later tests expect it.
        Preferences::instance().remove(QStringLiteral("language"));
        AppRoot::onChangeLanguage();
        QCOMPARE(Utils::state().langCode(), QStringLiteral("mn"));
    }

    void registrationThenVersionCheck()
    {
        TestSupport::RecordingDialogs dialogs;
        int checks = 0;
        // Tells a check that never ran, which leaves -1, from one that ran before the registration
        // was sent, which would give 0.
        qsizetype registrationsSeen = -1;
        ScriptedVersionCheck check;
        check.run = [&]() -> QCoro::Task<> {
            ++checks;
            // Taken while the check runs. The value 1 expected below proves that the registration
            // had reached the service by then, which a count taken afterwards could not show.
            registrationsSeen = service->requestsTo(QStringLiteral("device")).size();
            co_return;
        };
        AppRoot::setVersionCheck(&check);
        QVERIFY(await(AppRoot::registerDevice()));
        const auto posts = service->requestsTo(QStringLiteral("device"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().method, QByteArray("POST"));
        QCOMPARE(posts.first().json().toObject().value(QStringLiteral("version")).toString(), QStringLiteral(VURN_APP_VERSION));
        QCOMPARE(posts.first().json().toObject().value(QStringLiteral("code")).toString(), deviceCode);
        QCOMPARE(checks, 1);
        QCOMPARE(registrationsSeen, 1);
        QVERIFY(dialogs.infos.isEmpty());
        // The check is a local object, so the root must let go of it before the function ends.
        AppRoot::setVersionCheck(nullptr);
    }

    void registrationFailures_data()
    {
        QTest::addColumn<bool>("serviceDown");
        QTest::addColumn<bool>("checkThrows");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("no network: quiet") << true << false << false;
        QTest::newRow("the check throws: the dialog") << false << true << true;
    }

    void registrationFailures()
    {
        QFETCH(bool, serviceDown);
        QFETCH(bool, checkThrows);
        QFETCH(bool, dialog);
        TestSupport::RecordingDialogs dialogs;
        // Finds a port where nobody answers: listening without a port number lets the system pick
        // a free one, and closing it again makes a connection there be refused at once instead of
        // running into a timeout.
        QTcpServer closedPort;
        if (serviceDown) {
            QVERIFY(closedPort.listen(QHostAddress::LocalHost));
            const quint16 port = closedPort.serverPort();
            closedPort.close();
            TestSupport::useBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        }
        int checks = 0;
        ScriptedVersionCheck check;
        check.run = [&]() -> QCoro::Task<> {
            ++checks;
            if (checkThrows)
                throw std::runtime_error("broken");
            co_return;
        };
        AppRoot::setVersionCheck(&check);
        QVERIFY(await(AppRoot::registerDevice()));
        // The base address is shared by all the tests, so the fake service is put back before the
        // checks, which may leave the function early.
        TestSupport::useBaseUrl(service->baseUrl());
        AppRoot::setVersionCheck(nullptr);
        // Expected in both rows: a registration that cannot reach the service does not keep the
        // version check from running.
        QCOMPARE(checks, 1);
        // Only the exception from the check is told to the user; the refused connection stays
        // without a dialog.
        QCOMPARE(dialogs.infos.size(), dialog ? 1 : 0);
        if (dialog) {
            QCOMPARE(dialogs.infos.first(), AppRoot::registrationErrorTitle + QLatin1Char('\n') + AppRoot::registrationErrorNote);
        }
    }
};

// Runs on a QCoreApplication, so the test needs no display; pages can be checked only by the
// addresses the root asks to push, not by loading them.
QTEST_GUILESS_MAIN(TestHomeShell)
#include "tst_homeShell.moc"
