// Every call of the main service that pays or changes something reaches the service once, even
// when the connection is cut after the service read the request: whatever its verb, the HTTP
// client never sends it again by itself.
#include "chefOrder.h"
#include "customNotification.h"
#include "giftcard.h"
#include "invoices.h"
#include "member.h"
#include "memberSale.h"
#include "menu.h"
#include "paymentDoubles.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QtTest>

using TestSupport::await;

namespace {
// Turns the name in a data row into the call it stands for and returns the task without awaiting
// it, so the caller decides how to wait. The names must match those in
// cutConnectionSendsOnlyOnce_data. Names are used instead of tasks because building a task in the
// data function would already start the request.
QCoro::Task<MyResult> callOf(const QString &name)
{
    const QString id = PaymentDoubles::saleId;
    // 10 is the value of PaymentType::cash, which makes this the cash payment of the first row.
    if (name == QLatin1String("pay"))
        return MemberSale::requestPay(MemberSale::toMapPay(id, QStringLiteral("B1"), 10, 15000));
    if (name == QLatin1String("giftcard"))
        return Giftcard::requestUse(QStringLiteral("AB12CD"), id);
    if (name == QLatin1String("employee"))
        return MemberSale::requestUseEmployeeCode(id, QStringLiteral("000123"));
    if (name == QLatin1String("qpay"))
        return Qpay::requestCreate(id, 15000);
    if (name == QLatin1String("socialpay"))
        return SocialPay::requestCreate(id, 15000);
    if (name == QLatin1String("digipay"))
        return DigipayInvoice::requestCreate(id, 15000);
    if (name == QLatin1String("hipay"))
        return HipayInvoice::requestCreate(id, 15000);
    if (name == QLatin1String("toki"))
        return TokiInvoice::requestCreate(id, 15000);
    if (name == QLatin1String("cancel"))
        return MemberSale::requestCancel(id);
    if (name == QLatin1String("tableNo"))
        return MemberSale::requestUpdateTableNo(id, 12);
    if (name == QLatin1String("waiters"))
        return ChefOrder::requestCallToWaiters(id);
    if (name == QLatin1String("forgot"))
        return Member::requestForgot(QStringLiteral("99119911"));
    if (name == QLatin1String("visible"))
        return Menu::requestItemVisible(QStringLiteral("P1"), false);
    if (name == QLatin1String("plan"))
        return Menu::requestPlanCreate(QStringLiteral("B1"), QStringLiteral("2026-12-15"));
    if (name == QLatin1String("read")) {
        CustomNotification notification;
        notification.id = QStringLiteral("N1");
        return notification.requestRead();
    }
    // Reached by "ebarimt", which has no branch of its own. A misspelled name would land here too,
    // and its row would then fail because the request went to another path.
    return MemberSale::requestEbarimtTakeAgain(id);
}
} // namespace

// Runs the same check over sixteen calls: cut the connection, then count what arrived. Most of
// these calls change something although they are sent as GET, so a repeat cannot be taken as
// harmless from the verb alone.
class TestPayingCallsSentOnce : public QObject
{
    Q_OBJECT

    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }
    // Runs before each row, and cleanup after it, so the requests counted belong to one call.
    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
    }
    void cleanup() { service.stop(); }

    // A new paying or changing call needs a row here and a branch in callOf. The verb and path
    // must be those the call really uses, since the replies are scripted for that pair.
    void cutConnectionSendsOnlyOnce_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::newRow("cash payment") << "pay" << QByteArray("POST") << "member/sale/pay";
        QTest::newRow("gift card") << "giftcard" << QByteArray("GET") << "member/sale/giftcard/use";
        QTest::newRow("employee code") << "employee" << QByteArray("GET") << "member/sale/employee/code/use";
        QTest::newRow("QPay invoice") << "qpay" << QByteArray("GET") << "qpay/invoice/create/membersale";
        QTest::newRow("SocialPay invoice") << "socialpay" << QByteArray("GET") << "socialpay/invoice/create/membersale";
        QTest::newRow("Digipay invoice") << "digipay" << QByteArray("GET") << "digipay/invoice/create/membersale";
        QTest::newRow("Hipay invoice") << "hipay" << QByteArray("POST") << "hipay/invoice";
        QTest::newRow("Toki invoice") << "toki" << QByteArray("POST") << "toki/invoice";
        QTest::newRow("order cancelled") << "cancel" << QByteArray("GET") << "member/sale/cancel";
        QTest::newRow("pager number") << "tableNo" << QByteArray("GET") << "member/sale/update/tableNo";
        QTest::newRow("e-receipt issued again") << "ebarimt" << QByteArray("GET") << "member/sale/ebarimt/take/again";
        QTest::newRow("waiters called") << "waiters" << QByteArray("GET") << "call/waiters";
        QTest::newRow("password code sent") << "forgot" << QByteArray("GET") << "member/forgot";
        QTest::newRow("menu item hidden") << "visible" << QByteArray("GET") << "branch/menu/item/visible";
        QTest::newRow("day plan created") << "plan" << QByteArray("GET") << "branch/plan/create";
        QTest::newRow("notification read") << "read" << QByteArray("GET") << "notification/update/read";
    }

    void cutConnectionSendsOnlyOnce()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        // With drop set, the connection is cut instead of answered, after the request has been
        // read and recorded. That is the doubtful case: the client cannot know whether the payment
        // was made.
        FakeReply cut;
        cut.drop = true;
        // The first cut meets the call itself, the second and third would meet silent repeats, and
        // a fourth attempt would reach the success scripted below. A client that repeats is thus
        // caught either by the count or by a result that looks good.
        for (int i = 0; i < 3; ++i)
            service->script(verb, path, cut);
        // A request sent again would be answered as a success.
        service->script(verb, path, FakeReply::envelope());
        const std::optional<MyResult> result = await(callOf(call));
        // Having no result at all is checked apart from having a result that reports a failure.
        QVERIFY(result);
        QVERIFY(!result->status);
        // The kind matters as well as the failure: the caller has to learn that the connection
        // broke, not that the service refused.
        QCOMPARE(result->kind(), FailureKind::noConnection);
        // Looked up by path alone, so a repeat sent with a different verb would be counted too.
        const QList<RecordedRequest> sent = service->requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, verb);
    }
};

QTEST_GUILESS_MAIN(TestPayingCallsSentOnce)
#include "tst_payingCallsSentOnce.moc"
