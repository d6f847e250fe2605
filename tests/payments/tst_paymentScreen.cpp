#include "appSettings.h"
#include "appState.h"
#include "branch.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "demoPayments.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "memberSale.h"
#include "paymentDoubles.h"
#include "paymentHub.h"
#include "paymentWindow.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

// The payment screen in a window against the demo service: a kiosk order paid by a QPay
// invoice, the payment announced on the payment hub, the paid view; light and dark.
class TestPaymentScreen : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestPaymentScreen() : ScreenHarness({.pictures = s("payment")}) {}

private:
    MainServiceFixture service;
    FakeHubServer *hubs = nullptr;

    QQuickItem *openScreen()
    {
        QQuickItem *stack = find(s("stack"));
        if (!stack)
            return nullptr;
        Branch branch;
        branch.id = s("B1");
        branch.masterId = s("M1");
        branch.name = s("Төв салбар");
        QVariant pushed;
        QMetaObject::invokeMethod(stack, "pushPayment", Q_RETURN_ARG(QVariant, pushed),
                                  Q_ARG(QVariant, QVariant::fromValue(branch)));
        return pushed.value<QQuickItem *>();
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        hubs = new FakeHubServer(this);
        QVERIFY(hubs->start());
        // The program's payment hub is made at its first use, at the hub server of the settings.
        AppSettings::instance().hubUrl = hubs->baseUrl();
    }

    void cleanupTestCase() { closeWindow(); }

    void init() { TestSupport::freshState(); }

    void cleanup() { closeWindow(); }

    void paysByQrInvoice_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void paysByQrInvoice()
    {
        QFETCH(bool, dark);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        Theme::instance()->setDark(dark);
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        // The demo's own payment of the invoice never comes during the test: the test pays it.
        DemoPayments::install(*service, hubs, 24 * 3600 * 1000, this);
        QJsonObject stored = DemoOrders::demoOrder(PaymentDoubles::saleId, 1042, 4, 1, s("B1"));
        stored.insert("tableNo", "17");
        service->collection("memberSales").append(stored);
        Utils::state().setAppMode(AppMode::kiosk);
        Utils::state().setOrderTableNo(s("17"));
        DataProvider::instance()->setMemberSale(MemberSale::fromJson(stored));

        QVERIFY2(open(paymentWindowQml(900, 1000), s("tst_payment_") + tag), qPrintable(failure()));
        QQuickItem *page = openScreen();
        QVERIFY(page);
        // The screen joins the order's room and reloads it.
        QTRY_VERIFY(!hubs->invocationsOf(s("JoinPayment")).isEmpty());
        QTRY_COMPARE(service->requestsTo(s("member/sale/get")).size(), 1);
        // The page has slid in (the stack takes no input while it moves).
        QQuickItem *stack = find(s("stack"));
        QVERIFY(stack);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QQuickItem *qpay = waitFor(s("method_12"));
        QVERIFY(qpay);
        QVERIFY(shown(s("summaryCard")));
        QVERIFY(shown(s("modeSwitch")));
        QCOMPARE(textOf(s("pagerNumber")), s("17"));
        save(s("main-") + tag);

        // The QPay invoice of what is due, shown as its QR code.
        QVERIFY(waitForFrame());
        click(qpay);
        QTRY_COMPARE(service->requestsTo(s("qpay/invoice/create/membersale")).size(), 1);
        QVERIFY(waitOpened(s("qrDialog")));
        const QList<RecordedRequest> invoices = service->requestsTo(s("qpay/invoice/create/membersale"));
        QCOMPARE(invoices.first().queryValue(s("memberSaleId")), PaymentDoubles::saleId);
        QVERIFY(textOf(s("qrDialogTitle")).size() > 0);
        QQuickItem *code = find(s("qrDialogCode"));
        QVERIFY(code);
        QVERIFY(code->property("modules").toInt() > 0);
        save(s("qr-") + tag);

        // A push while the order is still under payment leaves the dialog open.
        const int reloads = service->requestsTo(s("member/sale/get")).size();
        hubs->push(s("OnPaymentChanged"), QJsonArray(), s("paymentHub"));
        QTRY_COMPARE(service->requestsTo(s("member/sale/get")).size(), reloads + 1);
        QVERIFY(waitForFrame());
        QVERIFY(find(s("qrDialogCode")));

        // The customer pays; the service announces it; the dialog closes and the paid view shows.
        const double due = stored.value("pricePay").toDouble() - stored.value("pricePaid").toDouble();
        QVERIFY(DemoOrders::payOrder(*service, PaymentDoubles::saleId, 12, due));
        hubs->push(s("OnPaymentChanged"), QJsonArray(), s("paymentHub"));
        QVERIFY(waitFor(s("paidView")));
        QVERIFY(waitNoOverlay());
        QCOMPARE(textOf(s("callNumber")), s("17"));
        QVERIFY(shown(s("newOrderButton")));
        save(s("paid-") + tag);

        // A kiosk returns home on its own later; "new_order" does it now.
        QSignalSpy home(PaymentHub::instance(), &PaymentHub::homeRequested);
        QQuickItem *newOrder = shown(s("newOrderButton"));
        QVERIFY(newOrder);
        click(newOrder);
        QTRY_COMPARE(home.size(), 1);
        QVERIFY(await(PaymentHub::instance()->leaveAndStop()));
        service.stop();
    }
};

QTEST_MAIN(TestPaymentScreen)
#include "tst_paymentScreen.moc"
