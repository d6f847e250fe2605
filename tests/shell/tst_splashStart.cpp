#include "appRoot.h"
#include "demoDevices.h"
#include "deviceHub.h"
#include "fakeConnectivity.h"
#include "fakeLocalService.h"
#include "localService.h"
#include "localServiceProcess.h"
#include "paymentHub.h"
#include "receiptPrinting.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "homeShell.h"
#include "lang.h"
#include "preferences.h"
#include "screenHarness.h"
#include "splashProvider.h"
#include "startupRun.h"
#include "testSupport.h"
#include "theme.h"
#include "themeChanger.h"
#include "utils.h"

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>
#include <qcoro/qcorotimer.h>

#include "vurnPlugins.h"


namespace {
// While set, the start-up run stays at its first pause, with the splash on screen.
bool holdSplash = true;

// Holds the start-up run at its pauses while holdSplash is set.
class HeldPause final : public StartupRun::Pause
{
public:
    QCoro::Task<> wait(std::chrono::milliseconds) override
    {
        while (holdSplash)
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    }
};

// The program's window as app/Main.qml builds it, noting the theme and the splash logo's place
// of the first frame that shows the splash (afterAnimating comes on the GUI thread just before
// the frame takes the scene).
const char *windowQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vurn.Ui
import Vurn.Shell

ApplicationWindow {
    id: window
    objectName: "splashStartWindow"
    width: 1024
    height: 768
    visible: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.background: Theme.screenBackground

    property bool firstFrameDark: false
    property bool sawFrame: false
    property bool sawLogo: false
    property real firstLogoX: -1
    property real firstLogoY: -1
    property real firstLogoSize: -1
    property bool firstLogoDark: false

    function findItem(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findItem(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    onAfterAnimating: {
        if (!window.sawFrame) {
            window.sawFrame = true
            window.firstFrameDark = Theme.dark
        }
        if (window.sawLogo)
            return
        const logo = findItem(window.contentItem, "splashLogo")
        if (logo && logo.visible) {
            window.sawLogo = true
            window.firstLogoX = logo.x
            window.firstLogoY = logo.y
            window.firstLogoSize = logo.width
            window.firstLogoDark = Theme.dark
        }
    }

    RootStack {
        id: rootStack
        anchors.fill: parent
    }
    OverlayHost {
        stack: rootStack.stack
    }
}
)";

void storeModeAndTheme(AppMode mode, bool dark)
{
    Preferences::instance().setInt(DeviceHub::appModeKey, enumIndex(mode));
    Preferences::instance().setBool(ThemeChanger::isDarkKey, dark);
}
} // namespace

// The splash is drawn in the theme of the stored mode from its first frame, with the logo
// already where the settled splash keeps it.
class TestSplashStart : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestSplashStart()
        : ScreenHarness({.pictures = QStringLiteral("splash-start"), .activate = false})
    {
    }

private:
    std::unique_ptr<FakeMainService> service;
    std::unique_ptr<FakeDeviceInfo> deviceInfo;
    std::unique_ptr<FakeWindowControl> windowControl;
    FakeConnectivityFactory connectivity{Connectivity::ethernet};
    HeldPause pause;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        service = std::make_unique<FakeMainService>();
        QVERIFY(service->start());
        TestSupport::useBaseUrl(service->baseUrl());
        DemoDevices::install(*service);
        deviceInfo = std::make_unique<FakeDeviceInfo>(QStringLiteral("0123456789abcdef0123456789abcdef"));
        windowControl = std::make_unique<FakeWindowControl>();
        AppRoot::setConnectivityFactory(&connectivity);
        AppRoot::setStartupPause(&pause);
        AppRoot::install();
    }

    void cleanupTestCase()
    {
        closeWindow();
        AppRoot::setConnectivityFactory(nullptr);
        AppRoot::setStartupPause(nullptr);
    }

    // What main() does before the engine loads.
    void storedModeSetsTheThemeBeforeTheEngine_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<bool>("chosenDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("manager, dark chosen") << AppMode::manager << true << true;
        QTest::newRow("chef, dark chosen") << AppMode::chef << true << true;
        QTest::newRow("user, dark chosen") << AppMode::user << true << true;
        QTest::newRow("kiosk, dark chosen: light") << AppMode::kiosk << true << false;
        QTest::newRow("manager, light chosen") << AppMode::manager << false << false;
    }

    void storedModeSetsTheThemeBeforeTheEngine()
    {
        QFETCH(AppMode, mode);
        QFETCH(bool, chosenDark);
        QFETCH(bool, dark);
        // The process starts in the other theme and the other mode.
        // (A kiosk is light whatever was chosen; a manager who chose dark is dark.)
        storeModeAndTheme(dark ? AppMode::kiosk : AppMode::manager, true);
        AppRoot::applyStoredSettings();
        QCOMPARE(Theme::instance()->dark(), !dark);

        storeModeAndTheme(mode, chosenDark);
        AppRoot::applyStoredSettings();
        QCOMPARE(DeviceHub::instance()->appMode(), mode);
        QCOMPARE(Theme::instance()->dark(), dark);
    }

    // The root sends the payment hub's receipts to the local service program and records them
    // once the program confirmed them.
    void rootPrintsThePaymentHubsReceipts()
    {
        FakeLocalService local;
        QVERIFY(local.start());
        local.useInSettings();
        LocalServiceProcess process; // no program: a restart is only counted
        process.setGraceMs(0);
        LocalService::setProcess(&process);
        PaymentHub *hub = PaymentHub::instance();
        QVERIFY(hub);
        QVERIFY(AppRoot::instance()->findChild<ReceiptPrinting *>());
        MemberSale order;
        order.id = QStringLiteral("root-sale");
        order.no = 7;
        order.tableNo.reset();
        emit hub->printReceipt(order);
        QTRY_VERIFY(PrintedReceipts::contains(QStringLiteral("root-sale")));
        LocalService::setProcess(nullptr);
        const QList<RecordedRequest> prints = local.requestsFor(FakeLocalService::print);
        QCOMPARE(prints.size(), 1);
        QCOMPARE(prints.first().header("Print"),
                 DeviceHub::instance()->currentDeviceMember().kiosk.printerName.toUtf8());
        QCOMPARE(prints.first().json().toObject().value("Number").toString(), QStringLiteral("7"));
        const auto &logs = hub->printLogs();
        const bool printed = std::any_of(logs.cbegin(), logs.cend(), [](const MemberSalePrintLog &log) {
            return log.id == QLatin1String("root-sale") && log.printed;
        });
        QVERIFY(printed);
    }

    void firstFrameIsTheSettledSplash()
    {
        // A manager installation that chose the dark theme, after a run in kiosk mode.
        storeModeAndTheme(AppMode::kiosk, true);
        AppRoot::applyStoredSettings();
        QVERIFY(!Theme::instance()->dark());
        storeModeAndTheme(AppMode::manager, true);
        AppRoot::applyStoredSettings();
        QVERIFY(Theme::instance()->dark());

        QVERIFY2(open(windowQml, QStringLiteral("tst_splashStart")), qPrintable(failure()));
        QVERIFY(window->property("sawFrame").toBool());
        QVERIFY(window->property("firstFrameDark").toBool());
        QTRY_VERIFY(window->property("sawLogo").toBool());
        QVERIFY(window->property("firstLogoDark").toBool());
        const double firstX = window->property("firstLogoX").toDouble();
        const double firstY = window->property("firstLogoY").toDouble();
        const double firstSize = window->property("firstLogoSize").toDouble();
        QVERIFY(firstSize > 0);

        // The settled splash: the run has settled the mode and waits at its pause.
        QTRY_COMPARE_WITH_TIMEOUT(textOf(QStringLiteral("statusText")), Lang::get(QStringLiteral("please_wait")), 5000);
        QQuickItem *logo = find(QStringLiteral("splashLogo"));
        QVERIFY(logo);
        SplashProvider *splash = SplashProvider::instance();
        QTRY_COMPARE(logo->x(), splash->logoLeft());
        QTRY_COMPARE(logo->y(), splash->logoTop());
        QTRY_COMPARE(logo->width(), splash->logoSize());
        QCOMPARE(logo->x(), firstX);
        QCOMPARE(logo->y(), firstY);
        QCOMPARE(logo->width(), firstSize);
        QVERIFY(Theme::instance()->dark());
        save(QStringLiteral("settled"));
        holdSplash = false;
    }
};

QTEST_MAIN(TestSplashStart)
#include "tst_splashStart.moc"
