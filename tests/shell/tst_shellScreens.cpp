#include "appRoot.h"
#include "branch.h"
#include "dataProvider.h"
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
#include "restaurantScreens.h"
#include "screenHarness.h"
#include "splashProvider.h"
#include "startupRun.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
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

// The program's window as app/Main.qml builds it.
const char *windowQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui
import Vurn.Shell

ApplicationWindow {
    width: 1024
    height: 768
    visible: true
    title: "Vurn"
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.secondary
    Material.background: Theme.screenBackground
    Material.foreground: Theme.outline

    RootStack {
        id: rootStack
        objectName: "rootStack"
        anchors.fill: parent
    }
    OverlayHost {
        stack: rootStack.stack
    }
}
)";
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

        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoDevices::install(*service);
        deviceInfo = std::make_unique<FakeDeviceInfo>(deviceCode);
        windowControl = std::make_unique<FakeWindowControl>();
        // The paired kiosk first.
        DemoDevices::addRole(*service, deviceCode, DemoDevices::kiosk);

        AppRoot::setConnectivityFactory(&connectivity);
        AppRoot::setStartupPause(&pause);

        AppRoot::install();
        AppRoot::applyStoredSettings();
        QVERIFY2(open(windowQml, QStringLiteral("tst_shellScreens")), qPrintable(failure()));
        AppRoot::registerAfterFirstFrame(window);
    }

    void cleanupTestCase()
    {
        closeWindow();
        AppRoot::setConnectivityFactory(nullptr);
        AppRoot::setStartupPause(nullptr);
    }

    void pairedKioskReachesItsHome()
    {
        // The splash first, with its status line and version.
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), QStringLiteral("splashWidget"), 3000);
        QTRY_COMPARE(textOf("statusText"), Lang::get(QStringLiteral("please_wait")));
        QCOMPARE(textOf("versionText"), QStringLiteral("v1.3.20"));
        save(QStringLiteral("splash"));
        holdSplash = false;

        QTRY_COMPARE_WITH_TIMEOUT(shownName(), QStringLiteral("homeNew"), 5000);
        QCOMPARE(Utils::state().appMode(), AppMode::kiosk);
        QCOMPARE(Utils::state().branch().value<Branch>().id, DemoDevices::demoBranchId);
        QVERIFY(shownScreen()->findChild<QObject *>(QStringLiteral("eatHereButton")));
        // A kiosk is light and has no tab bar items.
        QVERIFY(!Theme::instance()->dark());
        QVERIFY(!findShown(QStringLiteral("bottomBarPill")));
        // The installation registered itself after the first frame.
        QTRY_COMPARE(service->requestsTo(QStringLiteral("device")).size(), 1);
        save(QStringLiteral("kiosk-home"));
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
        save(QStringLiteral("pairing"));
    }

    void userModeShowsTheTabBar()
    {
        QVERIFY(await(AppRoot::changeAppMode(AppMode::business)));
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), QStringLiteral("homeNew"), 5000);
        QCOMPARE(Utils::state().appMode(), AppMode::user);
        QTRY_VERIFY(findShown(QStringLiteral("bottomBarItem2")));
        QVERIFY(!findShown(QStringLiteral("bottomBarItem3")));
        save(QStringLiteral("user-tabs"));
    }

    void everyTabScreenHasItsPage()
    {
        QQuickItem *myApp = findShown(QStringLiteral("myApp"));
        QVERIFY(myApp);
        for (bool owner : {false, true}) {
            for (int mode = 0; mode < enumCount<AppMode>(); ++mode) {
                for (bool pickup : {false, true}) {
                    const auto tabs = HomeShell::mainWidgets(owner, AppMode(mode), pickup);
                    for (const HomeShell::Screen screen : tabs.screens) {
                        QVariant made;
                        QVERIFY(QMetaObject::invokeMethod(myApp, "screenComponent", Q_RETURN_ARG(QVariant, made),
                                                          Q_ARG(QVariant, QVariant::fromValue(int(screen)))));
                        auto *component = made.value<QQmlComponent *>();
                        const QByteArray name = QMetaEnum::fromType<HomeShell::Screen>().valueToKey(int(screen));
                        QVERIFY2(component, name.constData());
                        std::unique_ptr<QObject> page(component->create());
                        QVERIFY2(page, qPrintable(component->errorString()));
                        QVERIFY(!page->objectName().isEmpty());
                    }
                }
            }
        }
    }

    void ownerOpensTheChooserAndTheForm()
    {
        Member owner;
        owner.id = QStringLiteral("owner");
        owner.hasMaster = true;
        DataProvider::instance()->setMember(owner);
        QTRY_VERIFY(findShown(QStringLiteral("bottomBarItem4")));

        // The restaurant chooser opens as a sheet over the window.
        auto chooser = RestaurantScreens::showRestaurantsModel();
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
