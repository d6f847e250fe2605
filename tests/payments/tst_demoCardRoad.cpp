#include "appState.h"
#include "dataBankService.h"
#include "demoCardReader.h"
#include "demoDevices.h"
#include "demoOrders.h"
#include "demoPayments.h"
#include "dtbLink.h"
#include "dtbLinkSettings.h"
#include "dtbSaleJournal.h"
#include "fakeMainService.h"
#include "methodChannelDtbLink.h"
#include "paymentDoubles.h"
#include "paymentRoads.h"
#include "preferences.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QtTest>

using TestSupport::await;

namespace {
// The kiosk's side of the card road: its role as the demo service pairs it, and the reader
// flag as the reader answers it. The card sale itself is the program's own.
class DemoKioskDevice final : public PaymentDevice, public ReaderFlag
{
public:
    DemoKioskDevice() { PaymentDevice::install(this); }
    ~DemoKioskDevice() override { PaymentDevice::install(nullptr); }

    std::optional<PaymentRole> held;
    bool flag = false;

    std::optional<PaymentRole> role() const override { return held; }
    bool readerConnected() const override { return flag; }
    QCoro::Task<bool> isConnected() override
    {
        DtbLink link;
        auto asking = link.bluetoothIsConnected();
        const std::optional<bool> answer = co_await std::move(asking);
        flag = answer.value_or(false);
        co_return flag;
    }
    bool refreshReaderFlag() override { return flag; }
};

// The settings the demo service hands the program, applied as the program reads them at start.
void useEnvironment(const QStringList &lines)
{
    for (const QString &line : lines)
        qputenv(line.section(QLatin1Char('='), 0, 0).toUtf8().constData(), line.section(QLatin1Char('='), 1).toUtf8());
    DtbLinkSettings::instance() = DtbLinkSettings::load();
}

QJsonObject storedOrder(FakeMainService &service, const QString &id)
{
    for (const QJsonValue &order : service.collection(QStringLiteral("memberSales"))) {
        if (order.toObject().value(QStringLiteral("id")).toString() == id)
            return order.toObject();
    }
    return {};
}
} // namespace

