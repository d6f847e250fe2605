/*
 * Drives the kitchen screen in a real window against a fake main service and a fake hub server,
 * both owned by the test object. initTestCase seeds orders, roles and the signed-in chef before it
 * opens the window, and the test slots then click items found by object name and wait for the
 * screen to follow. The slots share one window and one set of orders and run in declaration order,
 * so each starts from what the one before it left. Application-wide state, such as the player
 * factory, the device calls and the theme, is put back once it is no longer needed.
 */
#include "kitchenDeviceCalls.h"
#include "appSettings.h"
#include "chefHub.h"
#include "dataProvider.h"
#include "demoKitchen.h"
#include "deviceHub.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "lang.h"
#include "member.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "soundPlayer.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The harness supplies the window text and the replace adds the second import to it.
// QByteArray::replace changes nothing when its pattern is absent, so the harness text has to hold
// that exact import line.
QByteArray windowQml()
{
    QByteArray qml = ScreenHarness::kitWindow(1000, 800, "    ChefWidget { anchors.fill: parent }\n");
    qml.replace("import Vurn.Ui\n", "import Vurn.Ui\nimport Vurn.Devices\n");
    return qml;
}

class SilentPlayer final : public SoundPlayer
{
public:
    // Finishes at once without touching the url, so awaiting code goes on and no audio device is
    // needed.
    QCoro::Task<QString> play(QUrl, bool) override { co_return QString(); }
};

// Both roles built here share one member, branch and device; only id, type and name differ.
// chefRole(2, 2, name) gives "role-2" with memberType 2.
QJsonObject chefRole(int n, int type, const QString &name)
{
    return {{"id", QStringLiteral("role-%1").arg(n)}, {"branchId", "B1"}, {"memberId", "member-1"},
            {"deviceId", "device-1"}, {"name", name}, {"memberType", type}, {"lang", "mn"},
            {"pin", "1234"}, {"hasPin", false}, {"isNotified", true}};
}
} // namespace

// The kitchen display on the fake service and hub server: the paid orders, an order pushed
// live, the whole order moved to ready, the ready list, light and dark.
// The device road without the role's own sign-in: the test signs its chef in itself.
class SignedInCalls final : public KitchenDeviceCalls
{
public:
    // Completes without changing the member or token, so those set in initTestCase stay in force.
    QCoro::Task<> signIn(BranchMember) override { co_return; }
};

class TestKitchenScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestKitchenScreen()
        : ScreenHarness({.pictures = s("kitchen")})
    {
    }

