#include "appRoot.h"
#include "branch.h"
#include "dataProvider.h"
#include "demoMembers.h"
#include "demoDevices.h"
#include "demoOrders.h"
#include "deviceHub.h"
#include "fakeConnectivity.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "fakePlatform.h"
#include "homeShell.h"
#include "lang.h"
#include "navigator.h"
#include "overlayBridge.h"
#include "preferences.h"
#include "managerScreens.h"
#include "restaurantRoads.h"
#include "restaurantScreens.h"
#include "routePages.h"
#include "screenHarness.h"
#include "shellScreens.h"
#include "sharedRoutes.h"
#include "shellWindow.h"
#include "silentSound.h"
#include "splashProvider.h"
#include "startupRun.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <cmath>
#include <memory>
#include <qcoro/qcorotimer.h>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// While set, the start-up run stays at its first pause, with the splash on screen.
bool holdSplash = true;

// Short pauses: the logo still moves, the test does not wait long; none while holdSplash is set.
class ShortPause final : public StartupRun::Pause
{
public:
    QCoro::Task<> wait(std::chrono::milliseconds) override
    {
        while (holdSplash)
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    }
};
const QString deviceCode = QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90");
} // namespace

// Starts the real root against the fake service and walks from the splash to the first screen
// of a paired kiosk and of an unpaired installation.
class TestShellScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestShellScreens()
        : ScreenHarness({.pictures = QStringLiteral("shell"), .activate = false})
    {
    }

private:
    MainServiceFixture service;
    std::unique_ptr<FakeDeviceInfo> deviceInfo;
    std::unique_ptr<FakeWindowControl> windowControl;
    FakeConnectivityFactory connectivity{Connectivity::ethernet};
    ShortPause pause;

    // A visible item by that name in the window's visual tree (pages of the stack included).
    QQuickItem *findShown(const QString &name) const { return findDepthFirst(name, window->contentItem()); }

    // The screen the home shell shows now (the item its loader made), or null.
    QQuickItem *shownScreen() const
    {
        QQuickItem *loader = findShown(QStringLiteral("shellContent"));
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    }

    QString shownName() const
    {
        QQuickItem *item = shownScreen();
        return item ? item->objectName() : QString();
    }

    QString textOf(const char *name) const
    {
        QQuickItem *screen = shownScreen();
        QObject *item = screen ? screen->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
        return item ? item->property("text").toString() : QStringLiteral("<missing>");
    }

