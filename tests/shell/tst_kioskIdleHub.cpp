#include "appRoot.h"
#include "appSettings.h"
#include "branch.h"
#include "dataProvider.h"
#include "demoMembers.h"
#include "demoDevices.h"
#include "demoMenu.h"
#include "deviceHub.h"
#include "fakeHubServer.h"
#include "fakePlatform.h"
#include "idleTicker.h"
#include "menuWidgetModel.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

// The menu's own test doubles: the manual tick source and the recording overlay host.
#include "../ordering/homeFakes.h"
#include "../ordering/menuFakes.h"

#include <QtTest>
#include <memory>

using TestSupport::await;

namespace {
const QString deviceCode = QStringLiteral("77aa66bb55cc44dd33ee22ff11007766");
}

// A kiosk's menu on the program's own device seam (the device hub's roles) and a live device
// hub: the hub's connection news is no touch and no redraw, so an unsteady network does not
// keep the last customer's cart.
class TestKioskIdleHub : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    FakeHubServer hubs;
    std::unique_ptr<FakeDeviceInfo> deviceInfo;
    std::unique_ptr<FakeWindowControl> windowControl;

    static DataProvider *provider() { return DataProvider::instance(); }
    static DeviceHub *hub() { return DeviceHub::instance(); }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        DemoDevices::install(*service);
        DemoMembers::install(*service);
        QVERIFY(hubs.start());
        // Before the device hub is first made: it connects to this hub server.
        AppSettings::instance().hubUrl = hubs.baseUrl();
        deviceInfo = std::make_unique<FakeDeviceInfo>(deviceCode);
        windowControl = std::make_unique<FakeWindowControl>();
        AppRoot::install();
        DemoDevices::addRole(*service, deviceCode, DemoDevices::kiosk);
        QVERIFY(await(hub()->setDevice()));
        const auto roles = await(hub()->reqMembers());
        QVERIFY(roles && roles->status);
        QCOMPARE(hub()->branchMembers().size(), 1);
        QVERIFY(await(hub()->changeAppMode(AppMode::kiosk)));
        hub()->changeConnectionStatus(Connectivity::ethernet);
        Branch branch;
        branch.id = DemoDevices::demoBranchId;
        branch.isPickup = false;
        Utils::state().setBranch(QVariant::fromValue(branch));
        provider()->initSale();
    }

    void hubReconnectLeavesTheCountdown()
    {
        FakeOverlayHost host;
        MenuWidgetModel model;
        ManualTicker ticker;
        model.setTickSource(&ticker);
        model.setKiosk(true);
        model.open();
        IdleTicker *idle = model.idle();
        // Opened: signed in as the kiosk role, the device hub joined, the menu loaded.
        QTRY_VERIFY_WITH_TIMEOUT(idle->started(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!provider()->menu().products.isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.busy(), 10000);
        QCOMPARE(hub()->signInState(), DeviceHub::SignInState::signedIn);
        QTRY_COMPARE_WITH_TIMEOUT(hub()->state(), DeviceHub::State::Connected, 10000);
        QTRY_COMPARE(hubs.invocationsOf(DeviceHub::joinMethod).size(), 1);

        provider()->addMemberSaleItem(provider()->menu().products.first());
        QCOMPARE(idle->countdown(), IdleTicker::periodMs);
        for (int i = 0; i < 10; ++i)
            ticker.fire();
        QCOMPARE(idle->countdown(), IdleTicker::periodMs - 10000);

        // The network drops the hub's connection; the hub reconnects and joins again.
        const QString before = hub()->connectionId();
        hubs.dropAll(QStringLiteral("deviceHub"));
        QTRY_VERIFY_WITH_TIMEOUT(hub()->state() == DeviceHub::State::Connected && hub()->connectionId() != before, 15000);
        QTRY_COMPARE(hubs.invocationsOf(DeviceHub::joinMethod).size(), 2);
        QCOMPARE(idle->countdown(), IdleTicker::periodMs - 10000);

        // The question on the 31st tick after the last reset, the clear six ticks later.
        for (int i = 0; i < 20; ++i)
            ticker.fire();
        QCOMPARE(idle->countdown(), 0);
        QCOMPARE(host.count(OverlayBridge::Kind::YesNo), 0);
        ticker.fire();
        QCOMPARE(host.count(OverlayBridge::Kind::YesNo), 1);
        for (int i = 0; i < 5; ++i)
            ticker.fire();
        QVERIFY(provider()->menu().totalQty() > 0);
        ticker.fire();
        QTRY_COMPARE(provider()->menu().totalQty(), 0);
        QCOMPARE(host.openCount(OverlayBridge::Kind::YesNo), 0);
    }
};

QTEST_GUILESS_MAIN(TestKioskIdleHub)
#include "tst_kioskIdleHub.moc"