// The demo's card road end to end: the demo kiosk role, the demo reader plug-in found and
// connected by the reader start-up, the program's card sale against the demo processor, and the
// sale's report that marks the demo order paid. Every part talks over its socket.
class TestDemoCardRoad : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    std::unique_ptr<DemoCardReader::Terminal> terminal;
    std::unique_ptr<MethodChannelDtbLink> link;
    std::unique_ptr<PaymentDoubles::ScriptedPrompts> prompts;
    std::unique_ptr<DemoKioskDevice> device;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        QVERIFY(service.start());
        DemoOrders::installDemoData(*service);
        DemoPayments::install(*service, nullptr, 600000, this);
        terminal = std::make_unique<DemoCardReader::Terminal>();
        QString error;
        QVERIFY2(terminal->start(&error), qPrintable(error));
        QVERIFY(DemoCardReader::storeTerminal(*terminal));
        useEnvironment(terminal->environment());
        link = std::make_unique<MethodChannelDtbLink>();
        DtbLinkPlatform::setInstance(link.get());
        prompts = std::make_unique<PaymentDoubles::ScriptedPrompts>();
        device = std::make_unique<DemoKioskDevice>();
    }

    void cleanup()
    {
        device.reset();
        prompts.reset();
        DtbLinkPlatform::setInstance(nullptr);
        link.reset();
        terminal.reset();
        service.stop();
    }

    // Plain HTTP is taken for a processor on this machine only.
    void processorScheme_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("loopback") << QStringLiteral("127.0.0.1:8443") << QStringLiteral("http");
        QTest::newRow("localhost") << QStringLiteral("localhost") << QStringLiteral("http");
        QTest::newRow("another host") << QStringLiteral("dtb.example.mn:80") << QStringLiteral("https");
    }

    void processorScheme()
    {
        QFETCH(QString, host);
        QFETCH(QString, scheme);
        useEnvironment({QStringLiteral("VURN_DTB_PRODUCTION_HOST=127.0.0.1:1"), QStringLiteral("VURN_DTB_STAGING_HOST=") + host,
                        QStringLiteral("VURN_DTB_SCHEME=http")});
        QCOMPARE(DtbLinkSettings::instance().scheme, scheme);
    }

    void demoOrderPaidByCard()
    {
        // The demo pairs the device as a kiosk: its role carries the terminal id and port.
        const QJsonObject role = DemoDevices::addRole(*service, QStringLiteral("DEMO-CARD-DEVICE"), DemoDevices::kiosk);
        const QJsonObject kiosk = role.value(QStringLiteral("kiosk")).toObject();
        PaymentRole paymentRole;
        paymentRole.terminalId = kiosk.value(QStringLiteral("terminalId")).toString();
        paymentRole.devport = kiosk.value(QStringLiteral("devport")).toString();
        QCOMPARE(paymentRole.terminalId, QString::fromUtf8(DemoCardReader::terminalId));
        device->held = paymentRole;

        // The reader start-up finds the demo reader and connects it.
        DataBankService reader;
        reader.searchWaitMs = 5000;
        const std::optional<bool> connected = await(reader.init(device.get()), 10000);
        QCOMPARE(connected, std::optional<bool>(true));
        QCOMPARE(terminal->reader().count(QStringLiteral("bluetooth.connect_device")), 1);

        const QString id = QStringLiteral("5b0e6a52-8d1f-4c3e-9a7b-2f4d6c8e0a13");
        service->collection("memberSales").append(DemoOrders::demoOrder(id, 1042, 4, 1, "B1"));
        const QJsonObject before = storedOrder(*service, id);
        const double due = before.value(QStringLiteral("pricePay")).toDouble() - before.value(QStringLiteral("pricePaid")).toDouble();
        QVERIFY(due > 0);

        PaymentContext context;
        context.order = MemberSale::fromJson(before).value_or(MemberSale());
        context.branch.id = QStringLiteral("B1");
        context.mode = AppMode::kiosk;
        context.role = paymentRole;
        const auto followUp = await(PaymentRoads::run(PaymentTypes::reader, QStringLiteral("Карт"), std::nullopt, context), 30000);
        QVERIFY(followUp);
        QCOMPARE(prompts->asked, QStringList{QStringLiteral("cardSale")});

        // The card was read for the amount due, under the order's number as the trace.
        const auto read = terminal->reader().last(QStringLiteral("bluetooth.card_read"));
        QVERIFY(read);
        QCOMPARE(read->arguments.toObject().value(QStringLiteral("amount")).toString(), QString::number(due, 'f', 2));
        QCOMPARE(read->arguments.toObject().value(QStringLiteral("trace_no")).toString(), QStringLiteral("1042"));
        QCOMPARE(terminal->processor().requestsTo(QStringLiteral("v1/sale")).size(), 1);
        QCOMPARE(terminal->processor().requestsTo(QStringLiteral("v1/complete")).size(), 1);

        // The approved sale is reported for this order and leaves the journal.
        const QList<RecordedRequest> reports = service->requestsTo(QStringLiteral("databank/bt"));
        QCOMPARE(reports.size(), 1);
        const QJsonObject report = reports.first().json().toObject();
        QCOMPARE(report.value(QStringLiteral("memberSaleId")).toString(), id);
        QCOMPARE(report.value(QStringLiteral("status_code")).toString(), QStringLiteral("true"));
        QCOMPARE(report.value(QStringLiteral("amount")).toDouble(), due);
        QTRY_VERIFY(DtbSaleJournal::instance().entries().isEmpty());

        // The demo service has the order paid.
        const QJsonObject after = storedOrder(*service, id);
        QCOMPARE(after.value(QStringLiteral("pricePaid")).toDouble(), after.value(QStringLiteral("pricePay")).toDouble());
    }
};

QTEST_GUILESS_MAIN(TestDemoCardRoad)
#include "tst_demoCardRoad.moc"