private slots:
    // One running program walked through screen by screen: the state is new for the walk (set
    // up here), and each step continues from the last.
    void initTestCase()
    {
        TestSupport::isolate();
        addPendingTexts(QStringLiteral("shell"));

        // The kitchen's screens are made here too: they play through the silent double.
        SoundPlayer::setFactory(SilentSound::factory());
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoDevices::install(*service);
        // The logins the demo roles sign in with, as the demo service has them.
        DemoMembers::install(*service);
        deviceInfo = std::make_unique<FakeDeviceInfo>(deviceCode);
        windowControl = std::make_unique<FakeWindowControl>();
        // The paired kiosk first.
        DemoDevices::addRole(*service, deviceCode, DemoDevices::kiosk);

        AppRoot::setConnectivityFactory(&connectivity);
        AppRoot::setStartupPause(&pause);

        AppRoot::install();
        AppRoot::applyStoredSettings();
        QVERIFY2(open(shellWindowQml, QStringLiteral("tst_shellScreens")), qPrintable(failure()));
        AppRoot::registerAfterFirstFrame(window);
    }

    void cleanupTestCase()
    {
        closeWindow();
        AppRoot::setConnectivityFactory(nullptr);
        AppRoot::setStartupPause(nullptr);
        SoundPlayer::setFactory({});
    }

    void pairedKioskReachesItsHome()
    {
        // The splash first, with its status line and version.
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), QStringLiteral("splashWidget"), 3000);
        QTRY_COMPARE(textOf("statusText"), Lang::get(QStringLiteral("please_wait")));
        QCOMPARE(textOf("versionText"), QStringLiteral("v" VURN_APP_VERSION));
        save(QStringLiteral("splash"));
        holdSplash = false;

        QTRY_COMPARE_WITH_TIMEOUT(shownName(), QStringLiteral("homeNew"), 5000);
        // The home signs in with the kiosk role's login; what it shows is settled once that ends.
        DeviceHub *hub = DeviceHub::instance();
        QTRY_VERIFY_WITH_TIMEOUT(hub->signInState() != DeviceHub::SignInState::signingIn
                                     && hub->signInState() != DeviceHub::SignInState::none,
                                 10000);
        QCOMPARE(hub->signInState(), DeviceHub::SignInState::signedIn);
        QCOMPARE(hub->branchMembers().size(), 1);
        QCOMPARE(DataProvider::instance()->member().id, DemoMembers::staff(int(DemoDevices::kiosk)).memberId);
        QTRY_COMPARE(shownName(), QStringLiteral("homeNew"));
        QCOMPARE(Utils::state().appMode(), AppMode::kiosk);
        QCOMPARE(Utils::state().branch().value<Branch>().id, DemoDevices::demoBranchId);
        QVERIFY(shownScreen()->findChild<QObject *>(QStringLiteral("eatHereButton")));
        QVERIFY(!findShown(QStringLiteral("connectionNote")));
        // A kiosk is light; it has tab bar items only when its role's member owns restaurants
        // (an owner has the owner's tabs in every mode).
        QVERIFY(!Theme::instance()->dark());
        QTRY_COMPARE(findShown(QStringLiteral("bottomBarPill")) != nullptr, DataProvider::instance()->member().hasMaster);
        // The installation registered itself after the first frame.
        QTRY_COMPARE(service->requestsTo(QStringLiteral("device")).size(), 1);
        save(QStringLiteral("kiosk-home"));
    }

    // The service stops: going home again (as after a sale) the kiosk keeps its role, shows that
    // it cannot reach the service, and signs in again by itself once the service is back.
    void stoppedServiceKeepsTheKioskHome()
    {
        DeviceHub *hub = DeviceHub::instance();
        QCOMPARE(hub->signInState(), DeviceHub::SignInState::signedIn);
        service.stopListening();
        AppRoot::instance()->goHome();
        QTRY_COMPARE_WITH_TIMEOUT(hub->signInState(), DeviceHub::SignInState::waitingForService, 10000);
        QCOMPARE(hub->branchMembers().size(), 1);
        QTRY_COMPARE(shownName(), QStringLiteral("homeNew"));
        QQuickItem *note = findShown(QStringLiteral("connectionNoteText"));
        QVERIFY(note);
        QCOMPARE(note->property("text").toString(), Lang::get(QStringLiteral("service_unreachable_signing_in")));
        QTRY_VERIFY(waitForFrame());
        save(QStringLiteral("kiosk-service-stopped"));
        // The note reads on its bar in both themes: the contrast of the text's colour with the
        // bar's, as drawn beside the text, is that of body text at least (4.5 to 1).
        const auto contrast = [this, note] {
            const auto luminance = [](const QColor &c) {
                const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
                return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
            };
            const QImage shot = window->grabWindow();
            const QPointF beside = note->mapToScene(QPointF(-8, note->height() / 2));
            const double bar = luminance(shot.pixelColor(beside.toPoint()));
            const double text = luminance(note->property("color").value<QColor>());
            return (std::max(bar, text) + 0.05) / (std::min(bar, text) + 0.05);
        };
        for (const bool dark : {false, true}) {
            Theme::instance()->setDark(dark);
            QTRY_VERIFY(waitForFrame());
            QTRY_VERIFY2(contrast() >= 4.5, qPrintable(QString::number(contrast())));
            save(dark ? QStringLiteral("kiosk-service-stopped-dark") : QStringLiteral("kiosk-service-stopped-light"));
        }
        Theme::instance()->setDark(false);

        const qsizetype memberCalls = service->requestsTo(QStringLiteral("member")).size();
        const qsizetype bannerCalls = service->requestsTo(QStringLiteral("banners")).size();
        QVERIFY(service.listenAgain());
        QTRY_COMPARE_WITH_TIMEOUT(hub->signInState(), DeviceHub::SignInState::signedIn, 15000);
        QVERIFY(service->requestsTo(QStringLiteral("member")).size() > memberCalls);
        QCOMPARE(hub->branchMembers().size(), 1);
        QCOMPARE(shownName(), QStringLiteral("homeNew"));
        QTRY_VERIFY(!findShown(QStringLiteral("connectionNote")));
        // The home goes on to load its banners once signed in.
        QTRY_VERIFY(service->requestsTo(QStringLiteral("banners")).size() > bannerCalls);
    }

    void unpairedInstallationShowsThePairingScreen()
    {
        service->collection(QStringLiteral("branchMembers")) = QJsonArray();
        QVERIFY(await(AppRoot::changeAppMode(AppMode::kiosk)));
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), QStringLiteral("qrScreen"), 5000);
        QCOMPARE(textOf("pairingTitle"), Lang::get(QStringLiteral("device_pairing")));
        // The stack holds one new home shell.
        QQuickItem *stack = findShown(QStringLiteral("rootStack"));
        QVERIFY(stack);
        QCOMPARE(stack->property("stack").value<QObject *>()->property("depth").toInt(), 1);
        // The picture once the opening has asked for the pairing code and it arrived.
        QObject *screen = shownScreen()->property("screen").value<QObject *>();
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->property("pairingCode").toString().isEmpty(), 5000);
        QTRY_VERIFY(!screen->property("busy").toBool());
        QVERIFY(waitForFrame());
        save(QStringLiteral("pairing"));

        // The refresh is in reach of a mouse: a click asks for the pairing code and the roles again.
        QQuickItem *refresh = findShown(QStringLiteral("pairingRefresh"));
        QVERIFY(refresh);
        const qsizetype codes = service->requestsTo(QStringLiteral("device")).size();
        const qsizetype roles = service->requestsTo(QStringLiteral("device/members")).size();
        QTest::mouseClick(window, Qt::LeftButton, {}, refresh->mapToScene(QPointF(refresh->width() / 2, refresh->height() / 2)).toPoint());
        QTRY_COMPARE(service->requestsTo(QStringLiteral("device")).size(), codes + 1);
        QTRY_COMPARE(service->requestsTo(QStringLiteral("device/members")).size(), roles + 1);
    }

    void userModeShowsTheTabBar()
    {
        // A user who owns no restaurant (the kiosk role's member is signed out).
        DataProvider::instance()->removeMember();
        QVERIFY(await(AppRoot::changeAppMode(AppMode::business)));
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), QStringLiteral("homeNew"), 5000);
        QCOMPARE(Utils::state().appMode(), AppMode::user);
        QTRY_VERIFY(findShown(QStringLiteral("bottomBarItem2")));
        QVERIFY(!findShown(QStringLiteral("bottomBarItem3")));
        save(QStringLiteral("user-tabs"));
    }

    // Every view and tab screen the shell can show is a route that its area resolves to a page
    // that loads with the arguments the shell hands it.
    void everyTabScreenHasItsPage()
    {
        QQuickItem *myApp = findShown(QStringLiteral("myApp"));
        QVERIFY(myApp);
        QQmlEngine *engine = qmlEngine(myApp);
        QVERIFY(engine);
        QList<HomeShell::Source> sources;
        for (const HomeShell::View view : {HomeShell::View::NoInternet, HomeShell::View::Splash, HomeShell::View::QrScreen})
            sources << HomeShell::sourceOf(view, HomeShell::Screen::None);
        for (bool owner : {false, true}) {
            for (int mode = 0; mode < enumCount<AppMode>(); ++mode) {
                for (bool pickup : {false, true}) {
                    for (const HomeShell::Screen screen : HomeShell::mainWidgets(owner, AppMode(mode), pickup).screens)
                        sources << HomeShell::sourceOf(HomeShell::View::Tabs, screen);
                }
            }
        }
        for (const HomeShell::Source &source : std::as_const(sources)) {
            const QUrl url = ShellScreens::pageOf(source.route);
            QVERIFY2(url.isValid() && !url.isEmpty(), qPrintable(source.route));
            QQmlComponent component(engine, url);
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
            std::unique_ptr<QObject> page(component.createWithInitialProperties(source.arguments));
            QVERIFY2(page, qPrintable(component.errorString()));
            QVERIFY(!page->objectName().isEmpty());
        }
        // The shell shows the page of its own route.
        auto *shell = myApp->property("shell").value<HomeShell *>();
        QVERIFY(shell);
        QCOMPARE(shell->page(), ShellScreens::pageOf(HomeShell::sourceOf(shell->view(), shell->currentScreen()).route));
    }

    // The routes that one area opens and another resolves find their pages through the shell,
    // and the pages compile.
    void routesOpenedElsewhereFindTheirPages_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("file");
        QTest::newRow("products") << Routes::products << QStringLiteral("Products.qml");
        QTest::newRow("product order") << RestaurantScreens::menuSortSettingsRoute << QStringLiteral("MenuSortSettings.qml");
        QTest::newRow("menu settings") << SharedRoutes::menuSettings << QStringLiteral("MenuSettings.qml");
        QTest::newRow("loyalty menu") << SharedRoutes::loyaltyMenu << QStringLiteral("LoyaltyWidget.qml");
        QTest::newRow("salaries") << SharedRoutes::salaries << QStringLiteral("EmployeesSalary.qml");
        QTest::newRow("ordering menu") << RestaurantScreens::menuWidgetRoute << QStringLiteral("MenuWidget.qml");
        QTest::newRow("kitchen orders") << ManagerScreens::Route::allChefOrders << QStringLiteral("AllChefOrders.qml");
    }

    void routesOpenedElsewhereFindTheirPages()
    {
        QFETCH(QString, route);
        QFETCH(QString, file);
        const QUrl page = ShellScreens::pageOf(route);
        QCOMPARE(page.fileName(), file);
        QQmlEngine *engine = qmlEngine(window);
        QVERIFY(engine);
        const QString errors = RoutePages::compileErrors(*engine, page);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
    }

    // The root lets the restaurant screen find the pages of the areas above it.
    void restaurantPagesAreFound()
    {
        using P = RestaurantRoads::Page;
        for (const P page : {P::products, P::loyalty, P::salary, P::menuSettings, P::branchEditor}) {
            const QUrl url = RestaurantRoads::instance().page(page);
            QVERIFY2(!url.isEmpty(), qPrintable(RestaurantRoads::route(page)));
            QCOMPARE(url, ShellScreens::pageOf(RestaurantRoads::route(page)));
        }
    }

    void ownerOpensTheChooserAndTheForm()
    {
        Member owner;
        owner.id = QStringLiteral("owner");
        owner.hasMaster = true;
        DataProvider::instance()->setMember(owner);
        QTRY_VERIFY(findShown(QStringLiteral("bottomBarItem4")));

        // The member's restaurants load, then their sheet opens over the window.
        auto chooser = RestaurantScreens::showRestaurantsModel();
        QVERIFY(waitOpened(QStringLiteral("restaurantsSheet")));
        QTRY_COMPARE(OverlayBridge::instance()->openIds().size(), 1);
        save(QStringLiteral("restaurants-sheet"));
        OverlayBridge::instance()->close(OverlayBridge::instance()->openIds().first());
        QVERIFY(await(std::move(chooser), 3000));

        // The create-restaurant form is pushed over the shell.
        AppRoot::routeRestaurantCreate();
        QQuickItem *stack = findShown(QStringLiteral("rootStack"));
        QVERIFY(stack);
        QObject *view = stack->property("stack").value<QObject *>();
        QTRY_COMPARE(view->property("depth").toInt(), 2);
        QTRY_VERIFY(findShown(QStringLiteral("restaurantCreate")));
        QCOMPARE(view->property("currentItem").value<QObject *>()->property("first"), QVariant(true));
        save(QStringLiteral("restaurant-create"));
    }

    // A page the program pushes over an open dialog covers it, and going home closes it.
    void pushedPageCoversTheOpenDialog()
    {
        QQuickItem *root = findShown(QStringLiteral("rootStack"));
        QVERIFY(root);
        QObject *view = root->property("stack").value<QObject *>();
        QVERIFY(view);
        const int depth = view->property("depth").toInt();
        const int id = OverlayBridge::instance()->open(QStringLiteral("info"), {{QStringLiteral("title"), QStringLiteral("…")}}, false);
        QTRY_VERIFY(findShown(QStringLiteral("infoButton")));
        // The dialog belongs to the page on top once its opening has run.
        QVERIFY(waitForFrame());
        Navigator::instance().open(Routes::login, {{QStringLiteral("showBackButton"), true}}, Navigator::Transition::immediate);
        QTRY_COMPARE(view->property("depth").toInt(), depth + 1);
        QTRY_VERIFY(findShown(QStringLiteral("login")));
        QVERIFY(OverlayBridge::instance()->isOpen(id));
        QVERIFY(!findShown(QStringLiteral("infoButton")));
        save(QStringLiteral("covered-dialog"));

        AppRoot::instance()->goHome();
        QTRY_COMPARE(view->property("depth").toInt(), 1);
        QTRY_VERIFY(!OverlayBridge::instance()->isOpen(id));
    }
};

QTEST_MAIN(TestShellScreens)
#include "tst_shellScreens.moc"