private:
    FakeMainService service;
    FakeHubServer hubs;
    SignedInCalls calls;

    // Counts upwards from chefTile_0 and stops at the first missing index, so tiles 0, 1 and 3
    // would count as 2.
    int tiles() const
    {
        int n = 0;
        while (find(QStringLiteral("chefTile_%1").arg(n)))
            ++n;
        return n;
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        addPendingTexts(s("kitchen"));
        SoundPlayer::setFactory([] { return std::make_unique<SilentPlayer>(); });
        // Installed as a pointer to a field of this object, hence the reset to nullptr in
        // cleanupTestCase.
        KitchenDeviceCalls::install(&calls);
        QVERIFY(TestSupport::serve(service));
        QVERIFY(hubs.start());
        AppSettings::instance().hubUrl = hubs.baseUrl();
        DemoKitchen::install(service, &hubs);
        // No hub is passed for these four, so they are simply there when the screen first loads.
        // Three are paid and order 95 is already ready.
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(101, 2, s("5"), 1));
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(102, 3, s("12"), 4));
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(103, 1, QString(), 3));
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(95, 2, s("3"), 1, DemoKitchen::ready));
        service.script("POST", s("device/members"),
                       FakeReply::envelope(QJsonArray{chefRole(1, 0, s("Гал тогоо 1")), chefRole(2, 2, s("Киоск"))}));
        const auto roles = await(DeviceHub::instance()->reqMembers());
        QVERIFY(roles && roles->status);
        Utils::state().setAppMode(AppMode::chef);
        // The id matches memberId in the scripted roles, and the hub's Join is later checked
        // against it.
        Member chef;
        chef.id = s("member-1");
        DataProvider::instance()->setMember(chef);
        Utils::state().setUserToken(s("token-1"));
        // Opened last, so the screen finds its services, roles, mode and chef in place from the
        // start.
        QVERIFY2(open(windowQml(), s("tst_kitchen")), qPrintable(failure()));
    }

    void cleanupTestCase()
    {
        // The window goes first, while the player factory and device calls it may use are still
        // installed.
        closeWindow();
        SoundPlayer::setFactory({});
        KitchenDeviceCalls::install(nullptr);
    }

    void paidOrdersShowAndFollowTheHub()
    {
        QVERIFY(waitFor(s("chefTile_2"), 10000));
        QCOMPARE(tiles(), 3);
        // The hub connects asynchronously, so this polls instead of comparing once.
        QTRY_COMPARE(ChefHub::instance()->stateName(), s("Connected"));
        QTRY_COMPARE(textOf(s("appBarSubTitle")), s("Гал тогоо 1: холбогдсон"));
        QVERIFY(find(s("chefRoleSwitch")));
        // Index 1 is the second paid order, 102, which was seeded with place "12"; its label is
        // checked below.
        QQuickItem *tile = find(s("chefTile_1"));
        QVERIFY(tile);
        QCOMPARE(tile->height(), 272.0);
        QCOMPARE(tile->width(), (1000.0 - 32) / 3);
        // Searches inside this tile, since other tiles carry an item of the same name.
        QQuickItem *located = find(s("chefOrderLocated"), tile);
        QVERIFY(located);
        QCOMPARE(located->property("text").toString(), s("VIP ширээ: 12"));
        QVERIFY(ChefHub::instance()->connection()->state() == HubConnection::State::Connected);
        // The kitchen hub joined once, as the signed-in chef (the device hub joins on its own).
        QList<HubInvocation> joins;
        for (const HubInvocation &join : hubs.invocationsOf(s("Join")))
            if (join.hub == s("chefHub"))
                joins << join;
        QCOMPARE(joins.size(), 1);
        QCOMPARE(joins.first().arguments.first().toString(), s("member-1"));
        save(s("paid"));

        // A new paid order pushed by the service.
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(104, 2, s("Гэр 7"), 2), &hubs);
        QVERIFY(waitFor(s("chefTile_3"), 5000));
        QTRY_COMPARE(tiles(), 4);
        save(s("pushed"));
    }

    void aWholeOrderMovesToReady()
    {
        QQuickItem *tile = find(s("chefTile_3"));
        QVERIFY(tile);
        // The header's number line (the centre of the header holds the call-out button).
        QObject *card = tile->property("card").value<QObject *>();
        QVERIFY(card);
        QVERIFY(card->property("headerTappable").toBool());
        QQuickItem *header = find(s("chefOrderNumber"), tile);
        QVERIFY(header);
        click(header);
        QVERIFY(waitFor(s("yesButton")));
        save(s("ready-question"));
        // A new order arrives while the question is open: the cards already shown stay.
        QPointer<QQuickItem> asked(tile);
        // The QPointer turns null if the tile is destroyed, so the checks below fail if the push
        // rebuilds the list instead of adding tile 4.
        DemoKitchen::addOrder(service, DemoKitchen::orderRows(105, 1, s("7"), 1), &hubs);
        QVERIFY(waitFor(s("chefTile_4"), 5000));
        QVERIFY(asked);
        QCOMPARE(find(s("chefTile_3")), tile);
        QQuickItem *yes = find(s("yesButton"));
        QVERIFY(yes);
        click(yes);
        // The service moves it and pushes the paid list without it.
        QTRY_COMPARE(DemoKitchen::rowsIn(service, DemoKitchen::ready).size(), 4);
        // Order 105 had made five tiles, and 104 leaving makes four. The ready rows checked just
        // before are two from order 95 and two from 104.
        QTRY_COMPARE(tiles(), 4);
        QVERIFY(waitNoOverlay(5000));
        // value(0) yields an empty request when none was recorded, so the comparisons fail instead
        // of the test crashing.
        const RecordedRequest move = service.requestsTo(s("chef/menu/update/status")).value(0);
        QCOMPARE(move.json().toObject().value("memberSaleId").toString(), s("sale-K104"));
        QCOMPARE(move.json().toObject().value("orderStatus").toInt(), 6);

        // The ready list holds it.
        click(find(s("chefStatusButton")));
        QVERIFY(waitFor(s("chefStatus_ready")));
        save(s("status-dial"));
        click(find(s("chefStatus_ready")));
        QVERIFY(waitNoOverlay(5000));
        // Orders 95 and 104.
        QTRY_COMPARE(tiles(), 2);
        QTRY_COMPARE(textOf(s("appBarTitleText")), Lang::get(s("ready")));
        save(s("ready"));

        Theme::instance()->setDark(true);
        QVERIFY(waitForFrame());
        save(s("ready-dark"));
        // The theme is shared, so light is restored for the tests that follow.
        Theme::instance()->setDark(false);
    }

    // A tap on an entry's label chooses that state, as its round icon does: the chooser closes
    // and the state's orders are asked of the service.
    void aStateIsChosenByItsLabel_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status");
        // The screen still shows the ready list here, so taking completed first makes both rows a
        // real change of state.
        QTest::newRow("completed") << s("completed") << 7;
        QTest::newRow("ready") << s("ready") << 6;
    }

    void aStateIsChosenByItsLabel()
    {
        QFETCH(QString, key);
        QFETCH(int, status);
        // Counts the recorded order requests for this row's status. Earlier tests may have added
        // some, so the check below compares with the count taken before the click.
        const auto asked = [&] {
            qsizetype n = 0;
            for (const RecordedRequest &r : service.requestsTo(s("chef/orders")))
                n += r.queryValue(s("orderStatus")) == QString::number(status) ? 1 : 0;
            return n;
        };
        const qsizetype before = asked();
        QQuickItem *button = find(s("chefStatusButton"));
        QVERIFY(button);
        click(button);
        QQuickItem *label = waitFor(s("chefStatusLabel_") + key);
        QVERIFY(label);
        // Lets the opened chooser be drawn before its label is clicked.
        QVERIFY(waitForFrame());
        click(label);
        QTRY_VERIFY(!find(s("chefStatusVeil")));
        QTRY_COMPARE(asked(), before + 1);
        QTRY_COMPARE(textOf(s("appBarTitleText")), Lang::get(key));
        QVERIFY(waitNoOverlay(5000));
    }
};

QTEST_MAIN(TestKitchenScreen)
#include "tst_kitchenScreen.moc"
