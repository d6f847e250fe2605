/*
 * Checks the kitchen display's models, the order card's rules and the tile layout without a
 * window, using a fake main service, a fake hub server and stubbed device calls. Before each test
 * the shared state, the recorded sounds and the stub are reset, both servers start anew and an
 * empty role list is loaded, so a test adds just the orders and roles it needs. Orders reach a
 * model by a refresh or by a push through the hub. The actions are coroutines: a test awaits them
 * to the end, or holds them half-way with a gate, an open question or an overlay dialog and checks
 * what has not happened yet.
 */
#include "appSettings.h"
#include "chefHub.h"
#include "chefOrderCard.h"
#include "chefOrderCss.h"
#include "chefTileModel.h"
#include "chefWidget.h"
#include "fixedClock.h"
#include "dataProvider.h"
#include "demoKitchen.h"
#include "deviceHub.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "keypads.h"
#include "kitchenDeviceCalls.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "member.h"
#include "overlayBridge.h"
#include "serviceFixture.h"
#include "soundPlayer.h"
#include "testSupport.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <qcoro/qcorosignal.h>

using TestSupport::await;
using TestSupport::RecordingDialogs;

namespace {
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The sounds every player of the test was asked to play, in order: "<address> <low|media>".
QStringList &played()
{
    // One list for the whole process, because the players are made by a factory and the tests
    // never hold one. init clears it, so a test sees its own sounds only.
    static QStringList list;
    return list;
}

// Notes the address and finishes at once, so a call-out of two sounds leaves two entries in order
// without waiting for playback.
class RecordingPlayer final : public SoundPlayer
{
public:
    QCoro::Task<QString> play(QUrl url, bool lowLatency) override
    {
        played() << url.toString() + (lowLatency ? QStringLiteral(" low") : QStringLiteral(" media"));
        co_return QString();
    }
};

// Holds one role's detach answer until the test gives it.
class DetachGate final : public QObject
{
    Q_OBJECT

signals:
    void answered(bool ok);
};

// The device road as the kitchen test wants it: a device record with the sound flag, roles
// detached on the fake service (or, gated, answered by the test one by one), sign-out recorded.
class TestDeviceCalls final : public KitchenDeviceCalls
{
public:
    bool speaker = true;
    // Checked before the speaker flag is used: when set, the device's detail fails and the value
    // of speaker no longer matters.
    bool detailFails = false;
    int logouts = 0;
    // Runs at each sign-out.
    std::function<void()> onLogout;
    // Gated: a role's update waits for answerDetach instead of going to the fake service.
    bool gatedDetach = false;
    // The role ids in the order their updates were started. Filled only while gated; otherwise the
    // requests recorded by the fake service tell the same.
    QStringList detachesSent;
    // Counted when the waiting coroutine has resumed, so it shows answers that were taken in and
    // not just signals that were emitted.
    int detachesAnswered = 0;
    // Keyed by role id. A second gated detach of the same role would replace the first one's gate,
    // after which only the newer could be answered.
    std::map<QString, std::shared_ptr<DetachGate>> gates;

    // A plain function that hands on one of two tasks. The gate enters the map before the waiting
    // starts, so answerDetach can find it as soon as the id appears in detachesSent.
    QCoro::Task<MyResult> detach(BranchMember role) override
    {
        if (!gatedDetach)
            return KitchenDeviceCalls::detach(role);
        detachesSent << role.id;
        auto gate = std::make_shared<DetachGate>();
        gates[role.id] = gate;
        return waitForAnswer(gate);
    }
    // The pointer is taken by value so that the suspended coroutine owns the gate too. A signal of
    // a deleted object would never resume it.
    QCoro::Task<MyResult> waitForAnswer(std::shared_ptr<DetachGate> gate)
    {
        const bool ok = co_await qCoro(gate.get(), &DetachGate::answered);
        ++detachesAnswered;
        co_return ok ? MyResult::success() : MyResult::error(QStringLiteral("Салгаж чадсангүй"));
    }
    void answerDetach(const QString &roleId, bool ok)
    {
        const auto gate = gates.find(roleId);
        // An unknown id fails the test, but the macro returns from this helper only; the calling
        // test runs on to its next check.
        QVERIFY2(gate != gates.end(), qPrintable(roleId));
        emit gate->second->answered(ok);
    }

