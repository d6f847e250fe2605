// The payment hub drops while a card is charged: the service's news of the payment is lost, yet
// the payment screen still ends on the paid view.
#include "appSettings.h"
#include "dataProvider.h"
#include "demoOrders.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "paymentDoubles.h"
#include "paymentHub.h"
#include "paymentWidgetModel.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QtTest>

using namespace PaymentDoubles;

namespace {
// A reader whose sale the service takes while the hub is down: the sale approves and the order
// is paid on the service, but no push reaches the program.
class ChargingReader final : public PaymentDevice
{
public:
    ChargingReader() { PaymentDevice::install(this); }
    ~ChargingReader() override { PaymentDevice::install(nullptr); }

    std::function<void()> whileCharging;
    int sales = 0;

    std::optional<PaymentRole> role() const override { return PaymentDoubles::role(); }
    bool readerConnected() const override { return true; }
    QCoro::Task<bool> isConnected() override { co_return true; }
    QCoro::Task<QJsonObject> readerSale(double, QString, QString) override
    {
        ++sales;
        if (whileCharging)
            whileCharging();
        co_return QJsonObject{{"status_code", "ok"},
                              {"ret", QJsonObject{{"resp_code", "000"}, {"amount", "1500000"}, {"trace_no", "1042"}}}};
    }
    std::optional<QString> tranErrorMsg(const QString &) const override { return QString(); }
};
} // namespace

class TestPaymentHubDrop : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    FakeHubServer *hubServer = nullptr;

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        hubServer = new FakeHubServer(this);
        QVERIFY(hubServer->start());
        // The process's hub is made at its first use, at this server.
        AppSettings::instance().hubUrl = hubServer->hubUrl(QString()).toString();
        PaymentHub *hub = PaymentHub::instance();
        QCOMPARE(hub->connection()->url(), hubServer->hubUrl(QStringLiteral("paymentHub")));
        // Reconnect delays run ten times faster: the attempts still span the whole sale.
        hub->connection()->setScheduler([](int ms, QObject *context, std::function<void()> fire) {
            QTimer::singleShot(ms / 10, context, std::move(fire));
        });
    }

    void init()
    {
        TestSupport::freshState();
        Utils::state().setAppMode(AppMode::kiosk);
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        service->collection("memberSales").append(DemoOrders::demoOrder(saleId, 1042, 4, 1, "B1"));
    }

    void cleanup()
    {
        QVERIFY(TestSupport::await(PaymentHub::instance()->leaveAndStop()));
        DataProvider::instance()->setMemberSale(std::nullopt);
        service.stop();
    }

    void droppedHubDuringACardPaymentStillEndsPaid()
    {
        ScriptedPrompts prompts;
        ChargingReader reader;
        service->script("POST", "databank/bt", FakeReply::envelope());
        PaymentHub *hub = PaymentHub::instance();

        std::optional<MemberSale> current = MemberSale::fromJson(service->collection("memberSales").last().toObject());
        QVERIFY(current);
        DataProvider::instance()->setMemberSale(current);
        PaymentWidgetModel screen;
        Branch branch;
        branch.id = QStringLiteral("B1");
        screen.setBranch(branch);
        QSignalSpy reloaded(DataProvider::instance(), &DataProvider::memberSaleChanged);
        screen.start();
        QTRY_COMPARE(hub->state(), PaymentHub::State::Connected);
        QTRY_COMPARE(hubServer->invocationsOf(QStringLiteral("JoinPayment")).size(), 1);
        // The screen's own reload at its start has read the unpaid order: whatever shows the
        // payment later comes after the sale.
        QTRY_COMPARE(service->requestsTo("member/sale/get").size(), 1);
        QTRY_VERIFY(!reloaded.isEmpty());
        QVERIFY(!screen.paid());
        const double due = screen.order().pricePay - screen.order().pricePaid;
        QVERIFY(due > 0);

        // The hub server goes away in the middle of the sale, and is back only once it ended.
        reader.whileCharging = [&] {
            hubServer->refuseNegotiation();
            hubServer->dropAll();
            QVERIFY(DemoOrders::payOrder(*service, saleId, 8, due));
        };
        int card = -1;
        for (int i = 0; i < screen.order().paymentMethods.size(); ++i) {
            if (screen.order().paymentMethods.at(i).paymentType == PaymentTypes::reader)
                card = i;
        }
        QVERIFY(card >= 0);
        screen.tapMethod(card);
        QTRY_COMPARE(reader.sales, 1);
        QTRY_VERIFY(!screen.handling());
        hubServer->allowNegotiation();

        QTRY_VERIFY_WITH_TIMEOUT(screen.paid(), 10000);
        QCOMPARE(service->requestsTo("databank/bt").size(), 1);
        QTRY_COMPARE(hub->state(), PaymentHub::State::Connected);
        QTRY_VERIFY(hubServer->invocationsOf(QStringLiteral("JoinPayment")).size() >= 2);
    }
};

QTEST_GUILESS_MAIN(TestPaymentHubDrop)
#include "tst_paymentHubDrop.moc"
