#include "dtbLink.h"
#include "dtbLinkCrypto.h"
#include "dtbLinkNet.h"
#include "dtbLinkSettings.h"
#include "dtbLinkStorage.h"
#include "dtbSaleJournal.h"
#include "fakeCardProcessor.h"
#include "fakeCardReader.h"
#include "methodChannelDtbLink.h"
#include "pinEntry.h"
#include "preferences.h"
#include "testSupport.h"

#include <QtTest>

namespace {
// The customer at the PIN pad.
class FakePinEntry final : public CardPinEntry
{
public:
    std::optional<QJsonObject> answer;
    int asked = 0;
    QCoro::Task<std::optional<QJsonObject>> ask(double) override
    {
        ++asked;
        co_return answer;
    }
};

QString msgCode(const QJsonObject &result)
{
    return result.value(QStringLiteral("msg")).toObject().value(QStringLiteral("code")).toString();
}
} // namespace

// One card sale end to end against the fake reader and the fake processor.
class TestCardSale : public QObject
{
    Q_OBJECT

    FakeCardProcessor *processor = nullptr;
    FakeCardReader *reader = nullptr;
    MethodChannelDtbLink *link = nullptr;
    FakePinEntry pin;

    void storeTerminal()
    {
        DtbLinkStorage::instance().saveDtbInitType(std::nullopt);
        DataInitRet init;
        init.authUser = DtbLinkCrypto::encrypt(processor->username);
        init.authPass = DtbLinkCrypto::encrypt(processor->password);
        init.terminalId = QStringLiteral("T-100");
        init.merchantId = QStringLiteral("M-1");
        init.merchantName = QStringLiteral("Vurn cafe");
        init.networkEncryptionKey = DtbLinkCrypto::encrypt(QStringLiteral("NET-KEY"));
        Preferences::instance().setString(DtbLinkStorage::keyInitData, init.toRawJson());
        DownloadKeyRet keys{QStringLiteral("TDK-1"), QStringLiteral("TPK-1")};
        Preferences::instance().setString(DtbLinkStorage::keyDownloadKey, keys.toRawJson());
        Preferences::instance().setString(DtbLinkStorage::keyReaderId, QStringLiteral("READER-9"));
    }

    QJsonObject sale(double amount, std::optional<QString> trace = QStringLiteral("000042"))
    {
        auto result = TestSupport::await(DtbLink().doSale(&pin, amount, trace, QStringLiteral("order-1")), 30000);
        return result.value_or(QJsonObject{{QStringLiteral("test"), QStringLiteral("did not end")}});
    }

