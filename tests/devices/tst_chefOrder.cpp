/*
 * Drives the kitchen code from both ends: a fake HTTP service answers the order requests, and a
 * fake hub server accepts the joins and sends the pushes. Flat rows, one per ordered item, reach
 * the code as a service reply or an encoded push and come out grouped into orders, which the tests
 * read from the parsed result or from the hub. The signed-in member is process-wide state that
 * ends up in requests and joins, so a test that needs one signs in before it makes the call or
 * starts the hub. Hub tests wait on signals and state names, because pushes and reconnects only
 * move while the event loop runs.
 */
#include "chefHub.h"
#include "chefOrder.h"
#include "dataProvider.h"
#include "demoKitchen.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "hubPayload.h"
#include "member.h"
#include "recordCall.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"
#include "wireCheck.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
// Goes through UTF-8 because the expected labels hold Cyrillic text, which a Latin-1 conversion
// would garble.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds one item line, not a whole order: rows with the same "no" are lines of one order and
// differ in memberSaleItemId. The sale id is derived from it, so "A-101" gives "sale-A-101", which
// the request bodies are compared with.
QJsonObject row(const QString &no, const QString &item, int orderType = 1, int deviceType = 1,
                const QJsonValue &tableNo = QStringLiteral("12"))
{
    QJsonObject r{{"no", no},           {"dayNo", 7},
                  {"orderType", orderType}, {"deviceType", deviceType},
                  {"memberSaleId", "sale-" + no}, {"memberId", "customer-1"},
                  {"date", "2026-12-15T10:20:30.000"}, {"name", "Бууз"},
                  {"qty", 2.5},         {"orderStatus", 5},
                  {"toTake", false},    {"memberSaleItemId", item}};
    // An undefined table leaves the key out, while a null one is written as an explicit null;
    // located_data() needs both forms.
    if (!tableNo.isUndefined())
        r.insert("tableNo", tableNo);
    return r;
}

// A row that does not parse yields a default ChefOrder instead of a failure here, so it shows up
// only later, as wrong values in the test that uses it.
ChefOrder orderOf(const QJsonObject &json)
{
    auto o = ChefOrder::fromJson(json);
    return o.value_or(ChefOrder{});
}

// Sets the member and the token together, so the two cannot disagree. An empty id means nobody is
// signed in, and then the token is empty too, not a bare "token-of-".
void signIn(const QString &id)
{
    Member member;
    member.id = id;
    DataProvider::instance()->setMember(member);
    Utils::state().setUserToken(id.isEmpty() ? QString() : QStringLiteral("token-of-") + id);
}

// The rows as a push carries them.
QJsonArray pushOf(const QJsonValue &rows)
{
    // The push has a single argument, the whole list encoded as one string, not one argument per
    // row.
    return QJsonArray{HubPayload::encode(rows)};
}
} // namespace

