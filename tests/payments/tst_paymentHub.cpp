/*
 * Drives a payment hub client against a fake hub server and a fake main service, both running
 * inside the test. Joining a room goes to the hub server as an invocation; reloading an order goes
 * to the main service as a GET, and its reply ends up in the shared DataProvider. The tests script
 * the replies first, then trigger a join, a push, a dropped connection or a direct reload, and
 * check the recorded traffic, the emitted signals and the stored order. The application mode and
 * the stored order are shared by the whole process, so they are set again before each test.
 */
#include "dataProvider.h"
#include "demoOrders.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "paymentHub.h"
#include "paymentType.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
// These unscoped values convert to plain integers, which is how they are written into the JSON
// orders and test tables.
enum Status { pending = 1, underPayment = 4, paid = 5 };
enum Type { restaurant = 1, vip = 4 };

// An empty date leaves the key out altogether instead of sending an empty text, which is how the
// sorting test gets a payment without a date.
QJsonObject payment(const QString &id, int type, double price, const QString &date)
{
    QJsonObject p{{"id", id}, {"memberSaleId", "sale-A"}, {"memberSaleNo", 101}, {"price", price}, {"paymentType", type}};
    if (!date.isEmpty())
        p.insert("date", date);
    return p;
}

// Starts from a demo order built as pending, then overwrites its status and payments, since
// inserting an existing key replaces its value. The default id is the room that most tests join.
QJsonObject order(int status, int type, const QJsonArray &payments, const QString &id = QStringLiteral("sale-A"))
{
    QJsonObject o = DemoOrders::demoOrder(id, 101, pending, type, QStringLiteral("B1"));
    o.insert("orderStatus", status);
    o.insert("payments", payments);
    return o;
}
} // namespace

class TestPaymentHub : public QObject
{
    Q_OBJECT

    FakeMainService *service = nullptr;
    FakeHubServer *server = nullptr;
    PaymentHub *hub = nullptr;

    // Flattens what the hub server received, in order of arrival, into texts such as
    // "JoinPayment:sale-A". A call without arguments ends at the colon, so one list comparison
    // checks methods, ids, order and the absence of extra calls.
    QStringList invoked() const
    {
        QStringList out;
        for (const HubInvocation &i : server->invocations())
            out << i.method + QLatin1Char(':') + (i.arguments.isEmpty() ? QString() : i.arguments.first().toString());
        return out;
    }

    // Gives the bodies of the log lines posted to the main service. They can arrive after the call
    // that caused them has finished, so the tests poll for them instead of checking once.
    QList<QJsonObject> remoteLogs() const
    {
        QList<QJsonObject> out;
        for (const RecordedRequest &r : service->requestsTo(QStringLiteral("log")))
            out << r.json().toObject();
        return out;
    }

