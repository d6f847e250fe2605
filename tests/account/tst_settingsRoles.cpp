#include "demoDevices.h"
#include "deviceHub.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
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

// The settings tab on a device with branch roles: the role row shows (QML reads the hub's roles
// as a list model), and goes when the roles go.
class TestSettingsRoles : public QObject
{
    Q_OBJECT

private:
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
        TestSupport::useBaseUrl(service->baseUrl());
        DemoDevices::install(*service, {DemoDevices::kiosk, DemoDevices::chef});
        info = std::make_unique<FakeDeviceInfo>();
    }

    void cleanupTestCase()
    {
        Utils::state().setAppMode(AppMode::user);
        info.reset();
        service.reset();
    }

    void roleRowFollowsTheHubsRoles()
    {
        DeviceHub *hub = DeviceHub::instance();
        const auto registered = await(hub->registerDevice());
        QVERIFY(registered && registered->status);
        const auto members = await(hub->reqMembers());
        QVERIFY(members && members->status);
        QCOMPARE(hub->branchMembers().size(), 2);

        QQmlApplicationEngine engine;
        engine.addImportPath(s("qrc:/"));
        engine.loadData(QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\nimport Vurn.Account\n"
                                          "ApplicationWindow {\n  width: 420; height: 640; visible: true\n"
                                          "  Settings { objectName: \"page\"; anchors.fill: parent }\n}\n"),
                        QUrl(s("qrc:/test/SettingsRolesWindow.qml")));
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *page = window->findChild<QQuickItem *>(s("page"));
        QVERIFY(page);
        auto *roleRow = page->findChild<QQuickItem *>(s("roleRow"));
        QVERIFY(roleRow);
        QTRY_VERIFY(roleRow->isVisible());
        QCOMPARE(roleRow->property("title").toString(), Lang::get(s("switch_system_mode")));

        // The language row opens the language sheet by its kind.
        auto *languageRow = page->findChild<QQuickItem *>(s("languageRow"));
        QVERIFY(languageRow);
        QSignalSpy opened(OverlayBridge::instance(), &OverlayBridge::openRequested);
        QVERIFY(QMetaObject::invokeMethod(languageRow, "tapped"));
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened.first().at(1).toString(), OverlayBridge::kindName(OverlayBridge::Kind::LanguageSheet));
        OverlayBridge::instance()->close(opened.first().at(0).toInt());

        // The service takes the roles away: the row goes.
        service->collection(s("branchMembers")) = QJsonArray();
        QVERIFY(await(hub->reqMembers()));
        QCOMPARE(hub->branchMembers().size(), 0);
        QTRY_VERIFY(!roleRow->isVisible());
    }
};

QTEST_MAIN(TestSettingsRoles)
#include "tst_settingsRoles.moc"