    QJsonObject sent(const QString &method)
    {
        const auto command = reader->last(method);
        return command ? command->arguments.toObject() : QJsonObject();
    }

private slots:
    void initTestCase()
    {
        processor = new FakeCardProcessor(this);
        QVERIFY(processor->start());
        DtbLinkSettings &settings = DtbLinkSettings::instance();
        settings.scheme = QStringLiteral("http");
        settings.stagingHost = processor->host();
        settings.productionHost = QStringLiteral("127.0.0.1:1");
        processor->clientId = settings.clientId;
        processor->clientSecret = settings.clientSecret;
    }

    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        DtbLinkSettings &settings = DtbLinkSettings::instance();
        settings.cardReadRetryDelayMs = 50;
        settings.cardReadTimeoutMs = 5000;
        settings.readerAnswerTimeoutMs = 5000;
        settings.requestTimeoutMs = 20000;
        processor->clearRequests();
        reader = new FakeCardReader(this);
        QVERIFY(!reader->start().isEmpty());
        reader->answerApprovedSale();
        link = new MethodChannelDtbLink(this);
        link->socket().setServerName(reader->name());
        DtbLinkPlatform::setInstance(link);
        pin.asked = 0;
        pin.answer = QJsonObject{{QStringLiteral("result"), true}, {QStringLiteral("pin"), DtbLinkCrypto::encrypt(QStringLiteral("1234"))}};
        storeTerminal();
    }

    void cleanup()
    {
        DtbLinkPlatform::setInstance(nullptr);
        delete link;
        delete reader;
    }

    void approvedSaleRunsEveryStep()
    {
        const QJsonObject result = sale(1500);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        const QJsonObject parsed = result.value(QStringLiteral("ret")).toObject();
        QCOMPARE(parsed.value(QStringLiteral("resp_code")).toString(), QStringLiteral("000"));
        QCOMPARE(parsed.value(QStringLiteral("db_ref_no")).toString(), QStringLiteral("DB-77"));
        // No "request-id" header on the processor's reply: an empty request id.
        QCOMPARE(parsed.value(QStringLiteral("request_id")).toString(), QString());
        QCOMPARE(reader->methods(),
                 (QStringList{QStringLiteral("bluetooth.card_read"), QStringLiteral("dtb_terminal.sale_build"),
                              QStringLiteral("dtb_terminal.sale_parse"), QStringLiteral("dtb_terminal.register_build"),
                              QStringLiteral("dtb_terminal.register_parse"), QStringLiteral("dtb_terminal.complete_build"),
                              QStringLiteral("dtb_terminal.complete_parse")}));
        QCOMPARE(pin.asked, 0);
        const QJsonObject build = sent(QStringLiteral("dtb_terminal.sale_build"));
        QCOMPARE(build.value(QStringLiteral("amount")).toString(), QStringLiteral("1500.00"));
        QCOMPARE(build.value(QStringLiteral("pin")).toString(), QString());
        QCOMPARE(build.value(QStringLiteral("entry_mode")).toString(), QString());
        QCOMPARE(build.value(QStringLiteral("tdk")).toString(), QStringLiteral("TDK-1"));
        QCOMPARE(build.value(QStringLiteral("net_enc_key")).toString(), QStringLiteral("NET-KEY"));
        QCOMPARE(build.value(QStringLiteral("has_kb_loyalty")).toString(), QStringLiteral("0"));
        QCOMPARE(sent(QStringLiteral("dtb_terminal.sale_parse")).value(QStringLiteral("iso_data")).toString(), QStringLiteral("iso:v1/sale"));

        const auto salePosts = processor->requestsTo(QStringLiteral("v1/sale"));
        QCOMPARE(salePosts.size(), 1);
        QCOMPARE(salePosts.first().json().toObject(),
                 (QJsonObject{{QStringLiteral("db_ref_no"), QStringLiteral("DB-77")},
                              {QStringLiteral("service_data"), QStringLiteral("SALE-SD")},
                              {QStringLiteral("terminal_id"), QStringLiteral("T-100")}}));
        const auto registers = processor->requestsTo(QStringLiteral("v1/register"));
        QCOMPARE(registers.size(), 1);
        QVERIFY(registers.first().hasHeader("request-id"));
        QCOMPARE(registers.first().header("request-id"), QByteArray());
        QCOMPARE(registers.first().header("terminal-id"), QByteArray("T-100"));
        QCOMPARE(registers.first().json().toObject(), (QJsonObject{{QStringLiteral("register"), QStringLiteral("REG-BODY")}}));
        QCOMPARE(processor->requestsTo(QStringLiteral("v1/complete")).first().json().toObject().value(QStringLiteral("service_data")).toString(),
                 QStringLiteral("COMPLETE-SD"));

        // The approved sale waits in the journal for its report, finished.
        const auto entries = DtbSaleJournal::instance().entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(result.value(QStringLiteral("journal_id")).toString(), entries.first().id);
        QVERIFY(entries.first().completed);
        QCOMPARE(entries.first().reference, QStringLiteral("order-1"));
        QCOMPARE(entries.first().sale.value(QStringLiteral("amount")).toString(), QStringLiteral("150000"));
        QVERIFY(!entries.first().sale.contains(QStringLiteral("track2")));
        // The stored trace counter did not move: a trace number was given.
        QCOMPARE(DtbLinkStorage::instance().traceNo(), QStringLiteral("000001"));
    }

    void requestIdFromTheProcessorGoesToTheRegister()
    {
        FakeReply reply = FakeCardProcessor::envelope(QStringLiteral("ok"), QStringLiteral("000"), QStringLiteral("ok"),
                                                      QJsonObject{{QStringLiteral("iso_data_1"), QStringLiteral("iso-sale")}});
        reply.headers.append(qMakePair(QByteArray("Request-Id"), QByteArray("REQ-5")));
        processor->script("POST", QStringLiteral("v1/sale"), reply);
        const QJsonObject result = sale(1500, std::nullopt);
        QCOMPARE(result.value(QStringLiteral("ret")).toObject().value(QStringLiteral("request_id")).toString(), QStringLiteral("REQ-5"));
        QCOMPARE(processor->requestsTo(QStringLiteral("v1/register")).first().header("request-id"), QByteArray("REQ-5"));
        // Without a trace number the store's next one is taken.
        QCOMPARE(sent(QStringLiteral("bluetooth.card_read")).value(QStringLiteral("trace_no")).toString(), QStringLiteral("000001"));
    }

    void pinDecision_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("detectType");
        QTest::addColumn<bool>("asked");
        QTest::newRow("50000 swiped") << 50000.0 << 2 << false;
        QTest::newRow("50000.01 swiped") << 50000.01 << 2 << true;
        QTest::newRow("chip, small amount") << 100.0 << 3 << true;
    }

    void pinDecision()
    {
        QFETCH(double, amount);
        QFETCH(int, detectType);
        QFETCH(bool, asked);
        QJsonObject read = reader->answers.value(QStringLiteral("bluetooth.card_read")).toObject();
        read.insert(QStringLiteral("detect_type"), detectType);
        reader->answers.insert(QStringLiteral("bluetooth.card_read"), read);
        const QJsonObject result = sale(amount);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        QCOMPARE(pin.asked, asked ? 1 : 0);
        const QJsonObject build = sent(QStringLiteral("dtb_terminal.sale_build"));
        QCOMPARE(build.value(QStringLiteral("pin")).toString(), asked ? QStringLiteral("1234") : QString());
        QCOMPARE(build.value(QStringLiteral("entry_mode")).toString(), detectType == 3 ? QStringLiteral("chip") : QString());
    }

    void leavingThePinPadEndsWith126()
    {
        pin.answer.reset();
        const QJsonObject result = sale(60000);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ng"));
        QCOMPARE(msgCode(result), QStringLiteral("126"));
        QCOMPARE(result.value(QStringLiteral("msg")).toObject().value(QStringLiteral("body")).toString(), QStringLiteral("ПИН боловсруулахад алдаа гарлаа."));
        QCOMPARE(reader->count(QStringLiteral("dtb_terminal.sale_build")), 0);
        QCOMPARE(processor->count(), 0);
    }

    void cardNotRead_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("msg");
        QTest::newRow("code as text") << QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}, {QStringLiteral("emv"), QStringLiteral("E")}, {QStringLiteral("track2"), QStringLiteral("T")}} << QStringLiteral("Card not read");
        QTest::newRow("no track data") << QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("emv"), QStringLiteral("E")}} << QStringLiteral("Card not read");
        QTest::newRow("own message") << QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("msg"), QStringLiteral("Timeout")}} << QStringLiteral("Timeout");
        QTest::newRow("cancelled") << QJsonObject{{QStringLiteral("code"), 7}, {QStringLiteral("msg"), QStringLiteral("Cancelled")}, {QStringLiteral("emv"), QStringLiteral("E")}} << QStringLiteral("Cancelled");
    }

    void cardNotRead()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, msg);
        reader->answers.insert(QStringLiteral("bluetooth.card_read"), answer);
        const QJsonObject result = sale(1500);
        QVERIFY(!result.contains(QStringLiteral("status_code")));
        QCOMPARE(result.value(QStringLiteral("msg")).toString(), msg);
        QCOMPARE(result.value(QStringLiteral("code")), answer.value(QStringLiteral("code")));
        QVERIFY(!result.contains(QStringLiteral("emv")));
        QCOMPARE(reader->count(QStringLiteral("dtb_terminal.sale_build")), 0);
    }

    void chipFinish_data()
    {
        QTest::addColumn<QJsonValue>("f55");
        QTest::addColumn<int>("finishes");
        QTest::newRow("none") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("empty") << QJsonValue(QString()) << 0;
        QTest::newRow("chip data") << QJsonValue(QStringLiteral("9F26")) << 1;
    }

    void chipFinish()
    {
        QFETCH(QJsonValue, f55);
        QFETCH(int, finishes);
        QJsonObject parsed = reader->answers.value(QStringLiteral("dtb_terminal.sale_parse")).toObject();
        if (!f55.isUndefined())
            parsed.insert(QStringLiteral("f55"), f55);
        reader->answers.insert(QStringLiteral("dtb_terminal.sale_parse"), parsed);
        QCOMPARE(sale(1500).value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        QCOMPARE(reader->count(QStringLiteral("bluetooth.card_finish")), finishes);
        if (finishes)
            QCOMPARE(sent(QStringLiteral("bluetooth.card_finish")), (QJsonObject{{QStringLiteral("f55"), f55}}));
    }

    // Keys and identity that the store lacks end the sale before the card is read.
    void missingTerminalDataEndsBeforeTheRead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("download keys") << DtbLinkStorage::keyDownloadKey;
        QTest::newRow("init data") << DtbLinkStorage::keyInitData;
        QTest::newRow("reader id") << DtbLinkStorage::keyReaderId;
    }

    void missingTerminalDataEndsBeforeTheRead()
    {
        QFETCH(QString, key);
        Preferences::instance().remove(key);
        const QJsonObject result = sale(1500);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ng"));
        QVERIFY(!result.value(QStringLiteral("msg")).toObject().value(QStringLiteral("body")).toString().isEmpty());
        QCOMPARE(reader->count(QStringLiteral("bluetooth.card_read")), 0);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("code");
        QTest::newRow("sale build refused") << QString() << QStringLiteral("B1");
        QTest::newRow("processor refused") << QStringLiteral("v1/sale") << QStringLiteral("051");
    }

    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QString, code);
        if (path.isEmpty())
            reader->answers.insert(QStringLiteral("dtb_terminal.sale_build"),
                                   QJsonObject{{QStringLiteral("status_code"), QStringLiteral("ng")},
                                               {QStringLiteral("msg"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("body"), QStringLiteral("no")}}}});
        else
            processor->script("POST", path, FakeCardProcessor::envelope(QStringLiteral("ng"), code, QStringLiteral("Declined")));
        const QJsonObject result = sale(1500);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ng"));
        QCOMPARE(msgCode(result), code);
        QCOMPARE(reader->count(QStringLiteral("dtb_terminal.sale_parse")), 0);
        QVERIFY(DtbSaleJournal::instance().entries().isEmpty());
    }

    void declinedSaleIsNotKept()
    {
        QJsonObject parsed = reader->answers.value(QStringLiteral("dtb_terminal.sale_parse")).toObject();
        parsed.insert(QStringLiteral("resp_code"), QStringLiteral("051"));
        reader->answers.insert(QStringLiteral("dtb_terminal.sale_parse"), parsed);
        const QJsonObject result = sale(1500);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        QCOMPARE(result.value(QStringLiteral("ret")).toObject().value(QStringLiteral("resp_code")).toString(), QStringLiteral("051"));
        QVERIFY(DtbSaleJournal::instance().entries().isEmpty());
    }

    // Faults: the reader silent during the read; nothing charged, nothing kept, the reader told
    // to stop.
    void silentReaderEndsTheSale()
    {
        DtbLinkSettings::instance().cardReadTimeoutMs = 300;
        reader->silent.insert(QStringLiteral("bluetooth.card_read"));
        const QJsonObject result = sale(1500);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ng"));
        QCOMPARE(msgCode(result), QStringLiteral("396"));
        QTRY_COMPARE(reader->count(QStringLiteral("bluetooth.card_read_cancel")), 1);
        QCOMPARE(processor->count(), 0);
        QVERIFY(DtbSaleJournal::instance().entries().isEmpty());
    }

    // The processor silent after it approved: the sale is not shown as approved, it is kept
    // unfinished for its report, and the sale request went out once.
    void processorSilentAfterApproval_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("register") << QStringLiteral("v1/register");
        QTest::newRow("complete") << QStringLiteral("v1/complete");
    }

    void processorSilentAfterApproval()
    {
        QFETCH(QString, path);
        DtbLinkSettings::instance().requestTimeoutMs = 300;
        FakeReply stall;
        stall.stall = true;
        processor->script("POST", path, stall);
        const QJsonObject result = sale(1500);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ng"));
        QCOMPARE(msgCode(result), MethodChannelDtbLink::unfinishedCode);
        QCOMPARE(processor->requestsTo(QStringLiteral("v1/sale")).size(), 1);
        const auto entries = DtbSaleJournal::instance().entries();
        QCOMPARE(entries.size(), 1);
        QVERIFY(!entries.first().completed);
        QCOMPARE(entries.first().sale.value(QStringLiteral("rrn")).toString(), QStringLiteral("RRN-1"));
        QCOMPARE(result.value(QStringLiteral("journal_id")).toString(), entries.first().id);
    }

    void silentTerminalAfterTheProcessorKeepsTheKnownSale()
    {
        reader->silent.insert(QStringLiteral("dtb_terminal.sale_parse"));
        DtbLinkSettings::instance().readerAnswerTimeoutMs = 300;
        const QJsonObject result = sale(1500);
        QCOMPARE(msgCode(result), MethodChannelDtbLink::unfinishedCode);
        const auto entries = DtbSaleJournal::instance().entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().sale.value(QStringLiteral("amount")).toString(), QStringLiteral("150000"));
        QCOMPARE(entries.first().sale.value(QStringLiteral("db_ref_no")).toString(), QStringLiteral("DB-77"));
    }
};

QTEST_GUILESS_MAIN(TestCardSale)
#include "tst_cardSale.moc"
