#include "branch.h"
#include "dataProvider.h"
#include "demoMenu.h"
#include "homeFakes.h"
#include "idleTicker.h"
#include "keypads.h"
#include "menuFakes.h"
#include "menuWidgetModel.h"
#include "recordingNavigator.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QSignalSpy>
#include <QtTest>

// The kiosk's idle timeout on the menu screen, on a manual one-second tick source: when the
// question comes, when the order is cleared, what an answer and the cart sheet leave, and which
// flows pause the ticks.
class TestMenuIdle : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;
    std::unique_ptr<FakeMenuDevice> device;
    std::unique_ptr<FakeOverlayHost> host;
    std::unique_ptr<ManualTicker> ticker;
    std::unique_ptr<MenuWidgetModel> model;
    std::unique_ptr<QSignalSpy> closes;

    static DataProvider *provider() { return DataProvider::instance(); }
    IdleTicker *idle() const { return model->idle(); }
    int questions() const { return host->count(OverlayBridge::Kind::YesNo); }
    bool questionOpen() const { return host->openCount(OverlayBridge::Kind::YesNo) > 0; }

    void fire(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            ticker->fire();
    }

    // A kiosk menu on a branch that takes pickup orders or not, opened and loaded.
    void openKiosk(bool pickupBranch)
    {
        Branch branch;
        branch.id = QStringLiteral("B1");
        branch.isPickup = pickupBranch;
        Utils::state().setBranch(QVariant::fromValue(branch));
        Utils::state().setAppMode(AppMode::kiosk);
        model = std::make_unique<MenuWidgetModel>();
        ticker = std::make_unique<ManualTicker>();
        model->setTickSource(ticker.get());
        closes = std::make_unique<QSignalSpy>(model.get(), &MenuWidgetModel::closeRequested);
        model->setKiosk(true);
        model->open();
        QTRY_VERIFY(idle()->started());
        QTRY_VERIFY(!provider()->menu().products.isEmpty());
        QTRY_VERIFY(!model->busy());
        QVERIFY(ticker->isActive());
        QCOMPARE(ticker->interval, 1000);
    }

    void addOne()
    {
        provider()->addMemberSaleItem(provider()->menu().products.first());
        QVERIFY(provider()->menu().totalQty() > 0);
        QCOMPARE(idle()->countdown(), IdleTicker::periodMs);
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
        DemoMenu::install(*service);
        provider()->initSale();
        device = std::make_unique<FakeMenuDevice>();
        device->role.branchId = QStringLiteral("B1");
        device->role.deviceId = QStringLiteral("D1");
        device->role.isKiosk = true;
        host = std::make_unique<FakeOverlayHost>();
    }

    void cleanup()
    {
        model.reset();
        closes.reset();
        ticker.reset();
        host.reset();
        device.reset();
    }

    // Without touches: the question on the 31st tick after the last reset, the clear on the sixth
    // tick after it; the new empty order gives the whole period again.
    void unansweredQuestionClearsTheOrder()
    {
        openKiosk(false);
        addOne();
        fire(30);
        QCOMPARE(idle()->countdown(), 0);
        QCOMPARE(questions(), 0);
        fire(1);
        QCOMPARE(questions(), 1);
        QVERIFY(idle()->asking());
        QCOMPARE(idle()->countdown(), 0);
        fire(5);
        QVERIFY(questionOpen());
        QCOMPARE(idle()->countdown(), -5000);
        QVERIFY(provider()->menu().totalQty() > 0);
        fire(1);
        QTRY_VERIFY(!questionOpen());
        QTRY_COMPARE(provider()->menu().totalQty(), 0);
        QVERIFY(!idle()->asking());
        QCOMPARE(idle()->countdown(), IdleTicker::periodMs);
        QCOMPARE(questions(), 1);
        // A kiosk without pickup stays on its menu.
        QCOMPARE(closes->size(), 0);
        // A touch while the question is open puts the clear off.
    }

    void touchPutsTheQuestionOff()
    {
        openKiosk(false);
        addOne();
        fire(20);
        model->touch();
        fire(30);
        QCOMPARE(questions(), 0);
        fire(1);
        QCOMPARE(questions(), 1);
        fire(3);
        model->touch();
        fire(6);
        QVERIFY(questionOpen());
        QVERIFY(provider()->menu().totalQty() > 0);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<int>("countdown");
        QTest::newRow("no") << QStringLiteral("no") << false << 9000;
        QTest::newRow("beside the dialog") << QString() << false << 9000;
        QTest::newRow("yes") << QStringLiteral("yes") << true << IdleTicker::periodMs;
    }

    // After an answer the countdown is ten seconds less the asking tick's own second; "yes"
    // clears the order, whose redraw gives the whole period.
    void answers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, cleared);
        QFETCH(int, countdown);
        openKiosk(false);
        addOne();
        fire(31);
        QCOMPARE(questions(), 1);
        fire(2);
        QVERIFY(host->answerLast(OverlayBridge::Kind::YesNo, answer));
        QTRY_VERIFY(!idle()->asking());
        QCOMPARE(provider()->menu().totalQty() == 0, cleared);
        QCOMPARE(idle()->countdown(), countdown);
        QCOMPARE(closes->size(), 0);
        if (!cleared) {
            // The question returns about ten seconds later while the cart holds items.
            fire(9);
            QCOMPARE(questions(), 1);
            fire(1);
            QCOMPARE(questions(), 2);
        } else {
            fire(200);
            QCOMPARE(questions(), 1);
        }
    }

    // A pickup kiosk asks with an empty cart and leaves the menu on "yes" or on the clear.
    void pickupKioskLeaves_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("yes") << true;
        QTest::newRow("no answer") << false;
    }

    void pickupKioskLeaves()
    {
        QFETCH(bool, answered);
        openKiosk(true);
        QCOMPARE(provider()->menu().totalQty(), 0);
        fire(31);
        QCOMPARE(questions(), 1);
        if (answered)
            QVERIFY(host->answerLast(OverlayBridge::Kind::YesNo, QStringLiteral("yes")));
        else
            fire(6);
        QTRY_COMPARE(closes->size(), 1);
        QCOMPARE(closes->first().first().toString(), QString());
        QVERIFY(idle()->paused());
        QVERIFY(!questionOpen());
    }

    // A kiosk whose branch takes no pickup orders never asks about an empty cart.
    void emptyCartWithoutPickupNeverAsks()
    {
        openKiosk(false);
        fire(120);
        QCOMPARE(questions(), 0);
        QCOMPARE(idle()->countdown(), IdleTicker::periodMs - 120 * 1000);
    }

    // Closing the cart sheet gives the whole period again, not one second.
    void cartSheetGivesTheWholePeriod()
    {
        openKiosk(false);
        addOne();
        fire(25);
        model->pay();
        QTRY_VERIFY(!idle()->paused());
        QCOMPARE(idle()->countdown(), IdleTicker::periodMs);
        QVERIFY(!idle()->asking());
        fire(30);
        QCOMPARE(questions(), 0);
        fire(1);
        QCOMPARE(questions(), 1);
    }

    void pauses_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<bool>("pausedAfter");
        QTest::newRow("language sheet") << QStringLiteral("language") << false;
        QTest::newRow("table-service board") << QStringLiteral("vip") << false;
        QTest::newRow("settings behind the PIN") << QStringLiteral("settings") << true;
        QTest::newRow("back from the settings") << QStringLiteral("settingsBack") << false;
        QTest::newRow("settings, a wrong PIN") << QStringLiteral("settingsWrongPin") << false;
        QTest::newRow("roles sheet") << QStringLiteral("roles") << true;
    }

    // The flows of the app bar pause the ticks while they are open; some resume after them.
    void pauses()
    {
        QFETCH(QString, flow);
        QFETCH(bool, pausedAfter);
        RecordingNavigator navigator;
        openKiosk(false);
        addOne();
        if (flow == QLatin1String("language"))
            model->openLanguage();
        else if (flow == QLatin1String("vip"))
            model->openVip();
        else if (flow.startsWith(QLatin1String("settings")))
            model->openSettings();
        else
            model->openModeSwitch();
        QVERIFY(idle()->paused());
        const int before = idle()->countdown();
        fire(40);
        QCOMPARE(idle()->countdown(), before);
        QCOMPARE(questions(), 0);

        if (flow == QLatin1String("language")) {
            QVERIFY(host->answerLast(OverlayBridge::Kind::LanguageSheet, QString()));
        } else if (flow == QLatin1String("vip")) {
            QCOMPARE(navigator.opened.size(), 1);
            QCOMPARE(navigator.opened.first().route, Routes::managerVipSales);
            QCOMPARE(navigator.opened.first().arguments.value(QStringLiteral("branchId")).toString(), QStringLiteral("B1"));
            model->shownAgain();
            // A new empty order follows the board.
            QCOMPARE(provider()->menu().totalQty(), 0);
        } else if (flow == QLatin1String("settings")) {
            QVERIFY(host->answerLast(OverlayBridge::Kind::Pin, Keypads::pinMatchedAnswer));
            QTRY_COMPARE(navigator.opened.size(), 1);
            QCOMPARE(navigator.opened.first().route, Routes::settings);
            QCOMPARE(navigator.opened.first().arguments.value(QStringLiteral("branchId")).toString(), QStringLiteral("B1"));
        } else if (flow == QLatin1String("settingsBack")) {
            QVERIFY(host->answerLast(OverlayBridge::Kind::Pin, Keypads::pinMatchedAnswer));
            QTRY_COMPARE(navigator.opened.size(), 1);
            // The page's back button shows the menu again: the ticks go on, the order stays.
            model->shownAgain();
            QVERIFY(provider()->menu().totalQty() > 0);
        } else if (flow == QLatin1String("settingsWrongPin")) {
            QVERIFY(host->answerLast(OverlayBridge::Kind::Pin, QStringLiteral("false")));
            QTRY_VERIFY(!idle()->paused());
            QCOMPARE(navigator.opened.size(), 0);
        } else {
            QTRY_COMPARE(device->roleSheets, 1);
        }
        QTRY_COMPARE(idle()->paused(), pausedAfter);
        fire(1);
        QCOMPARE(idle()->countdown() < IdleTicker::periodMs, !pausedAfter);
    }

    // Outside kiosk mode nothing ticks.
    void otherModesDoNotTick()
    {
        Utils::state().setAppMode(AppMode::user);
        MenuWidgetModel other;
        ManualTicker manual;
        other.setTickSource(&manual);
        other.setBranchId(QStringLiteral("B1"));
        other.open();
        QTRY_VERIFY(!provider()->menu().products.isEmpty());
        QVERIFY(!other.idle()->started());
        QVERIFY(!manual.isActive());
    }
};

QTEST_GUILESS_MAIN(TestMenuIdle)
#include "tst_menuIdle.moc"
