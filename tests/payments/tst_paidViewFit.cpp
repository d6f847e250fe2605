/*
 * Lays out the paid view of a kiosk order at two window sizes and measures whether its parts fit.
 * A run stores one sale in the fake main service, pays its open amount there and gives the data
 * provider the same record, all before the payment window opens and its stack is asked to push the
 * payment page. Measuring starts once the view has settled. Layout faults are gathered first and
 * reported together, after the picture has been saved.
 */
#include "appSettings.h"
#include "branch.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "demoPayments.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "layoutProbe.h"
#include "memberSale.h"
#include "paymentDoubles.h"
#include "paymentHub.h"
#include "paymentWindow.h"
#include "screenHarness.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

// The payment screen's paid view of a kiosk order with a citizen's e-receipt, in the program's
// window sizes: the number, the receipt's QR code and its button show whole, above the
// new-order button and apart from it.
class TestPaidViewFit : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestPaidViewFit() : ScreenHarness({.pictures = s("paidfit")}) {}

private:
    MainServiceFixture service;
    FakeHubServer *hubs = nullptr;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        // Parented to the test object, so one hub server serves both sizes and is deleted along
        // with the test.
        hubs = new FakeHubServer(this);
        QVERIFY(hubs->start());
        AppSettings::instance().hubUrl = hubs->baseUrl();
    }

    void init() { TestSupport::freshState(); }

    void cleanup()
    {
        // The window goes first, so the screen is gone before the hub is left and the service it
        // talks to stops.
        closeWindow();
        QVERIFY(await(PaymentHub::instance()->leaveAndStop()));
        service.stop();
    }

    void paidViewFits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1024x768") << 1024 << 768;
        QTest::newRow("1280x800") << 1280 << 800;
    }

    void paidViewFits()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoPayments::install(*service, hubs, 24 * 3600 * 1000, this);
        QJsonObject stored = DemoOrders::demoOrder(PaymentDoubles::saleId, 1042, 4, 1, s("B1"));
        stored.insert("tableNo", "17");
        service->collection("memberSales").append(stored);
        // What is still open on the sale, so the payment below covers it exactly whatever part the
        // demo order counts as paid.
        const double due = stored.value("pricePay").toDouble() - stored.value("pricePaid").toDouble();
        QVERIFY(DemoOrders::payOrder(*service, PaymentDoubles::saleId, 12, due));
        Utils::state().setAppMode(AppMode::kiosk);
        Utils::state().setOrderTableNo(s("17"));
        // stored is this function's own value, so the payment made in the service has not changed
        // it: the provider gets the sale as it stood before paying.
        DataProvider::instance()->setMemberSale(MemberSale::fromJson(stored));

        QVERIFY2(open(paymentWindowQml(width, height), s("tst_paidViewFit")), qPrintable(failure()));
        QQuickItem *stack = find(s("stack"));
        QVERIFY(stack);
        Branch branch;
        branch.id = s("B1");
        branch.masterId = s("M1");
        branch.name = s("Төв салбар");
        QVariant pushed;
        // The function is called by name, with its argument and result as QVariant. A failed call
        // leaves pushed empty, which the next check catches.
        QMetaObject::invokeMethod(stack, "pushPayment", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, QVariant::fromValue(branch)));
        QVERIFY(pushed.value<QQuickItem *>());
        // While the stack is busy the page may still be moving, and positions measured then would
        // be wrong.
        QTRY_VERIFY(!stack->property("busy").toBool());
        QVERIFY(waitFor(s("paidView"), 5000));
        QVERIFY(waitNoOverlay());
        QTRY_COMPARE(textOf(s("callNumber")), s("17"));
        QQuickItem *approval = waitFor(s("approvalButton"));
        QQuickItem *qr = shown(s("receiptQr"));
        QQuickItem *number = shown(s("callNumber"));
        QQuickItem *newOrder = shown(s("newOrderButton"));
        QVERIFY(approval);
        QVERIFY(qr);
        QVERIFY(number);
        QVERIFY(newOrder);
        QVERIFY(waitForFrame());
        QStringList faults;
        for (QQuickItem *part : {number, qr, approval}) {
            // Two measurements for three parts, plus the window check below, give at most seven
            // faults in one report.
            for (const QString &fault : {LayoutProbe::unclipped(part), LayoutProbe::apart(part, newOrder)})
                if (!fault.isEmpty())
                    faults << fault;
        }
        if (const QString fault = LayoutProbe::insideWindow(newOrder); !fault.isEmpty())
            faults << fault;
        // Saved before the verdict, because a failing QVERIFY2 returns at once and the picture
        // would be missing just when it is needed.
        save(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestPaidViewFit)
#include "tst_paidViewFit.moc"