    QCoro::Task<Result<Device>> deviceDetail(QString) override
    {
        if (detailFails)
            co_return Failure{FailureKind::serverStatus, QStringLiteral("no device")};
        Device device;
        device.id = QStringLiteral("device-1");
        device.newOrderSpeaker = speaker;
        co_return device;
    }
    QCoro::Task<> logout() override
    {
        // The count goes up before the callback runs, so a callback sees the sign-out it belongs
        // to already counted.
        ++logouts;
        if (onLogout)
            onLogout();
        co_return;
    }
    // The member stays whoever the test signed in.
    QCoro::Task<> signIn(BranchMember) override { co_return; }
};

// The number appears in the id alone, so role 2 is "role-2"; branch, member, device and name are
// the same for every role. The PIN is always filled in, and hasPin alone says whether the role is
// protected by it.
QJsonObject roleJson(BranchMemberType type, int n, bool notified, bool hasPin = false)
{
    return {{"id", QStringLiteral("role-%1").arg(n)}, {"branchId", "branch-1"}, {"memberId", "member-1"},
            {"deviceId", "device-1"}, {"name", "Гал тогоо"}, {"memberType", enumIndex(type)},
            {"lang", "mn"}, {"pin", "1234"}, {"hasPin", hasPin}, {"isNotified", notified}};
}

// Builds an order with one line per entry of lineStates, so the list sets both the number of lines
// and their states. The indexes must name existing enum values, as the conversions are
// dereferenced unchecked. An empty table becomes ChefOrder::noTable. Tests rely on the fixed
// values: day number 41, quantity 2.5 and a date ten minutes before midnight.
ChefOrder order(int orderType, const QString &tableNo, const QList<int> &lineStates = {5})
{
    ChefOrder o;
    o.no = QStringLiteral("K1");
    o.dayNo = 41;
    o.orderType = *enumFromIndex<OrderType>(orderType);
    o.tableNo = tableNo.isEmpty() ? ChefOrder::noTable : tableNo;
    o.memberSaleId = QStringLiteral("sale-K1");
    o.memberId = QStringLiteral("customer-1");
    o.date = QDateTime(QDate(2026, 12, 14), QTime(23, 50));
    for (int i = 0; i < lineStates.size(); ++i) {
        ChefOrderItem item;
        item.name = QStringLiteral("Бууз %1").arg(i);
        item.qty = 2.5;
        item.orderStatus = *enumFromIndex<OrderStatus>(lineStates.at(i));
        item.memberSaleItemId = QStringLiteral("item-%1").arg(i);
        o.items.append(item);
    }
    return o;
}
// The answer the test gives to a question held open.
class HeldAnswer : public QObject
{
    Q_OBJECT
signals:
    void answered(DialogAnswer answer);
};

// Dialogs whose yes/no question stays open until the test answers it.
class HeldDialogs final : public Dialogs
{
public:
    // Installs itself as the program's dialogs for as long as it lives, so it has to exist before
    // the action that asks, and no second set of dialogs should be installed meanwhile.
    HeldDialogs() { Dialogs::install(this); }
    ~HeldDialogs() override { Dialogs::install(nullptr); }

    int asked = 0;
    QCoro::Task<DialogAnswer> showInfoDialog(QString) override { co_return DialogAnswer::done; }
    QCoro::Task<DialogAnswer> showYesNoDialog(QString) override
    {
        // Raised before the wait begins, so a test can wait for the count and then know that the
        // question is open.
        ++asked;
        const std::optional<DialogAnswer> answer =
            co_await qCoro(&m_answers, &HeldAnswer::answered, std::chrono::seconds(10));
        // After 10 seconds without an answer the wait gives no value and the question ends with
        // "none", so a forgotten answer cannot hold the asking task for good.
        co_return answer.value_or(DialogAnswer::none);
    }
    void showLoading(QString) override {}
    void closeLoading() override {}
    void answer(DialogAnswer answer) { emit m_answers.answered(answer); }

private:
    HeldAnswer m_answers;
};
} // namespace