    // Requires a live connection at the end, so tests that refuse the negotiation call
    // startAndJoinPayment themselves. A failed check here returns only from this helper: the test
    // is marked as failed, but its remaining lines still run.
    void joinRoom(const QString &id)
    {
        QVERIFY(await(hub->startAndJoinPayment(id)));
        QCOMPARE(hub->state(), PaymentHub::State::Connected);
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // Both fakes are started before their addresses are used, and the hub is built last because
    // its address comes from the hub server. Building it opens no connection; that waits for the
    // first join.
    void init()
    {
        service = new FakeMainService(this);
        QVERIFY(service->start());
        TestSupport::useBaseUrl(service->baseUrl());
        server = new FakeHubServer(this);
        QVERIFY(server->start());
        hub = new PaymentHub(server->hubUrl(QStringLiteral("paymentHub")), this);
        // Reconnect delays run a thousand times faster.
        hub->connection()->setScheduler([](int ms, QObject *context, std::function<void()> fire) {
            // Integer division turns the delays into 2, 5, 10 and 20 ms, so a reconnect fits
            // easily within the time that the polling checks wait.
            QTimer::singleShot(ms / 1000, context, std::move(fire));
        });
        // A kiosk test that stops at a failed check does not reach its own reset of the mode, so
        // the mode is put back here for whichever test follows.
        Utils::state().setAppMode(AppMode::user);
        DataProvider::instance()->setMemberSale(std::nullopt);
    }

    void cleanup()
    {
        // The hub goes first, while the servers it talks to still exist. The objects also have
        // this test as their parent, but without the explicit deletes they would live on,
        // connected, until all tests had ended.
        delete hub;
        hub = nullptr;
        delete server;
        server = nullptr;
        delete service;
        service = nullptr;
    }

    // The delays are read from the connection as configured, before the faster scheduler has any
    // effect on them. No negotiation has reached the server, so construction alone does not
    // connect.
    void hubIsBuiltWithItsReconnectDelays()
    {
        QCOMPARE(hub->stateName(), QStringLiteral("Disconnected"));
        QCOMPARE(hub->connection()->reconnectDelays(), (QList<int>{2000, 5000, 10000, 20000}));
        QCOMPARE(hub->connection()->url().path(), QStringLiteral("/paymentHub"));
        QVERIFY(server->negotiations().isEmpty());
    }

    void joinsOnceAndLogsTheStart()
    {
        QSignalSpy changed(hub, &PaymentHub::changed);
        // Expected messages have to be registered before the call that logs them. Qt Test fails
        // the test if one of them does not appear, so these lines are checks as well as filters.
        QTest::ignoreMessage(QtInfoMsg, "PaymentHub started successfully.");
        QTest::ignoreMessage(QtInfoMsg, "Joining payment room for sale: sale-A");
        joinRoom(QStringLiteral("sale-A"));
        QCOMPARE(hub->saleId(), std::optional<QString>(QStringLiteral("sale-A")));
        QCOMPARE(invoked(), QStringList{"JoinPayment:sale-A"});
        QVERIFY(changed.count() >= 1);
        QTRY_COMPARE(remoteLogs().size(), 1);
        QCOMPARE(remoteLogs().first(),
                 (QJsonObject{{"username", "PaymentHub: sale-A"}, {"note", "success"}, {"url", "paymentSocket"}}));
        // The log line is sent without an authorization header.
        QVERIFY(!service->requestsTo(QStringLiteral("log")).first().hasHeader("authorization"));

        // A second join for the same order while connected ends early: the lists of invocations
        // and negotiations stay as they were after the first.
        QTest::ignoreMessage(QtInfoMsg, "Already connected to payment room for sale sale-A.");
        QVERIFY(await(hub->startAndJoinPayment(QStringLiteral("sale-A"))));
        QCOMPARE(invoked(), QStringList{"JoinPayment:sale-A"});
        QCOMPARE(server->negotiations().size(), 1);
    }

    // The old room is left before the new one is joined, and both calls use the open connection,
    // which is why there is still a single negotiation.
    void movingToAnotherOrderLeavesFirst()
    {
        joinRoom(QStringLiteral("sale-A"));
        QTest::ignoreMessage(QtInfoMsg, "Leaving payment room for sale: sale-A");
        QVERIFY(await(hub->startAndJoinPayment(QStringLiteral("sale-B"))));
        QCOMPARE(invoked(), (QStringList{"JoinPayment:sale-A", "LeavePayment:sale-A", "JoinPayment:sale-B"}));
        QCOMPARE(hub->saleIdText(), QStringLiteral("sale-B"));
        QCOMPARE(server->negotiations().size(), 1);
    }

    // A refused start still lets the call complete and keeps the order id, but nothing is invoked
    // because there is no connection. The remote log differs from the successful one in its
    // "PaymentHub Failed: " prefix and carries a non-empty note.
    void failedStartStillRemembersTheOrder()
    {
        server->refuseNegotiation();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error starting PaymentHub connection: .+"));
        QVERIFY(await(hub->startAndJoinPayment(QStringLiteral("sale-C"))));
        QCOMPARE(hub->saleId(), std::optional<QString>(QStringLiteral("sale-C")));
        QCOMPARE(hub->state(), PaymentHub::State::Disconnected);
        QVERIFY(server->invocations().isEmpty());
        QTRY_COMPARE(remoteLogs().size(), 1);
        QCOMPARE(remoteLogs().first().value("username").toString(), QStringLiteral("PaymentHub Failed: sale-C"));
        QVERIFY(!remoteLogs().first().value("note").toString().isEmpty());
        QCOMPARE(remoteLogs().first().value("url").toString(), QStringLiteral("paymentSocket"));
    }

    void failedJoinKeepsTheOrderWithoutNotifying()
    {
        server->setError(QStringLiteral("JoinPayment"), QStringLiteral("no such room"));
        // The connection is started on its own, before the spy exists, so that the spy sees only
        // what the failing join emits.
        QVERIFY(await(hub->connection()->start()));
        QSignalSpy changed(hub, &PaymentHub::changed);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error invoking 'JoinPayment': .*no such room"));
        QVERIFY(await(hub->startAndJoinPayment(QStringLiteral("sale-D"))));
        QCOMPARE(hub->saleIdText(), QStringLiteral("sale-D"));
        QCOMPARE(changed.count(), 0);
    }

    void emptyIdIsNeverSent()
    {
        // An empty id still opens the connection but sends no JoinPayment. It does not count as a
        // room to leave either: the join of sale-E that follows is the only invocation.
        joinRoom(QString());
        QVERIFY(server->invocations().isEmpty());
        QVERIFY(await(hub->startAndJoinPayment(QStringLiteral("sale-E"))));
        QCOMPARE(invoked(), QStringList{"JoinPayment:sale-E"});
    }

    void leaveAndStopWhileConnectedStopsWithoutLeaving()
    {
        joinRoom(QStringLiteral("sale-A"));
        QSignalSpy changed(hub, &PaymentHub::changed);
        QTest::ignoreMessage(QtInfoMsg, "PaymentHub stopped.");
        QVERIFY(await(hub->leaveAndStop()));
        QCOMPARE(hub->stateName(), QStringLiteral("Disconnected"));
        QVERIFY(!hub->saleId());
        // The closed connection notifies too.
        QCOMPARE(changed.count(), 2);
        // The list still holds just the join: stopping closes the connection without sending
        // LeavePayment.
        QCOMPARE(invoked(), QStringList{"JoinPayment:sale-A"});

        // The next join starts the connection again.
        joinRoom(QStringLiteral("sale-A"));
        // A second negotiation shows that the stopped connection was really replaced by a new one.
        QCOMPARE(server->negotiations().size(), 2);
    }

    // With no connection to close, only forgetting the order notifies, so one change is expected
    // here against two when leaving while connected.
    void leaveAndStopWhileDisconnectedOnlyForgets()
    {
        server->refuseNegotiation();
        QVERIFY(await(hub->startAndJoinPayment(QStringLiteral("sale-A"))));
        QVERIFY(hub->saleId());
        QSignalSpy changed(hub, &PaymentHub::changed);
        QVERIFY(await(hub->leaveAndStop()));
        QVERIFY(!hub->saleId());
        QCOMPARE(changed.count(), 1);
    }

    void rejoinsAfterAReconnect()
    {
        joinRoom(QStringLiteral("sale-A"));
        // Taken before the drop, so that the second join can be shown to come over a different
        // connection and not to be a repeat on the old one.
        const QString first = server->invocations().first().connectionId;
        QTest::ignoreMessage(QtInfoMsg, "PaymentHub reconnecting...");
        QTest::ignoreMessage(QtInfoMsg, "PaymentHub reconnected!");
        server->dropAll();
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("JoinPayment")).size(), 2);
        const HubInvocation again = server->invocationsOf(QStringLiteral("JoinPayment")).last();
        QCOMPARE(again.arguments, QJsonArray{"sale-A"});
        QVERIFY(again.connectionId != first);
        QCOMPARE(hub->state(), PaymentHub::State::Connected);
    }

    // Pushes sent while the connection was down are lost: after it joins the room again, the
    // order is read again.
    void reloadsTheOrderAfterARejoin()
    {
        joinRoom(QStringLiteral("sale-A"));
        // The local order starts as under payment, so the paid status at the end can only have
        // come from the reload.
        DataProvider::instance()->setMemberSale(MemberSale::fromJson(order(underPayment, restaurant, QJsonArray{})));
        // Meanwhile the service took the payment; its push went nowhere.
        service->script("GET", QStringLiteral("member/sale/get"),
                        FakeReply::envelope(order(paid, restaurant, QJsonArray{payment("p", 10, 27000, "2026-03-14T10:00:00")})));
        server->dropAll();
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("JoinPayment")).size(), 2);
        QTRY_COMPARE(service->requestsTo(QStringLiteral("member/sale/get")).size(), 1);
        QCOMPARE(service->requestsTo(QStringLiteral("member/sale/get")).first().queryValue("id"), QStringLiteral("sale-A"));
        // The request is recorded before its reply has been handled, so the stored order is polled
        // too. It is optional and starts out empty in each test, hence the check before reading
        // it.
        QTRY_VERIFY(DataProvider::instance()->memberSale()
                    && DataProvider::instance()->memberSale()->orderStatus == OrderStatus::paid);
    }

    // However many pushes arrive, one reload runs at a time and at most one more follows it,
    // which reads the latest state.
    void manyPushesGiveAtMostTwoReloads()
    {
        joinRoom(QStringLiteral("sale-A"));
        // The first reload is slow, so that the pushes arrive while it runs.
        FakeReply slow = FakeReply::envelope(order(underPayment, restaurant, QJsonArray{}));
        slow.delayMs = 300;
        service->script("GET", QStringLiteral("member/sale/get"), slow);
        // Answers the reloads that come after the slow scripted one. Only this reply says paid, so
        // the final status check needs a second reload, one that started after the pushes began to
        // arrive.
        service->on("GET", QStringLiteral("member/sale/get"), [](const RecordedRequest &) {
            return FakeReply::envelope(order(paid, restaurant, QJsonArray{payment("p", 10, 27000, "2026-03-14T10:00:00")}));
        });
        QSignalSpy pulses(hub, &PaymentHub::heavyImpact);
        // Each push logs an info line, and 2000 of them would flood the output. The rules apply to
        // the whole process and are cleared below, because other tests wait for info messages of
        // the hub.
        QLoggingCategory::setFilterRules(QStringLiteral("vurn.payments.hub.info=false"));
        for (int i = 0; i < 2000; ++i)
            server->push(PaymentHub::onPaymentChanged, QJsonArray{QJsonObject{{"n", i}}});
        QTRY_COMPARE_WITH_TIMEOUT(pulses.count(), 2000, 20000);
        // All the pulses can be counted while the last reload is still running. Counting requests
        // before it ends could miss one, and the stored order might still be the older one.
        QTRY_VERIFY(!hub->reloading());
        QLoggingCategory::setFilterRules(QString());
        const int reloads = service->requestsTo(QStringLiteral("member/sale/get")).size();
        QVERIFY2(reloads >= 1 && reloads <= 2, qPrintable(QString::number(reloads)));
        QVERIFY(DataProvider::instance()->memberSale());
        QCOMPARE(DataProvider::instance()->memberSale()->orderStatus, OrderStatus::paid);
    }

    void reloadSortsPaymentsNewestFirst_data()
    {
        QTest::addColumn<QJsonArray>("payments");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("all dated") << QJsonArray{payment("p1", 10, 1000, "2026-03-14T10:00:00"),
                                                 payment("p2", 10, 1000, "2026-03-14T12:00:00"),
                                                 payment("p3", 10, 1000, "2026-03-14T11:00:00")}
                                   << QStringList{"p2", "p3", "p1"};
        // A single missing date switches the sorting off for the whole list: p1, p2, p3 stay as
        // sent, even though p3 is newer than p1.
        QTest::newRow("one without a date keeps the service's order")
            << QJsonArray{payment("p1", 10, 1000, "2026-03-14T10:00:00"), payment("p2", 10, 1000, ""),
                          payment("p3", 10, 1000, "2026-03-14T11:00:00")}
            << QStringList{"p1", "p2", "p3"};
    }

    void reloadSortsPaymentsNewestFirst()
    {
        QFETCH(QJsonArray, payments);
        QFETCH(QStringList, order);
        joinRoom(QStringLiteral("sale-A"));
        // The fetched variable named order hides the helper function of that name, so the helper
        // is called through the global scope.
        service->script("GET", QStringLiteral("member/sale/get"),
                        FakeReply::envelope(::order(underPayment, restaurant, payments)));
        QSignalSpy changed(hub, &PaymentHub::changed);
        QVERIFY(await(hub->reqGetSale(false)));
        // (A remote log line may arrive after the reload: look at the reload itself.)
        const QList<RecordedRequest> reloads = service->requestsTo(QStringLiteral("member/sale/get"));
        QVERIFY(!reloads.isEmpty());
        QCOMPARE(reloads.last().queryValue("id"), QStringLiteral("sale-A"));
        const auto &sale = DataProvider::instance()->memberSale();
        QVERIFY(sale);
        QStringList ids;
        for (const MemberSalePayment &p : sale->payments)
            ids << p.id;
        QCOMPARE(ids, order);
        // The spy was created after the join, so this is the reload alone: storing the order and
        // its sorted payments notifies once, not once for each payment.
        QCOMPARE(changed.count(), 1);
    }

    void partialQrPaymentClosesTheDialog_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("firstPayment");
        QTest::addColumn<bool>("closes");
        // Qt Test compares the type of each value with that of its column, so the local enum
        // values are cast to int. The rows change one condition at a time: the dialog closes only
        // for an order that is not vip, is under payment, and has a QR payment as its newest.
        QTest::newRow("qpay, under payment") << int(restaurant) << int(underPayment) << PaymentType::qpay << true;
        QTest::newRow("socialpay, under payment") << int(restaurant) << int(underPayment) << PaymentType::socialPay << true;
        QTest::newRow("vip, qpay") << int(vip) << int(underPayment) << PaymentType::qpay << false;
        QTest::newRow("cash") << int(restaurant) << int(underPayment) << PaymentType::cash << false;
        QTest::newRow("paid") << int(restaurant) << int(paid) << PaymentType::qpay << false;
    }

    void partialQrPaymentClosesTheDialog()
    {
        QFETCH(int, type);
        QFETCH(int, status);
        QFETCH(int, firstPayment);
        QFETCH(bool, closes);
        joinRoom(QStringLiteral("sale-A"));
        // The newest payment decides, whatever order the service sends them in.
        const QJsonArray payments{payment("old", PaymentType::cash, 500, "2026-03-14T09:00:00"),
                                  payment("new", firstPayment, 500, "2026-03-14T10:00:00")};
        // The hub hands out a handle for each opened dialog and sends it back with the close
        // request, so a dialog can tell whether the request is meant for it.
        const int dialog = hub->qrDialogOpened();
        QSignalSpy closed(hub, &PaymentHub::closeQrDialog);
        // Two partial payments arrive while the dialog is open: it is asked to close once.
        for (int i = 0; i < 2; ++i) {
            service->script("GET", QStringLiteral("member/sale/get"), FakeReply::envelope(order(status, type, payments)));
            QVERIFY(await(hub->reqGetSale(false)));
        }
        // The second reload carries the same partial payment, yet the count stays at one: a dialog
        // that has been asked to close is not asked again.
        QCOMPARE(closed.count(), closes ? 1 : 0);
        if (closes)
            QCOMPARE(closed.first().first().toInt(), dialog);
        hub->qrDialogClosed(dialog);
    }

    // The same under-paid qpay order is loaded twice. The first time no dialog is open and nothing
    // is emitted; the second time one is open and the signal carries its handle, not that of the
    // dialog closed earlier.
    void partialQrPaymentWithoutADialogClosesNothing()
    {
        joinRoom(QStringLiteral("sale-A"));
        const QJsonArray payments{payment("new", PaymentType::qpay, 500, "2026-03-14T10:00:00")};
        QSignalSpy closed(hub, &PaymentHub::closeQrDialog);
        // A dialog that was closed by hand is not asked again, and a later dialog gets its own handle.
        const int first = hub->qrDialogOpened();
        hub->qrDialogClosed(first);
        service->script("GET", QStringLiteral("member/sale/get"), FakeReply::envelope(order(underPayment, restaurant, payments)));
        QVERIFY(await(hub->reqGetSale(false)));
        QCOMPARE(closed.count(), 0);
        const int second = hub->qrDialogOpened();
        QVERIFY(second != first);
        service->script("GET", QStringLiteral("member/sale/get"), FakeReply::envelope(order(underPayment, restaurant, payments)));
        QVERIFY(await(hub->reqGetSale(false)));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().first().toInt(), second);
        hub->qrDialogClosed(second);
    }

    // Follows one paid order through its print states: requested, failed, confirmed. The hub
    // remembers the request by order id, so three reloads emit one print signal and leave one log
    // entry, which stays unprinted until printFinished reports success.
    void paidKioskOrderPrintsOncePerRun()
    {
        Utils::state().setAppMode(AppMode::kiosk);
        joinRoom(QStringLiteral("sale-A"));
        QSignalSpy printed(hub, &PaymentHub::printReceipt);
        for (int i = 0; i < 3; ++i) {
            service->script("GET", QStringLiteral("member/sale/get"),
                            FakeReply::envelope(order(paid, restaurant, QJsonArray{payment("p", 10, 27000, "2026-03-14T10:00:00")})));
            QVERIFY(await(hub->reqGetSale(false)));
        }
        QCOMPARE(printed.count(), 1);
        QCOMPARE(printed.first().first().value<MemberSale>().id, QStringLiteral("sale-A"));
        QCOMPARE(hub->printLogs().size(), 1);
        QCOMPARE(hub->printLogs().first().id, QStringLiteral("sale-A"));
        QVERIFY(!hub->printLogs().first().printed);

        // A failed print is reported and not sent again by the reloads of this run.
        QSignalSpy failed(hub, &PaymentHub::printFailed);
        // Reporting a failure emits printFailed with the reason as its second argument and keeps
        // the existing entry. That entry is what stops the next reload from printing again.
        hub->printFinished(QStringLiteral("sale-A"), false, QStringLiteral("Алдаа гарлаа 500"));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("Алдаа гарлаа 500"));
        QCOMPARE(hub->printLogs().size(), 1);
        QVERIFY(!hub->printLogs().first().printed);
        service->script("GET", QStringLiteral("member/sale/get"),
                        FakeReply::envelope(order(paid, restaurant, QJsonArray{payment("p", 10, 27000, "2026-03-14T10:00:00")})));
        QVERIFY(await(hub->reqGetSale(false)));
        QCOMPARE(printed.count(), 1);
        QCOMPARE(failed.count(), 1);
        // Confirmed: never again.
        hub->printFinished(QStringLiteral("sale-A"), true);
        QVERIFY(hub->printLogs().first().printed);
        service->script("GET", QStringLiteral("member/sale/get"),
                        FakeReply::envelope(order(paid, restaurant, QJsonArray{payment("p", 10, 27000, "2026-03-14T10:00:00")})));
        QVERIFY(await(hub->reqGetSale(false)));
        QCOMPARE(printed.count(), 1);

        // A new run of the program (a new hub) prints it again unless told it was printed.
        PaymentHub next(server->hubUrl(QStringLiteral("paymentHub")));
        QVERIFY(await(next.startAndJoinPayment(QStringLiteral("sale-A"))));
        QSignalSpy printedAgain(&next, &PaymentHub::printReceipt);
        service->script("GET", QStringLiteral("member/sale/get"),
                        FakeReply::envelope(order(paid, restaurant, QJsonArray{payment("p", 10, 27000, "2026-03-14T10:00:00")})));
        QVERIFY(await(next.reqGetSale(false)));
        QCOMPARE(printedAgain.count(), 1);

        PaymentHub third(server->hubUrl(QStringLiteral("paymentHub")));
        // The ids are handed over before the first reload, since that reload is what decides on
        // printing.
        third.setPrinted({QStringLiteral("sale-A")});
        QVERIFY(await(third.startAndJoinPayment(QStringLiteral("sale-A"))));
        QSignalSpy printedThird(&third, &PaymentHub::printReceipt);
        service->script("GET", QStringLiteral("member/sale/get"),
                        FakeReply::envelope(order(paid, restaurant, QJsonArray{payment("p", 10, 27000, "2026-03-14T10:00:00")})));
        QVERIFY(await(third.reqGetSale(false)));
        QCOMPARE(printedThird.count(), 0);
        Utils::state().setAppMode(AppMode::user);
    }

    // Relies on the user mode set before each test. The order is just as paid as in the kiosk
    // test, but neither a print signal nor a log entry results.
    void paidOrderOutsideKioskIsNotPrinted()
    {
        joinRoom(QStringLiteral("sale-A"));
        QSignalSpy printed(hub, &PaymentHub::printReceipt);
        service->script("GET", QStringLiteral("member/sale/get"), FakeReply::envelope(order(paid, restaurant, QJsonArray{})));
        QVERIFY(await(hub->reqGetSale(false)));
        QCOMPARE(printed.count(), 0);
        QVERIFY(hub->printLogs().isEmpty());
    }

    // Covers four points of failure: the HTTP status, a refusal inside a valid reply, a body that
    // is not JSON, and an order whose id has the wrong type.
    void failedReloadChangesNothing_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("500") << FakeReply::raw(500, "oops");
        QTest::newRow("refused by the service") << FakeReply::failure(QStringLiteral("not found"));
        QTest::newRow("malformed") << FakeReply::raw(200, "{not json", "application/json");
        QTest::newRow("order that does not read") << FakeReply::envelope(QJsonObject{{"id", 5}});
    }

    void failedReloadChangesNothing()
    {
        QFETCH(FakeReply, reply);
        joinRoom(QStringLiteral("sale-A"));
        MemberSale current;
        // The id differs from that of the joined room, so any overwrite by the reload would show.
        // The reload call itself still completes, and the failure is not announced through the
        // changed signal.
        current.id = QStringLiteral("kept");
        DataProvider::instance()->setMemberSale(current);
        service->script("GET", QStringLiteral("member/sale/get"), reply);
        QSignalSpy changed(hub, &PaymentHub::changed);
        QVERIFY(await(hub->reqGetSale(false)));
        QCOMPARE(DataProvider::instance()->memberSale()->id, QStringLiteral("kept"));
        QCOMPARE(changed.count(), 0);
    }

    // A successful reply that holds no order is treated differently from a failed one: the hub
    // asks for the home screen instead of quietly keeping what it had.
    void replyWithoutAnOrderGoesHome()
    {
        joinRoom(QStringLiteral("sale-A"));
        QSignalSpy homes(hub, &PaymentHub::homeRequested);
        service->script("GET", QStringLiteral("member/sale/get"), FakeReply::envelope());
        QVERIFY(await(hub->reqGetSale(false)));
        QCOMPARE(homes.count(), 1);
    }

    // No room has been joined and the stored order was cleared, so there is no id to ask for, and
    // the service receives no request at all, not even a log line.
    void reloadWithoutAnOrderDoesNothing()
    {
        QVERIFY(await(hub->reqGetSale(false)));
        QCOMPARE(service->count(), 0);
    }

    void pushReloadsTheOrder()
    {
        joinRoom(QStringLiteral("sale-A"));
        QSignalSpy pulses(hub, &PaymentHub::heavyImpact);
        QSignalSpy changed(hub, &PaymentHub::changed);
        service->script("GET", QStringLiteral("member/sale/get"), FakeReply::envelope(order(underPayment, restaurant, QJsonArray{})));
        QTest::ignoreMessage(QtInfoMsg, "_onPaymentChanged worked");
        // The content of the push does not matter: the order is read again by the id of the joined
        // room, and the new state comes from the service, not from the pushed arguments.
        server->push(PaymentHub::onPaymentChanged, QJsonArray{QJsonObject{{"anything", 1}}});
        QTRY_COMPARE(service->requestsTo(QStringLiteral("member/sale/get")).size(), 1);
        QCOMPARE(pulses.count(), 1);
        QTRY_VERIFY(DataProvider::instance()->memberSale() && DataProvider::instance()->memberSale()->id == QStringLiteral("sale-A"));
        QVERIFY(changed.count() >= 2);
    }
};

QTEST_GUILESS_MAIN(TestPaymentHub)
#include "tst_paymentHub.moc"
