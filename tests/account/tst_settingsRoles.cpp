/*
 * Loads the Settings page into a small QML window and works its mode switch and language row while
 * a fake main service supplies the device's roles. Each action is followed through OverlayBridge,
 * whose openRequested signal names what would open, so the test answers or closes overlays by
 * their ids. The single test runs in sequence: the count of opened overlays grows from step to
 * step, and its final value shows that the last switch opened none.
 */
#include "demoDevices.h"
#include "deviceHub.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "keypads.h"
#include "lang.h"
#include "overlayBridge.h"
#include "preferences.h"
#include "testSupport.h"
#include "utils.h"
#include "vurnPlugins.h"

#include <QJsonArray>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using TestSupport::await;

// The settings tab on a device with branch roles: the mode switch asks the role's PIN and offers
// the roles; once the roles are gone it switches straight to kiosk mode.
class TestSettingsRoles : public QObject
{
    Q_OBJECT

private:
    // One service lasts for the whole class, because the single test changes its data on the way.
    std::unique_ptr<FakeMainService> service;
    std::unique_ptr<FakeDeviceInfo> info;

    static QString s(const char *text) { return QString::fromUtf8(text); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        Preferences::useMemory();
        service = std::make_unique<FakeMainService>();
        QVERIFY(service->start());
        // The fake's address is known only after it has started, so the program is pointed at it
        // here.
        TestSupport::useBaseUrl(service->baseUrl());
        DemoDevices::install(*service, {DemoDevices::kiosk, DemoDevices::chef});
        info = std::make_unique<FakeDeviceInfo>();
    }

    void cleanupTestCase()
    {
        // The test ends in kiosk mode. User mode is put back in the shared state before the fakes
        // go.
        Utils::state().setAppMode(AppMode::user);
        info.reset();
        service.reset();
    }

    void modeSwitchFollowsTheHubsRoles()
    {
        DeviceHub *hub = DeviceHub::instance();
        // The hub needs its two roles before the page loads, as they decide which way the mode
        // switch goes.
        const auto registered = await(hub->registerDevice());
        QVERIFY(registered && registered->status);
        const auto members = await(hub->reqMembers());
        QVERIFY(members && members->status);
        QCOMPARE(hub->branchMembers().size(), 2);

        QQmlApplicationEngine engine;
        engine.addImportPath(s("qrc:/"));
        // The window is given as text; the URL passed with it serves as its base address and
        // appears in QML messages.
        engine.loadData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\nimport Vurn.Account\n"
                                          "ApplicationWindow {\n  width: 420; height: 640; visible: true\n"
                                          "  Settings { objectName: \"page\"; anchors.fill: parent }\n}\n"),
                        QUrl(s("qrc:/test/SettingsRolesWindow.qml")));
        // A QML error shows up as an empty list of root objects, so this comes before first() is
        // used.
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *page = window->findChild<QQuickItem *>(s("page"));
        QVERIFY(page);
        auto *modeSwitch = page->findChild<QQuickItem *>(s("modeSwitch"));
        QVERIFY(modeSwitch);
        QTRY_VERIFY(modeSwitch->isVisible());

        // The mode switch asks the role's PIN first, then offers the roles on the role sheet.
        QSignalSpy opened(OverlayBridge::instance(), &OverlayBridge::openRequested);
        // The signal is raised directly, without a mouse click. In the spied openRequested,
        // argument 0 is the overlay's id and argument 1 its kind or page.
        QVERIFY(QMetaObject::invokeMethod(modeSwitch, "clicked"));
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().at(1).toString(), OverlayBridge::kindName(OverlayBridge::Kind::Pin));
        OverlayBridge::instance()->answer(opened.first().at(0).toInt(), Keypads::pinMatchedAnswer);
        // The role sheet may open only after the matching PIN, so this second overlay also shows
        // that the answer was accepted.
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(opened.at(1).at(1).toString(), s("qrc:/Vurn/Devices/qml/DeviceMembersSheet.qml"));
        // The sheet is closed without picking a role, so the mode has not been switched yet.
        OverlayBridge::instance()->close(opened.at(1).at(0).toInt());

        // The language row opens the language sheet by its kind.
        auto *languageRow = page->findChild<QQuickItem *>(s("languageRow"));
        QVERIFY(languageRow);
        QVERIFY(QMetaObject::invokeMethod(languageRow, "tapped"));
        QTRY_COMPARE(opened.size(), 3);
        QCOMPARE(opened.at(2).at(1).toString(), OverlayBridge::kindName(OverlayBridge::Kind::LanguageSheet));
        OverlayBridge::instance()->close(opened.at(2).at(0).toInt());

        // The service takes the roles away: the mode switch goes straight to kiosk mode, no PIN.
        service->collection(s("branchMembers")) = QJsonArray();
        // The hub keeps its old list until it asks again; emptying the service's collection alone
        // would still lead to the PIN.
        QVERIFY(await(hub->reqMembers()));
        QCOMPARE(hub->branchMembers().size(), 0);
        QSignalSpy switched(hub, &DeviceHub::appModeSwitched);
        QVERIFY(QMetaObject::invokeMethod(modeSwitch, "clicked"));
        QTRY_COMPARE(switched.size(), 1);
        QCOMPARE(switched.first().at(0).value<AppMode>(), AppMode::kiosk);
        // Still three: PIN, role sheet and language sheet.
        QCOMPARE(opened.size(), 3);
    }
};

// The page needs a real window, so this test runs with a GUI application.
QTEST_MAIN(TestSettingsRoles)
#include "tst_settingsRoles.moc"