// The kitchen display's and the order card's rules, without a window.
class TestKitchenDisplay : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    // The hub client and its server are made new for each test, so no connection or pushed list is
    // carried over to the next.
    FakeHubServer *server = nullptr;
    ChefHub *hub = nullptr;
    TestDeviceCalls calls;

    // Scripts the reply and then makes the device hub ask for it, so the given roles take the
    // place of those held before; an empty array leaves none. It can be called again in the middle
    // of a test to change the roles.
    void loadRoles(const QJsonArray &roles)
    {
        service->script("POST", QStringLiteral("device/members"), FakeReply::envelope(roles));
        const auto r = await(DeviceHub::instance()->reqMembers());
        QVERIFY(r && r->status);
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        SoundPlayer::setFactory([] { return std::make_unique<RecordingPlayer>(); });
        KitchenDeviceCalls::install(&calls);
        // No pause within a call-out and no delay in closing the loading overlay, so awaited tasks
        // end as soon as their replies are in.
        ChefOrderCard::callOutPauseMs() = 0;
        loadingTimings().closeDelayMs = 0;
    }

    void cleanupTestCase()
    {
        KitchenDeviceCalls::install(nullptr);
        SoundPlayer::setFactory({});
    }

    void init()
    {
        TestSupport::freshState();
        AppSettings::instance().audioBaseUrl = QStringLiteral("http://audio.test/");
        played().clear();
        // Assigning to the stub resets its counters, flags and gates but keeps its address, so the
        // pointer installed in initTestCase stays valid.
        calls = TestDeviceCalls();
        QVERIFY(service.start());
        DemoKitchen::install(*service);
        server = new FakeHubServer(this);
        QVERIFY(server->start());
        // A client of the test's own rather than the shared instance. It is given to the models
        // with setHub, and its address is taken from the server that was just started.
        hub = new ChefHub(server->hubUrl(QStringLiteral("chefHub")), this);
        DemoKitchen::install(*service, server);
        loadRoles(QJsonArray{});
    }

    void cleanup()
    {
        // The client goes before the server it is connected to. Both have the test object as
        // parent and would otherwise live on until the end of the run.
        delete hub;
        hub = nullptr;
        delete server;
        server = nullptr;
        service.stop();
    }

    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cardWidth");
        // Two columns have three gaps of 8, one at each side and one between, so each card is (700
        // - 24) / 2 = 338 wide. The rows 1199 and 1200 hold the edge at which a fourth column
        // appears.
        QTest::newRow("700") << 700.0 << 2 << (700.0 - 24) / 2;
        QTest::newRow("900") << 900.0 << 3 << (900.0 - 32) / 3;
        QTest::newRow("1199") << 1199.0 << 3 << (1199.0 - 32) / 3;
        QTest::newRow("1200") << 1200.0 << 4 << (1200.0 - 40) / 4;
    }

    void columnsFollowTheWidth()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, cardWidth);
        QCOMPARE(ChefOrderCss::crossAxisCount(width), columns);
        QCOMPARE(ChefOrderCss::whiteSpace(width), (columns + 1) * 8);
        QCOMPARE(ChefOrderCss::width(width), cardWidth);
    }

    void tilesStackUnderTheShortestColumn()
    {
        QCOMPARE(ChefOrderCss::tileHeight(3), 272.0);
        // The heights expected here are 272 for three lines, 214 for two and 156 for one: each
        // line adds 58 to a base of 98.
        const QList<ChefOrder> orders{order(1, "1", {5, 5, 5}), order(1, "2", {5}), order(1, "3", {5}), order(1, "4", {5, 5})};
        double height = 0;
        const QList<ChefTile> tiles = layOutChefTiles(orders, 700, &height);
        QCOMPARE(tiles.size(), 4);
        const double w = (700.0 - 24) / 2;
        QCOMPARE(tiles.at(0).height, 272.0);
        QCOMPARE(tiles.at(0).x, 8.0);
        // With cards of 338 the second column starts at 8 + 338 + 8 = 354.
        QCOMPARE(tiles.at(1).x, 8 + w + 8);
        QCOMPARE(tiles.at(1).y, 8.0);
        // The second column (8 + 156 + 8) is shorter than the first (8 + 272 + 8).
        QCOMPARE(tiles.at(2).x, 8 + w + 8);
        QCOMPARE(tiles.at(2).y, 8.0 + 156 + 8);
        // By now the second column reaches 8 + 156 + 8 + 156 + 8 = 336 and the first only 288, so
        // the fourth order goes back to the first column.
        QCOMPARE(tiles.at(3).x, 8.0);
        QCOMPARE(tiles.at(3).y, 8.0 + 272 + 8);
        // The height is that of the longest column with its lower gap: 288 + 214 + 8 = 510,
        // against 336 in the second.
        QCOMPARE(height, 8.0 + 272 + 8 + 214 + 8);
    }

    // The grid's tiles change row by row: a push adds, removes, moves and changes only the rows
    // of the orders concerned.
    void tilesChangeRowByRow()
    {
        ChefTileModel model;
        // Watches the model through the whole test and fails it when the announced row changes
        // don't agree with the rows the model then reports.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto numbered = [](const QString &no, int lines) {
            // The round brackets matter: this makes a list of `lines` entries, each 5, while
            // braces would make a list of two numbers. The number is set afterwards because
            // order() gives every order the same one, and rows could not be told apart.
            ChefOrder o = order(1, "5", QList<int>(lines, 5));
            o.no = no;
            return o;
        };
        auto numbers = [&model] {
            QStringList out;
            for (int row = 0; row < model.rowCount(); ++row)
                out << model.data(model.index(row), ChefTileModel::OrderNoRole).toString();
            return out;
        };
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        const ChefOrder a = numbered("A", 1), b = numbered("B", 2), c = numbered("C", 1), d = numbered("D", 1);

        model.setTiles(layOutChefTiles({a, b, c}, 900));
        QCOMPARE(numbers(), (QStringList{"A", "B", "C"}));
        // Each row is announced by a signal of its own, three here, not as one range. The later
        // counts build on that.
        QCOMPARE(inserted.size(), 3);
        // The same list again: nothing changes.
        model.setTiles(layOutChefTiles({a, b, c}, 900));
        QCOMPARE(inserted.size(), 3);
        QCOMPARE(changed.size(), 0);
        // A new order at the end: one row inserted, the others untouched.
        model.setTiles(layOutChefTiles({a, b, c, d}, 900));
        QCOMPARE(numbers(), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(inserted.size(), 4);
        QCOMPARE(changed.size(), 0);
        // The first order went: its row goes, and the others move up in the grid (their places
        // change, their orders do not).
        model.setTiles(layOutChefTiles({b, c, d}, 900));
        QCOMPARE(numbers(), (QStringList{"B", "C", "D"}));
        QCOMPARE(removed.size(), 1);
        // At width 900 there are three columns, so B, C and D each shift one place and their
        // position roles change. How many signals that takes is left open.
        QVERIFY(changed.size() >= 1);
        // Argument 2 of dataChanged is the list of changed roles. The order role must not be among
        // them, as the orders themselves stayed the same.
        for (const QList<QVariant> &signal : std::as_const(changed))
            QVERIFY(!signal.at(2).value<QList<int>>().contains(ChefTileModel::OrderRole));
        // A line of an order changed state: that row alone is told its order changed.
        changed.clear();
        ChefOrder c2 = c;
        // Only the state differs: the number still names the same row, and the unchanged line
        // count keeps the card's height and all places, so a single signal is expected.
        c2.items.first().orderStatus = OrderStatus::ready;
        model.setTiles(layOutChefTiles({b, c2, d}, 900));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
        QVERIFY(changed.first().at(2).value<QList<int>>().contains(ChefTileModel::OrderRole));
        QCOMPARE(model.data(model.index(1), ChefTileModel::OrderRole).value<ChefOrder>(), c2);
        // Another order of rows moves rows, and an empty list removes them all.
        model.setTiles(layOutChefTiles({d, b, c2}, 900));
        QCOMPARE(numbers(), (QStringList{"D", "B", "C"}));
        // How many moves the model makes to bring D to the front is its own affair; that it moves
        // rows at all is what counts.
        QVERIFY(moved.size() >= 1);
        model.setTiles({});
        QCOMPARE(model.rowCount(), 0);
        // No step above reset the model. A reset would make a view throw away all its cards and
        // build them again.
        QCOMPARE(reset.size(), 0);
    }

    void newOrdersSoundOnlyWhenTheListGrows()
    {
        // Added without the server argument, so nothing is pushed: the model learns of these three
        // orders from its own refresh.
        for (int no = 1; no <= 3; ++no)
            DemoKitchen::addOrder(*service, DemoKitchen::orderRows(no, 1));
        ChefWidgetModel model;
        model.setHub(hub);
        model.setWidth(900);
        model.refresh();
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.count(), 3);
        QVERIFY(model.speaker());
        // The first load brings the list from nothing to three orders and must stay silent,
        // although the speaker flag is on.
        QCOMPARE(played(), QStringList());

        // Pushed through the hub: 4, 4, 3, 4.
        QSignalSpy tiles(&model, &ChefGridModel::tilesChanged);
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(4, 2), server);
        QTRY_COMPARE(model.count(), 4);
        DemoKitchen::pushPaid(*service, *server);
        // This push leaves the count at 4, so the count cannot show that it has arrived. The
        // signal can, and without this wait the next push might overtake the check.
        QTRY_COMPARE(tiles.count(), 2);
        QJsonArray &rows = service->collection(QStringLiteral("chefRows"));
        const QJsonValue last = rows.last();
        // Order 4 was added with two lines, which are two rows of the collection, so both go to
        // remove the order. One row put back later is enough to make it an order again.
        rows.removeLast();
        rows.removeLast();
        DemoKitchen::pushPaid(*service, *server);
        QTRY_COMPARE(model.count(), 3);
        rows.append(last);
        DemoKitchen::pushPaid(*service, *server);
        QTRY_COMPARE(model.count(), 4);
        // Of the pushed counts 4, 4, 3, 4 only the two steps from 3 to 4 sound; the repeated list
        // and the shorter one do not.
        QCOMPARE(played(), (QStringList{"http://audio.test/audios/others/newOrder.wav media",
                                        "http://audio.test/audios/others/newOrder.wav media"}));
    }

    void noSoundWithoutTheDeviceFlag_data()
    {
        QTest::addColumn<bool>("speaker");
        QTest::addColumn<bool>("detailFails");
        QTest::newRow("flag off") << false << false;
        // The flag is on in this row, so the silence can come only from the failed detail.
        QTest::newRow("detail failed") << true << true;
    }

    void noSoundWithoutTheDeviceFlag()
    {
        QFETCH(bool, speaker);
        QFETCH(bool, detailFails);
        calls.speaker = speaker;
        calls.detailFails = detailFails;
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(1, 1));
        ChefWidgetModel model;
        model.setHub(hub);
        model.refresh();
        QTRY_VERIFY(!model.busy());
        // The list grows from 1 to 2 by a push, the very case that sounds when the device's flag
        // is known and on.
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(2, 1), server);
        QTRY_COMPARE(model.count(), 2);
        QCOMPARE(played(), QStringList());
    }

    void switchingFromASmallerListToPaidSounds()
    {
        for (int no = 1; no <= 3; ++no)
            DemoKitchen::addOrder(*service, DemoKitchen::orderRows(no, 1));
        // One order in the ready list, so that going there and back takes the shown count from 3
        // to 1 to 3.
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(9, 1, "2", 1, DemoKitchen::ready));
        ChefWidgetModel model;
        model.setHub(hub);
        model.refresh();
        QTRY_VERIFY(!model.busy());
        RecordingDialogs dialogs;
        model.chooseStatus(enumIndex(OrderStatus::ready));
        // The paid list stays on screen until the ready one arrives.
        QTRY_COMPARE(model.count(), 1);
        QCOMPARE(model.statusName(), Lang::get(QStringLiteral("ready")));
        QTRY_VERIFY(!model.busy());
        model.chooseStatus(enumIndex(OrderStatus::paid));
        // Compared without a wait: the paid orders are already at hand, so switching back shows
        // them at once. The step from 1 to 3 counts as growth and brings the single sound.
        QCOMPARE(model.count(), 3);
        QCOMPARE(played().size(), 1);
    }

    void managersListAllOrdersAndEmptyOnFailure()
    {
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(1, 2, "4", 1, DemoKitchen::completed));
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(2, 1, "5", 1, DemoKitchen::completed));
        AllChefOrdersModel all;
        all.setListStatus(enumIndex(OrderStatus::completed));
        all.setWidth(1200);
        all.refresh();
        QTRY_VERIFY(!all.busy());
        QCOMPARE(all.count(), 2);
        // The request asks for the orders of all and names the list by the status's index, which
        // is 7 for completed.
        QCOMPARE(service->last().queryValue(QStringLiteral("isAll")), QStringLiteral("true"));
        QCOMPARE(service->last().queryValue(QStringLiteral("orderStatus")), QStringLiteral("7"));
        // A scripted reply goes before the demo service's own. The failed refresh must empty the
        // list rather than leave the two older orders standing.
        service->script("GET", QStringLiteral("chef/orders"), FakeReply::failure(QStringLiteral("Алдаа")));
        all.refresh();
        QTRY_VERIFY(!all.busy());
        QCOMPARE(all.count(), 0);
        QCOMPARE(played(), QStringList());
    }

    void callOutAddresses_data()
    {
        QTest::addColumn<int>("orderType");
        QTest::addColumn<QString>("tableNo");
        QTest::addColumn<QStringList>("sounds");
        const QString second = s("http://audio.test/audios/others/second-2.wav low");
        // The first two rows mark the edge for type 4: table 30 has a "table30" recording, while
        // 31 uses the plain number. Pickup 12 below shows that a small number alone is not enough,
        // since the type decides too.
        QTest::newRow("vip 30") << 4 << s("30") << QStringList{s("http://audio.test/audios/numbers/table30.wav low"), second};
        QTest::newRow("vip 31") << 4 << s("31") << QStringList{s("http://audio.test/audios/numbers/31.wav low"), second};
        QTest::newRow("eat-in 31") << 1 << s("31") << QStringList{s("http://audio.test/audios/numbers/31.wav low"), second};
        QTest::newRow("pickup 12") << 3 << s("12") << QStringList{s("http://audio.test/audios/numbers/12.wav low"), second};
        // No table: called by the day number.
        QTest::newRow("no table") << 1 << QString() << QStringList{s("http://audio.test/audios/numbers/41.wav low"), second};
        // Not plain numbers, or 8 characters: not spoken.
        QTest::newRow("8 characters") << 3 << s("AB12CD34") << QStringList();
        // The text would become part of the sound's address, so one that is not made of digits
        // alone plays nothing, not even the closing sound.
        QTest::newRow("letters") << 4 << s("A5") << QStringList();
        QTest::newRow("path") << 1 << s("../5") << QStringList();
    }

    void callOutAddresses()
    {
        QFETCH(int, orderType);
        QFETCH(QString, tableNo);
        QFETCH(QStringList, sounds);
        // A chef role with notifications on is needed for the waiters to be called, which is
        // checked in every row, with or without sounds.
        loadRoles(QJsonArray{roleJson(BranchMemberType::chef, 1, true)});
        ChefOrderCard card;
        card.setOrder(order(orderType, tableNo));
        const auto done = await(card.callToMemberTask());
        // Three steps in one: the task ended in time, it holds a result and not a failure, and the
        // service's status in it is true.
        QVERIFY(done && *done && (*done)->status);
        QCOMPARE(played(), sounds);
        // The waiters are called in every case.
        QCOMPARE(service->requestsTo(QStringLiteral("call/waiters")).size(), 1);
        QCOMPARE(service->last().rawQuery, QStringLiteral("saleId=sale-K1"));
    }

    void waitersAreCalledOnlyForANotifyingKitchenRole()
    {
        // Each role meets half of the condition: the chef has notifications off, and the kiosk has
        // them on but is no kitchen role. Neither half is enough, while the two sounds play all
        // the same.
        loadRoles(QJsonArray{roleJson(BranchMemberType::chef, 1, false), roleJson(BranchMemberType::kiosk, 2, true)});
        ChefOrderCard card;
        card.setOrder(order(1, "5"));
        QVERIFY(await(card.callToMemberTask()));
        QCOMPARE(played().size(), 2);
        QVERIFY(service->requestsTo(QStringLiteral("call/waiters")).isEmpty());

        // A failed call to the waiters is shown.
        loadRoles(QJsonArray{roleJson(BranchMemberType::chef, 1, true)});
        service->script("GET", QStringLiteral("call/waiters"), FakeReply::failure(QStringLiteral("Зөөгч олдсонгүй")));
        const auto failed = await(card.callToMemberTask());
        QVERIFY(failed);
        // The task did end, as checked just before; what it brought is a failure in place of a
        // value.
        QVERIFY(!failed->has_value());
    }

    void linesOfTheCompletedListMoveToReady()
    {
        Utils::state().setAppMode(AppMode::chef);
        ChefOrderCard card;
        card.setOrder(order(1, "5", {4, 5, 6, 7}));
        card.setStatus(OrderStatus::completed);
        QList<bool> tappable;
        for (int i = 0; i < 4; ++i)
            tappable << card.lineTappable(i);
        // In the completed list a line can be tapped in states 4, 5 and 6, but not in 7, which is
        // completed already.
        QCOMPARE(tappable, (QList<bool>{true, true, true, false}));
        QCOMPARE(card.nextLineStatus(), OrderStatus::ready);
        QCOMPARE(card.lines().at(3).toMap().value("tappable").toBool(), false);

        RecordingDialogs dialogs;
        // Two answers for the two moves that go out. The tap on the completed line between them
        // must use up neither, which the count of one question confirms.
        dialogs.yesNoAnswers = {DialogAnswer::yes, DialogAnswer::yes};
        QSignalSpy refresh(&card, &ChefOrderCard::refreshRequested);
        service->script("POST", QStringLiteral("chef/item/update/status"), FakeReply::envelope());
        service->script("POST", QStringLiteral("chef/item/update/status"), FakeReply::envelope());
        const auto moved = await(card.tapLineTask(2));
        QVERIFY(moved && *moved);
        QCOMPARE(service->last().path, QStringLiteral("chef/item/update/status"));
        QCOMPARE(service->last().json().toObject().value("orderStatus").toInt(), 6);
        QCOMPARE(service->last().json().toObject().value("memberSaleItemId").toString(), QStringLiteral("item-2"));
        // A move made from the completed list asks for no reload, unlike the move made from the
        // ready list further down.
        QCOMPARE(refresh.count(), 0);
        // A completed line does not move.
        const auto still = await(card.tapLineTask(3));
        QVERIFY(still && !*still);
        QCOMPARE(dialogs.questions.size(), 1);

        // In the ready list a line moves on to completed, and the list reloads.
        card.setStatus(OrderStatus::ready);
        const auto completed = await(card.tapLineTask(1));
        QVERIFY(completed && *completed);
        QCOMPARE(service->last().json().toObject().value("orderStatus").toInt(), 7);
        QCOMPARE(refresh.count(), 1);
    }

    // A card that goes while its question is open (the grid around it changed) still sends the
    // move that "yes" confirmed.
    void aConfirmedMoveGoesOutWhenTheCardWent_data()
    {
        QTest::addColumn<bool>("wholeOrder");
        QTest::newRow("the whole order") << true;
        QTest::newRow("one line") << false;
    }

    void aConfirmedMoveGoesOutWhenTheCardWent()
    {
        QFETCH(bool, wholeOrder);
        Utils::state().setAppMode(AppMode::chef);
        HeldDialogs dialogs;
        // Held by a pointer so that the card can be destroyed in the middle of its own task.
        auto card = std::make_unique<ChefOrderCard>();
        card->setOrder(order(1, "5", {5, 5}));
        card->setStatus(OrderStatus::paid);
        const QString path = wholeOrder ? QStringLiteral("chef/menu/update/status") : QStringLiteral("chef/item/update/status");
        service->script("POST", path, FakeReply::envelope());
        QCoro::Task<bool> asking = wholeOrder ? card->tapHeaderTask() : card->tapLineTask(1);
        // The card may go only after the question is open. Destroyed earlier, it would not be the
        // case meant here, where the task is suspended and resumes without its card.
        QTRY_COMPARE(dialogs.asked, 1);
        card.reset();
        dialogs.answer(DialogAnswer::yes);
        // From the answer on, the task has to work with what it kept for itself: the order's data,
        // the target status and the path to the service. Touching the card's members here would
        // read freed memory.
        const auto moved = await(std::move(asking));
        QVERIFY(moved && *moved);
        QCOMPARE(service->requestsTo(path).size(), 1);
        QCOMPARE(service->requestsTo(path).first().json().toObject().value("memberSaleId").toString(), QStringLiteral("sale-K1"));
    }

    void paidLinesMoveOnlyInChefMode()
    {
        Utils::state().setAppMode(AppMode::manager);
        ChefOrderCard card;
        card.setOrder(order(1, "5", {5, 4}));
        card.setStatus(OrderStatus::paid);
        // A line can be tappable and still do nothing: the first asks whether the list allows the
        // move, the second also takes the app's mode into account. In manager mode the state 5
        // line doesn't act, while the state 4 line does.
        QVERIFY(card.lineTappable(0));
        QVERIFY(!card.lineActs(0));
        QVERIFY(card.lineActs(1));
        QVERIFY(!card.headerTappable());
        Utils::state().setAppMode(AppMode::chef);
        // The card was not set again after the change of mode, so the mode is read at each
        // question and not remembered from setOrder.
        QVERIFY(card.lineActs(0));
        QVERIFY(card.headerTappable());
    }

    void aFailedLineMoveIsShown()
    {
        Utils::state().setAppMode(AppMode::chef);
        ChefOrderCard card;
        card.setOrder(order(1, "5", {5}));
        RecordingDialogs dialogs;
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        service->script("POST", QStringLiteral("chef/item/update/status"), FakeReply::failure(QStringLiteral("Хадгалж чадсангүй")));
        const auto moved = await(card.tapLineTask(0));
        // A failed move ends the task normally with false. The service's message is then found
        // both on the card and in exactly one dialog.
        QVERIFY(moved && !*moved);
        QCOMPARE(card.error(), QStringLiteral("Хадгалж чадсангүй"));
        QCOMPARE(dialogs.infos.size(), 1);
        QVERIFY(dialogs.infos.first().contains(QStringLiteral("Хадгалж чадсангүй")));
    }

    void waitingTimeIsTheRealElapsedTime_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const QDate day(2026, 12, 15);
        // order() dates the order 23:50 on the 14th, so five past midnight is 15 minutes later
        // although the date has changed.
        QTest::newRow("next day") << QDateTime(day, QTime(0, 5)) << s("00:15:00");
        QTest::newRow("same minute") << QDateTime(QDate(2026, 12, 14), QTime(23, 50, 9)) << s("00:00:09");
        // Two midnights later the hours run on past 24 instead of starting again at zero.
        QTest::newRow("over a day") << QDateTime(day.addDays(1), QTime(0, 5)) << s("24:15:00");
        // A clock 50 minutes behind the order's time gives zero rather than a negative time.
        QTest::newRow("clock behind") << QDateTime(QDate(2026, 12, 14), QTime(23, 0)) << s("00:00:00");
    }

    void waitingTimeIsTheRealElapsedTime()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        // Set before the card exists, so every reading of the time during the test gives this
        // row's value.
        FixedClock clock(now);
        ChefOrderCard card;
        card.setOrder(order(1, "5"));
        QCOMPARE(card.waitText(), text);
    }

    void headerShowsWhereTheOrderGoes()
    {
        ChefOrderCard card;
        // A pickup order without a table: the place shows the day number 41 in its stead, the same
        // fallback the call-out uses. The 75 minutes set below come out as "01:15".
        ChefOrder pickup = order(3, "");
        pickup.arrivalTime = Duration(std::chrono::minutes(75));
        // To take away is set on the line, not on the order, and gives the line's badge the colour
        // F4841A, which is not the colour of the order's type.
        pickup.items.first().toTake = true;
        card.setOrder(pickup);
        QCOMPARE(card.located(), s("Ширээ: 41"));
        QCOMPARE(card.numberLine(), s("K1 / #41"));
        QCOMPARE(card.typeColor(), s("#007CCF"));
        QCOMPARE(card.placeColor(), s("#F4841A"));
        QCOMPARE(card.pickupTime(), s("01:15"));
        QCOMPARE(card.lines().first().toMap().value("badgeColor").toString(), s("#F4841A"));
        QCOMPARE(card.lines().first().toMap().value("qtyText").toString(), s("2.5"));

        ChefOrder delivery = order(2, "Гэр 5", {5, 5});
        delivery.address = s("3-р хороо");
        // The same card takes one order after another, so each check below also shows that nothing
        // of the previous order is left behind.
        card.setOrder(delivery);
        QVERIFY(card.isDelivery());
        QCOMPARE(card.typeColor(), s("#00C5A8"));
        QCOMPARE(card.lines().first().toMap().value("badgeColor").toString(), s("#00C5A8"));
        QCOMPARE(ChefOrderCard::deliveryNote(delivery), s("Хаяг: 3-р хороо \n Бууз 0 - 2\n Бууз 1 - 2"));
        card.setOrder(order(4, "12"));
        QCOMPARE(card.typeColor(), s("#E10000"));
        QCOMPARE(card.lines().first().toMap().value("badgeColor").toString(), s("#00394D"));
        card.setOrder(order(1, "12"));
        QCOMPARE(card.typeColor(), QString());
    }

    void detachWaitsForEveryRoleThenSignsOut()
    {
        QJsonArray roles{roleJson(BranchMemberType::chef, 1, false), roleJson(BranchMemberType::kiosk, 2, false),
                         roleJson(BranchMemberType::manager, 3, false)};
        loadRoles(roles);
        // The three updates go out together, so a handler that looks at the role's id is used
        // instead of a queue of replies: role 2 fails whatever the order of arrival.
        service->on("PUT", QStringLiteral("branch/member"), [](const RecordedRequest &r) {
            return r.json().toObject().value("id").toString() == QStringLiteral("role-2") ? FakeReply::failure(QStringLiteral("Салгаж чадсангүй"))
                                                                                          : FakeReply::envelope();
        });
        ChefWidgetModel model;
        model.setHub(hub);
        QSignalSpy home(KitchenNews::instance(), &KitchenNews::homeShellRequested);
        RecordingDialogs dialogs;
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        const auto detached = await(model.detachTask());
        // False because one role could not be detached, although the sign-out below took place
        // nevertheless.
        QVERIFY(detached && !*detached);
        const QList<RecordedRequest> updates = service->requestsTo(QStringLiteral("branch/member"));
        QCOMPARE(updates.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Each update names deviceId as the one field to change and sends it empty, which
            // takes the role off the device. The requests come in the order of the roles.
            QCOMPARE(updates.at(i).rawQuery, QStringLiteral("field=deviceId"));
            QCOMPARE(updates.at(i).json().toObject().value("deviceId").toString(), QString());
            QCOMPARE(updates.at(i).json().toObject().value("id").toString(), QStringLiteral("role-%1").arg(i + 1));
        }
        // The failure is shown, then the device signs out and a new home shell follows.
        QCOMPARE(dialogs.infos.size(), 1);
        QVERIFY(dialogs.infos.first().contains(QStringLiteral("Салгаж чадсангүй")));
        QCOMPARE(calls.logouts, 1);
        QCOMPARE(home.count(), 1);

        // "no" sends nothing.
        dialogs.yesNoAnswers = {DialogAnswer::no};
        service->clearRequests();
        // Checks only that the task ended, not what it gave. That nothing was sent and the logout
        // count stayed at 1 is checked next.
        QVERIFY(await(model.detachTask()));
        QVERIFY(service->requestsTo(QStringLiteral("branch/member")).isEmpty());
        QCOMPARE(calls.logouts, 1);
    }

    void aRoleWithAPinAsksItFirst()
    {
        loadRoles(QJsonArray{roleJson(BranchMemberType::chef, 1, false, true), roleJson(BranchMemberType::kiosk, 2, false)});
        Utils::state().setAppMode(AppMode::chef);
        ChefWidgetModel model;
        model.setHub(hub);
        // Opening picks the role the kitchen runs under; in chef mode that is the chef role, the
        // one with a PIN. Without this step signing out would have no role whose PIN it could ask.
        QVERIFY(await(model.openTask()));
        QVERIFY(model.deviceMember().hasPin);
        QVERIFY(model.roleSwitch());
        RecordingDialogs dialogs;
        // A "yes" stands ready on purpose: if the question were asked in spite of the wrong PIN,
        // the sign-out would go through and the checks below would fail.
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        // The PIN dialog opens on the overlay; a wrong PIN (dismissed) stops the sign-out.
        int pinDialog = 0;
        auto *bridge = OverlayBridge::instance();
        // Connected before the action starts, since the dialog may be requested while signOutTask
        // is still running up to its first wait.
        const auto watch = connect(bridge, &OverlayBridge::openRequested, this,
                                   [&](int id, const QString &kind, const QVariantMap &) { if (kind == QStringLiteral("pin")) pinDialog = id; });
        // Kept and not awaited yet: the task waits for the PIN dialog, and the test itself has to
        // answer that.
        auto signingOut = model.signOutTask();
        QTRY_VERIFY(pinDialog != 0);
        bridge->answer(pinDialog, QString());
        const auto r = await(std::move(signingOut));
        // The handler writes to local variables of this test, so it must be gone before they are.
        disconnect(watch);
        QVERIFY(r && !*r);
        QVERIFY(dialogs.questions.isEmpty());
        QCOMPARE(calls.logouts, 0);
    }

    // Sign-out ends the kitchen's session: after it the home shell starts over from the
    // device's roles, so the kitchen does not stay on screen.
    void signOutLeavesTheKitchen()
    {
        loadRoles(QJsonArray{roleJson(BranchMemberType::chef, 1, false)});
        ChefWidgetModel model;
        model.setHub(hub);
        QSignalSpy home(KitchenNews::instance(), &KitchenNews::homeShellRequested);
        RecordingDialogs dialogs;
        // Answers are used up in order: the first call gets "no", the second "yes".
        dialogs.yesNoAnswers = {DialogAnswer::no, DialogAnswer::yes};
        // "no" keeps the kitchen.
        const auto kept = await(model.signOutTask());
        QVERIFY(kept && !*kept);
        QCOMPARE(calls.logouts, 0);
        QCOMPARE(home.count(), 0);
        // Starts at -1, a value no count can have, so a callback that never ran is not taken for a
        // sign-out with zero shell requests.
        qsizetype homesAtLogout = -1;
        calls.onLogout = [&] { homesAtLogout = home.count(); };
        const auto signedOut = await(model.signOutTask());
        QVERIFY(signedOut && *signedOut);
        QCOMPARE(calls.logouts, 1);
        // No shell had been asked for when the logout ran, so the order is logout first, then the
        // new home shell.
        QCOMPARE(homesAtLogout, 0);
        QCOMPARE(home.count(), 1);
    }

    void signOutAfterDetachWaitsForEveryRoleUpdate()
    {
        loadRoles(QJsonArray{roleJson(BranchMemberType::chef, 1, false), roleJson(BranchMemberType::kiosk, 2, false),
                             roleJson(BranchMemberType::manager, 3, false)});
        calls.gatedDetach = true;
        ChefWidgetModel model;
        model.setHub(hub);
        QSignalSpy home(KitchenNews::instance(), &KitchenNews::homeShellRequested);
        RecordingDialogs dialogs;
        dialogs.yesNoAnswers = {DialogAnswer::yes};
        qsizetype infosAtLogout = -1;
        calls.onLogout = [&] { infosAtLogout = dialogs.infos.size(); };
        auto detaching = model.detachTask();
        // Every role's update goes out at once.
        QTRY_COMPARE(calls.detachesSent, (QStringList{"role-1", "role-2", "role-3"}));

        // The first and the last role answer; the second's answer is still on its way.
        calls.answerDetach(QStringLiteral("role-3"), true);
        calls.answerDetach(QStringLiteral("role-1"), true);
        QTRY_COMPARE(calls.detachesAnswered, 2);
        // With one answer still open nothing may follow yet: no sign-out, no home shell and no
        // dialog.
        QCOMPARE(calls.logouts, 0);
        QCOMPARE(home.count(), 0);
        QVERIFY(dialogs.infos.isEmpty());

        // Its failure comes last: it is shown, then the device signs out and a new home shell follows.
        calls.answerDetach(QStringLiteral("role-2"), false);
        const auto detached = await(std::move(detaching));
        QVERIFY(detached && !*detached);
        QCOMPARE(calls.detachesAnswered, 3);
        QCOMPARE(calls.logouts, 1);
        // One dialog had been shown by the time the logout ran, so the failure is told before the
        // session ends.
        QCOMPARE(infosAtLogout, 1);
        QVERIFY(dialogs.infos.first().contains(QStringLiteral("Салгаж чадсангүй")));
        QCOMPARE(home.count(), 1);
    }

    void everyRoleActionAsksThePinFirst_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("rightPin");
        // Three actions, each with a wrong and a right PIN, make six rows.
        for (const char *action : {"sign-out", "detach", "role switch"}) {
            QTest::addRow("%s, wrong PIN", action) << QString::fromLatin1(action) << false;
            QTest::addRow("%s, right PIN", action) << QString::fromLatin1(action) << true;
        }
    }

    void everyRoleActionAsksThePinFirst()
    {
        QFETCH(QString, action);
        QFETCH(bool, rightPin);
        loadRoles(QJsonArray{roleJson(BranchMemberType::chef, 1, false, true), roleJson(BranchMemberType::kiosk, 2, false)});
        Utils::state().setAppMode(AppMode::chef);
        ChefWidgetModel model;
        model.setHub(hub);
        QVERIFY(await(model.openTask()));
        QVERIFY(model.deviceMember().hasPin);
        RecordingDialogs dialogs;
        // The question that follows a right PIN is answered "no": nothing is sent.
        dialogs.yesNoAnswers = {DialogAnswer::no};
        // The kinds and the ids grow together, so the first id belongs to the PIN dialog and the
        // last to whatever was opened most recently.
        QStringList opened;
        QList<int> openedIds;
        QVariantMap pinProperties;
        auto *bridge = OverlayBridge::instance();
        const auto watch = connect(bridge, &OverlayBridge::openRequested, this,
                                   [&](int id, const QString &kind, const QVariantMap &properties) {
                                       opened << kind;
                                       openedIds << id;
                                       if (kind == QStringLiteral("pin"))
                                           pinProperties = properties;
                                   });
        // Forgets the requests made while loading and opening, so the final check sees only what
        // the action itself sent.
        service->clearRequests();
        QCoro::Task<bool> acting = action == QStringLiteral("sign-out") ? model.signOutTask()
                                   : action == QStringLiteral("detach") ? model.detachTask()
                                                                        : model.switchRoleTask();
        // The PIN dialog comes first, alone, and checks the role's own PIN.
        QTRY_COMPARE(opened, QStringList{QStringLiteral("pin")});
        QVERIFY(dialogs.questions.isEmpty());
        QCOMPARE(pinProperties.value(QStringLiteral("pin")).toString(), QStringLiteral("1234"));
        // The dialog compares the digits itself and reports a match with a fixed answer; the
        // digits never come back to the model. The other answer is that of a dismissed dialog.
        bridge->answer(openedIds.first(), rightPin ? Keypads::pinMatchedAnswer : QString());

        const bool sheet = action == QStringLiteral("role switch") && rightPin;
        if (sheet) {
            // The right PIN opens the role sheet, which the test closes.
            QTRY_COMPARE(opened.size(), 2);
            QVERIFY2(opened.last().contains(QStringLiteral("DeviceMembersSheet")), qPrintable(opened.last()));
            bridge->answer(openedIds.last(), QString());
        }
        const auto done = await(std::move(acting));
        disconnect(watch);
        QVERIFY(done);
        // True only when the role sheet was opened. The other rows end with false, through the
        // dismissed PIN dialog or the "no" to the question after it.
        QCOMPARE(*done, sheet);
        QCOMPARE(opened.size(), sheet ? 2 : 1);
        // A right PIN leads to the yes/no question for sign-out and detach. Switching roles opens
        // the sheet in its place, and a wrong PIN leads to neither.
        QCOMPARE(dialogs.questions.size(), rightPin && action != QStringLiteral("role switch") ? 1 : 0);
        QCOMPARE(calls.logouts, 0);
        QVERIFY(service->requestsTo(QStringLiteral("branch/member")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKitchenDisplay)
#include "tst_kitchenDisplay.moc"