// The kitchen's order records, their calls on the wire, and the kitchen hub's live list.
class TestChefOrder : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    // Made anew in init() and deleted in cleanup(), so a test never sees the invocations or
    // negotiations of the one before.
    FakeHubServer *server = nullptr;
    ChefHub *hub = nullptr;

    QStringList joins() const
    {
        QStringList out;
        for (const HubInvocation &i : server->invocationsOf(QStringLiteral("Join")))
            out << (i.arguments.isEmpty() ? QStringLiteral("<none>") : i.arguments.first().toString());
        return out;
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // The order matters: the state is reset before anybody is signed out, and the hub server is
    // running before its address is handed to the hub. The hub is created but not started, so
    // tests can change the server or the scheduler first.
    void init()
    {
        TestSupport::freshState();
        signIn(QString());
        QVERIFY(service.start());
        DemoKitchen::install(*service);
        server = new FakeHubServer(this);
        QVERIFY(server->start());
        hub = new ChefHub(server->hubUrl(QStringLiteral("chefHub")), this);
        // Reconnect delays run a thousand times faster.
        hub->connection()->setScheduler([](int ms, QObject *context, std::function<void()> fire) {
            // Integer division: a delay of 2000 becomes 2 ms and 30000 becomes 30 ms, while the
            // hub still asks for its real delays.
            QTimer::singleShot(ms / 1000, context, std::move(fire));
        });
    }

    // The hub goes before its server; the other way round it would see the connection drop and
    // begin to reconnect during the teardown. The server may already be null when a test has
    // deleted it, and deleting null does nothing.
    void cleanup()
    {
        delete hub;
        hub = nullptr;
        delete server;
        server = nullptr;
        service.stop();
    }

    // The rows come as A, B, A. Orders keep the place of their first row and items their order of
    // arrival, so the result is A with a1 and a2, then B with b1, although A's rows are not
    // adjacent.
    void rowsOfOneOrderAreGrouped()
    {
        MyResult reply = MyResult::success();
        reply.data = QJsonArray{row("A", "a1"), row("B", "b1"), row("A", "a2")};
        const auto orders = dataToChefOrders(reply);
        QVERIFY(orders);
        QCOMPARE(orders->size(), 2);
        QCOMPARE(orders->at(0).no, QStringLiteral("A"));
        QCOMPARE(orders->at(0).items.size(), 2);
        QCOMPARE(orders->at(0).items.at(0).memberSaleItemId, QStringLiteral("a1"));
        QCOMPARE(orders->at(0).items.at(1).memberSaleItemId, QStringLiteral("a2"));
        QCOMPARE(orders->at(1).no, QStringLiteral("B"));
        QCOMPARE(orders->at(1).items.size(), 1);

        // One bad row fails the whole list; no data is an empty one.
        QJsonObject bad = row("C", "c1");
        // The row for A in the same reply is good, yet it is not returned on its own: the result
        // is empty and the reason is written to the text passed in.
        bad.insert("orderType", 9);
        reply.data = QJsonArray{row("A", "a1"), bad};
        QString why;
        QVERIFY(!dataToChefOrders(reply, &why));
        QVERIFY(!why.isEmpty());
        reply.data = QJsonValue::Null;
        QCOMPARE(dataToChefOrders(reply)->size(), 0);
    }

    // Device type 1 gets the short table prefix and 0 the long one, for order types 1 and 3. Type
    // 4 has its own prefix on both devices, type 2 shows the table text bare, and type 0 gives a
    // fixed word that ignores the table.
    void located_data()
    {
        QTest::addColumn<int>("orderType");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<QJsonValue>("tableNo");
        QTest::addColumn<QString>("label");
        QTest::newRow("eat-in desktop") << 1 << 1 << QJsonValue("12") << s("ТТ: 12");
        QTest::newRow("eat-in phone") << 1 << 0 << QJsonValue("12") << s("Ширээ: 12");
        // Only a table text of exactly eight characters is shown without prefix for order type 3;
        // the rows with seven and nine characters hold that boundary from both sides.
        QTest::newRow("pickup desktop 8 chars") << 3 << 1 << QJsonValue("AB12CD34") << s("AB12CD34");
        QTest::newRow("pickup desktop 7 chars") << 3 << 1 << QJsonValue("AB12CD3") << s("ТТ: AB12CD3");
        QTest::newRow("pickup desktop 9 chars") << 3 << 1 << QJsonValue("AB12CD345") << s("ТТ: AB12CD345");
        QTest::newRow("pickup phone 8 chars") << 3 << 0 << QJsonValue("AB12CD34") << s("AB12CD34");
        QTest::newRow("pickup phone") << 3 << 0 << QJsonValue("4") << s("Ширээ: 4");
        QTest::newRow("vip desktop") << 4 << 1 << QJsonValue("30") << s("VIP ширээ: 30");
        QTest::newRow("vip phone") << 4 << 0 << QJsonValue("31") << s("VIP ширээ: 31");
        QTest::newRow("delivery") << 2 << 0 << QJsonValue("Гэр 5") << s("Гэр 5");
        QTest::newRow("none") << 0 << 1 << QJsonValue("12") << s("Хүргэлт");
        // Without a table the order is called by its day number, never "None".
        QTest::newRow("eat-in without table") << 1 << 1 << QJsonValue("") << s("ТТ: 7");
        // An empty text, a missing key and a null all count as no table. The 7 in these labels is
        // the dayNo that row() writes.
        QTest::newRow("pickup table missing") << 3 << 0 << QJsonValue(QJsonValue::Undefined) << s("Ширээ: 7");
        QTest::newRow("delivery without table") << 2 << 0 << QJsonValue(QJsonValue::Null) << s("7");
    }

    void located()
    {
        QFETCH(int, orderType);
        QFETCH(int, deviceType);
        QFETCH(QJsonValue, tableNo);
        QFETCH(QString, label);
        const auto order = ChefOrder::fromJson(row("A", "a1", orderType, deviceType, tableNo));
        QVERIFY(order);
        QCOMPARE(order->located(), label);
        QVERIFY(!order->located().contains(QStringLiteral("None")));
    }

    void ordersAreAskedForWithTheirStateAndTheMember()
    {
        signIn(QStringLiteral("chef-7"));
        service->script("GET", QStringLiteral("chef/orders"), FakeReply::envelope(QJsonArray{row("A", "a1"), row("A", "a2")}));
        const auto orders = await(ChefOrder::requestOrders(OrderStatus::paid));
        QVERIFY(orders && orders->ok());
        QCOMPARE(orders->value().size(), 1);
        // The chef id is not passed to the call; it is taken from the signed-in member. The 5 is
        // OrderStatus::paid, and isAll is sent as false when the caller leaves it out.
        QCOMPARE(service->last().rawQuery, QStringLiteral("chefId=chef-7&orderStatus=5&isAll=false"));

        // Nobody signed in: the empty chef id; the managers' list asks for all.
        signIn(QString());
        service->clearRequests();
        QVERIFY(TestSupport::verifyCall(
            *service, [] { return envelopeTask(ChefOrder::requestOrders(OrderStatus::completed, true)); }, "GET",
            QStringLiteral("chef/orders"), {{"chefId", ""}, {"orderStatus", "7"}, {"isAll", "true"}},
            QJsonValue(QJsonValue::Undefined), FakeReply::envelope(QJsonArray{})));

        // A reply that does not read is a failure of its own kind.
        service->script("GET", QStringLiteral("chef/orders"), FakeReply::envelope(QJsonArray{QJsonObject{{"no", 1}}}));
        const auto bad = await(ChefOrder::requestOrders(OrderStatus::ready));
        QVERIFY(bad && !bad->ok());
        QCOMPARE(bad->kind(), FailureKind::unreadableReply);
    }

    // In both bodies "dayNo" carries the order's "no", here "A-101", and not the 7 that the row
    // has as its dayNo. The item call sends the status it is given, whereas the menu call takes
    // none and sends 6 for an order whose row has 5.
    void statusMovesCarryTheirBodies()
    {
        signIn(QStringLiteral("chef-7"));
        const ChefOrder order = orderOf(row("A-101", "a1"));
        QVERIFY(TestSupport::verifyCall(
            *service, [order] { return ChefOrder::requestItemUpdateStatus(order, QStringLiteral("a1"), OrderStatus::completed); },
            "POST", QStringLiteral("chef/item/update/status"), {},
            QJsonObject{{"memberSaleId", "sale-A-101"}, {"memberId", "customer-1"}, {"memberSaleItemId", "a1"},
                        {"chefId", "chef-7"}, {"dayNo", "A-101"}, {"orderStatus", 7}}));
        service->clearRequests();
        QVERIFY(TestSupport::verifyCall(
            *service, [order] { return ChefOrder::requestMenuUpdateStatus(order); }, "POST",
            QStringLiteral("chef/menu/update/status"), {},
            QJsonObject{{"memberSaleId", "sale-A-101"}, {"memberId", "customer-1"}, {"memberSaleNo", "A-101"},
                        {"dayNo", "A-101"}, {"chefId", "chef-7"}, {"orderStatus", 6}}));
        service->clearRequests();
        // The slash and the plus have special meanings in addresses, and a bare plus is often read
        // as a space, so this id shows that the value reaches the service unchanged.
        QVERIFY(TestSupport::verifyCall(
            *service, [] { return ChefOrder::requestCallToWaiters(QStringLiteral("sale/A+1")); }, "GET",
            QStringLiteral("call/waiters"), {{"saleId", "sale/A+1"}}, QJsonValue(QJsonValue::Undefined)));
    }

    void joinsWithTheSignedInMember_data()
    {
        QTest::addColumn<QString>("member");
        QTest::newRow("nobody signed in") << QString();
        QTest::newRow("a kitchen member") << QStringLiteral("chef-7");
    }

    void joinsWithTheSignedInMember()
    {
        QFETCH(QString, member);
        signIn(member);
        QSignalSpy changed(hub, &ChefHub::changed);
        // The expected message is part of the check: Qt Test fails the test if an ignored message
        // never appears.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^ChefHub started successfully. Connection ID: .+"));
        QVERIFY(await(hub->start()));
        QCOMPARE(hub->stateName(), QStringLiteral("Connected"));
        QCOMPARE(joins(), QStringList{member});
        QVERIFY(changed.count() >= 1);
        QVERIFY(!hub->connectionId().isEmpty());

        // A second start leaves the connection alone and does not join again.
        QTest::ignoreMessage(QtInfoMsg, "ChefHub start() called but state is already Connected. Ignoring.");
        QVERIFY(await(hub->start()));
        QCOMPARE(joins(), QStringList{member});
        // Still one negotiation, so the second start did not quietly open another connection.
        QCOMPARE(server->negotiations().size(), 1);
    }

    void failedStartIsPrintedAndNotified()
    {
        server->refuseNegotiation();
        QSignalSpy changed(hub, &ChefHub::changed);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error starting ChefHub connection: .+"));
        // This shows only that start() finished. A refused connection is not reported through the
        // await but through the state, the printed message and the changed signal.
        QVERIFY(await(hub->start()));
        QCOMPARE(hub->stateName(), QStringLiteral("Disconnected"));
        QVERIFY(changed.count() >= 1);
        QVERIFY(joins().isEmpty());
        // Tried again by itself until the service answers.
        QTRY_VERIFY(server->negotiations().size() >= 3);
        server->allowNegotiation();
        QTRY_COMPARE(hub->stateName(), QStringLiteral("Connected"));
        // The refused attempts sent no Join, so the first successful one makes exactly one.
        QTRY_COMPARE(joins().size(), 1);
    }

    void pushesReplaceTheListOnlyWhenTheyRead()
    {
        QVERIFY(await(hub->start()));
        QSignalSpy orders(hub, &ChefHub::ordersChanged);

        server->push(ChefHub::onOrderChanged, pushOf(QJsonArray{row("A", "a1"), row("B", "b1"), row("A", "a2")}));
        QTRY_COMPARE(orders.count(), 1);
        QCOMPARE(hub->orders().size(), 2);
        QCOMPARE(hub->orders().first().items.size(), 2);
        QCOMPARE(hub->orderModel()->rowCount(), 2);

        // Garbage, a payload that is not rows, and a bad row: the list stays.
        server->push(ChefHub::onOrderChanged, QJsonArray{QStringLiteral("%%% not base64")});
        server->push(ChefHub::onOrderChanged, pushOf(QJsonObject{{"no", "A"}}));
        QJsonObject bad = row("C", "c1");
        // Without its item id the row cannot be read, and the push is dropped as a whole.
        bad.remove("memberSaleItemId");
        server->push(ChefHub::onOrderChanged, pushOf(QJsonArray{bad}));
        // No arguments: nothing changes either.
        server->push(ChefHub::onOrderChanged, QJsonArray{});
        // A marker push shows that the ones before it were handled.
        server->push(ChefHub::onOrderChanged, pushOf(QJsonArray{row("A", "a1"), row("B", "b1"), row("A", "a2"), row("D", "d1")}));
        // None of the four pushes in between may raise the signal. Had one replaced the list, the
        // count would have reached 2 too early and the size checked next would not be the marker's
        // three orders: A, B and D from four rows.
        QTRY_COMPARE(orders.count(), 2);
        QCOMPARE(hub->orders().size(), 3);

        // An empty list clears.
        server->push(ChefHub::onOrderChanged, pushOf(QJsonArray{}));
        QTRY_COMPARE(orders.count(), 3);
        QVERIFY(hub->orders().isEmpty());
        QCOMPARE(hub->orderModel()->rowCount(), 0);
    }

    void aBusyKitchensPushArrivesWhole()
    {
        // 3,000 paid orders of four lines each: about 5 MiB as sent, past the 4 MiB that once
        // was the hub's limit, in one WebSocket message.
        QJsonArray rows;
        // The remainders vary the rows: the third argument runs through "0" to "39" and the fourth
        // through 1 to 4, so order 3000 gets "0" and 1.
        for (int no = 1; no <= 3000; ++no) {
            for (const QJsonValue &line : DemoKitchen::orderRows(no, 4, QString::number(no % 40), 1 + no % 4))
                rows.append(line);
        }
        const QJsonArray push = pushOf(rows);
        const qint64 bytes = push.at(0).toString().size();
        // Guards the test itself: if the demo rows became smaller, the push could slip under 4 MiB
        // and the test would pass without trying a large message. size() counts characters, which
        // equals bytes for ASCII text.
        QVERIFY2(bytes > 4 * 1024 * 1024 && bytes < 8 * 1024 * 1024, qPrintable(QString::number(bytes)));

        QVERIFY(await(hub->start()));
        // The message has to pass under the limit the hub has by default, not one raised for the
        // test.
        QCOMPARE(hub->connection()->messageLimit(), HubConnection::builtInMessageLimit);
        const QString id = hub->connectionId();
        QSignalSpy reconnecting(hub->connection(), &HubConnection::reconnecting);
        QSignalSpy orders(hub, &ChefHub::ordersChanged);
        server->push(ChefHub::onOrderChanged, push);
        QTRY_COMPARE_WITH_TIMEOUT(orders.count(), 1, 30000);
        QCOMPARE(hub->orders().size(), 3000);
        QCOMPARE(hub->orders().last().items.size(), 4);
        // No reconnect and the same connection id show that the list came through the push, not
        // from a reload after the big message had broken the connection.
        QCOMPARE(reconnecting.count(), 0);
        QCOMPARE(hub->stateName(), QStringLiteral("Connected"));
        QCOMPARE(hub->connectionId(), id);
    }

    void reqOrdersKeepsTheListOnFailure()
    {
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(1, 2));
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(2, 1));
        QSignalSpy changed(hub, &ChefHub::changed);
        const auto loaded = await(hub->reqOrders(OrderStatus::paid));
        QVERIFY(loaded && loaded->status);
        QCOMPARE(hub->orders().size(), 2);
        QCOMPARE(changed.count(), 1);

        service->script("GET", QStringLiteral("chef/orders"), FakeReply::failure(QStringLiteral("Алдаа")));
        const auto failed = await(hub->reqOrders(OrderStatus::paid));
        QVERIFY(failed && !failed->status);
        QCOMPARE(failed->messageWS(), QStringLiteral("Алдаа"));
        QCOMPARE(hub->orders().size(), 2);
        // The changed signal comes after a failure too, so a view can react to the end of the
        // request even though the list still holds its two orders.
        QCOMPARE(changed.count(), 2);
    }

    void reconnectJoinsAgainAndReloads()
    {
        signIn(QStringLiteral("chef-7"));
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(1, 2));
        QVERIFY(await(hub->start()));
        QVERIFY(await(hub->reqOrders(OrderStatus::paid)));
        QCOMPARE(hub->orders().size(), 1);
        const QString first = hub->connectionId();

        // An order arrives while the connection is down: its push is lost.
        server->dropAll(QStringLiteral("chefHub"));
        // The hub's reconnect timer needs the event loop, which does not run between this wait and
        // the next one. The second order is therefore in the service before the hub can reload.
        QTRY_VERIFY(hub->state() != ChefHub::State::Connected);
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(2, 1));
        QTRY_COMPARE(hub->stateName(), QStringLiteral("Connected"));
        QTRY_COMPARE(joins(), (QStringList{"chef-7", "chef-7"}));
        QVERIFY(hub->connectionId() != first);
        // No push was sent for the second order, so it can only have come from the hub asking the
        // service again.
        QTRY_COMPARE(hub->orders().size(), 2);
    }

    // A kitchen outlives any outage: past the last delay it keeps trying at that delay, and when
    // the service is back it joins again and reloads the paid list.
    void aLongOutageEndsInAReconnectAndAReload()
    {
        signIn(QStringLiteral("chef-7"));
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(1, 2));
        QList<int> delays;
        // Replaces the scheduler from init() to note each delay the hub asks for, before it is
        // shortened.
        hub->connection()->setScheduler([&delays](int ms, QObject *context, std::function<void()> fire) {
            delays << ms;
            QTimer::singleShot(ms / 1000, context, std::move(fire));
        });
        QVERIFY(await(hub->start()));
        QVERIFY(await(hub->reqOrders(OrderStatus::paid)));
        QCOMPARE(hub->orders().size(), 1);
        // The hub keeps the address it was built with, so the new server must listen on the same
        // port to be found.
        const quint16 port = server->port();

        delete server;
        server = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(delays.size() >= 7, 10000);
        // Only the first seven are compared, as more attempts may have been made by now. The
        // delays climb to 30000 and then repeat it instead of giving up.
        QCOMPARE(delays.mid(0, 7), (QList<int>{2000, 5000, 10000, 20000, 30000, 30000, 30000}));
        QCOMPARE(hub->stateName(), QStringLiteral("Reconnecting"));
        DemoKitchen::addOrder(*service, DemoKitchen::orderRows(2, 1));

        server = new FakeHubServer(this);
        QCOMPARE(server->start(port), port);
        QTRY_COMPARE_WITH_TIMEOUT(hub->stateName(), QStringLiteral("Connected"), 10000);
        // The new server has seen only the Join after the outage; the first one went to the
        // deleted server.
        QTRY_COMPARE(joins(), QStringList{"chef-7"});
        QTRY_COMPARE(hub->orders().size(), 2);
    }

private:
    // Turns the typed result of requestOrders() into the MyResult form that the other checked
    // calls return, so verifyCall() can take it as well. The task is taken by value so that this
    // coroutine owns it while suspended; a reference could outlive the caller's temporary.
    static QCoro::Task<MyResult> envelopeTask(QCoro::Task<Result<QList<ChefOrder>>> task)
    {
        const Result<QList<ChefOrder>> r = co_await std::move(task);
        co_return Utils::envelopeOf(r);
    }
};

QTEST_GUILESS_MAIN(TestChefOrder)
#include "tst_chefOrder.moc"
