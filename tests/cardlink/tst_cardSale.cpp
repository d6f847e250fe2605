/*
 * Runs whole card sales through the link against a fake reader and a fake processor, then checks
 * the result, what each peer was sent, and what the sale journal kept. The processor lives for the
 * whole class; init() makes a new reader and link for each test and stores a complete terminal, so
 * a test changes only the answer, setting or stored key it is about. Those changes must be in
 * place before sale() is called, because sale() waits for the end of the sale. The journal tests
 * go one step further and follow a kept sale to its report.
 */
#include "cardSaleReports.h"
#include "dtbLink.h"
#include "dtbLinkCrypto.h"
#include "dtbLinkNet.h"
#include "dtbLinkSettings.h"
#include "dtbLinkStorage.h"
#include "dtbSaleJournal.h"
#include "fakeCardProcessor.h"
#include "fakeCardReader.h"
#include "logCapture.h"
#include "methodChannelDtbLink.h"
#include "paymentAmount.h"
#include "pinEntry.h"
#include "preferences.h"
#include "serviceFixture.h"
#include "testSupport.h"

#include <QLoggingCategory>
#include <QTcpServer>
#include <QtTest>
#include <cmath>
#include <limits>

namespace {
// The customer at the PIN pad: confirms the digits, or leaves the pad when there are none.
class FakePinEntry final : public CardPinEntry
{
public:
    // init() sets "1234" before each test, so a test about leaving the pad has to reset this
    // itself.
    std::optional<QByteArray> digits;
    // Counts the calls, including those where the customer then leaves the pad, because it is
    // raised before the digits are looked at.
    int asked = 0;
    // Where the PIN's bytes were handed to the sale.
    const char *handedAt = nullptr;
    // Ignores the amount, since the sale has already decided that a PIN is needed when it calls
    // this. Nothing is awaited here, so the answer is there at once and no test needs a time-out
    // for the pad.
    QCoro::Task<bool> ask(double) override
    {
        ++asked;
        if (!digits)
            co_return false;
        // A buffer of the entry's own, as the pad's prompt fills it.
        m_pin = QByteArray(digits->constData(), digits->size());
        // Taken after the assignment and with constData(), which does not detach, so it is the
        // address of the very buffer just filled. That buffer is a deep copy of `digits`: if it
        // were shared, overwriting it would first detach and put the zeros into another block.
        handedAt = m_pin.constData();
        co_return true;
    }
};

// A missing "msg", or one that is plain text as in an unread card's result, gives an empty string,
// so a comparison with an expected code fails cleanly.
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
    // Made anew by init() and deleted by cleanup(), so the commands it has recorded are those of
    // the running test.
    FakeCardReader *reader = nullptr;
    // cleanup() deletes whatever this points to. A test that replaces the link halfway must
    // therefore delete the old one itself and store the new one here.
    MethodChannelDtbLink *link = nullptr;
    // Sales hold a plain pointer to this object. As a member it outlives a sale that is still
    // waiting when its link is deleted.
    FakePinEntry pin;

    // Stores all that a sale needs to know about its terminal. The user name and password are the
    // fake processor's own, so that the two agree, and the secret fields are encrypted first
    // because the link decrypts what it reads: "NET-KEY" stored here reaches the reader as plain
    // "NET-KEY" in the sale build.
    void storeTerminal()
    {
        // Saving no value still counts as a stored environment: sales then go to stagingHost. It
        // differs from clearDtbInitType(), after which a sale ends with the "no environment"
        // message.
        DtbLinkStorage::instance().saveDtbInitType(std::nullopt);
        DataInitRet init;
        init.authUser = DtbLinkCrypto::encrypt(processor->username);
        init.authPass = DtbLinkCrypto::encrypt(processor->password);
        init.terminalId = QStringLiteral("T-100");
        init.merchantId = QStringLiteral("M-1");
        init.merchantName = QStringLiteral("Vurn cafe");
        init.networkEncryptionKey = DtbLinkCrypto::encrypt(QStringLiteral("NET-KEY"));
        Preferences::instance().setString(DtbLinkStorage::keyInitData, init.toRawJson());
        DtbLinkStorage::instance().saveDownloadKey(DownloadKeyRet{QStringLiteral("TDK-1"), QStringLiteral("TPK-1")});
        Preferences::instance().setString(DtbLinkStorage::keyReaderId, QStringLiteral("READER-9"));
    }

    // Runs one sale to its end and returns its result. If the sale is not over after the wait, an
    // object without "status_code" comes back, so the caller's comparisons fail and no empty
    // optional is read. The wait of 30000 is longer than the longest single time-out that init()
    // sets, 20000. Passing std::nullopt as the trace makes the link take the next number from the
    // store.
    QJsonObject sale(double amount, std::optional<QString> trace = QStringLiteral("000042"))
    {
        auto result = TestSupport::await(DtbLink().doSale(&pin, amount, trace, QStringLiteral("order-1")), 30000);
        return result.value_or(QJsonObject{{QStringLiteral("test"), QStringLiteral("did not end")}});
    }

    // The arguments of the last command with this name, or an empty object when there was none. An
    // expected empty string therefore also matches a command that was never sent, so such a check
    // needs another one beside it that proves the command went out.
    QJsonObject sent(const QString &method)
    {
        const auto command = reader->last(method);
        return command ? command->arguments.toObject() : QJsonObject();
    }

private slots:
    // Sets what stays the same for every test. The settings are one shared object and init() does
    // not set the scheme, hosts or client identity again, so a test that changes one of these must
    // put it back.
    void initTestCase()
    {
        processor = new FakeCardProcessor(this);
        QVERIFY(processor->start());
        DtbLinkSettings &settings = DtbLinkSettings::instance();
        settings.scheme = QStringLiteral("http");
        settings.stagingHost = processor->host();
        // A loopback address that is not the fake processor's, so a sale that picked the
        // production host would not pass here.
        settings.productionHost = QStringLiteral("127.0.0.1:1");
        // The client identity goes from the settings to the fake, whereas the user name and
        // password go from the fake to the stored terminal in storeTerminal().
        processor->clientId = settings.clientId;
        processor->clientSecret = settings.clientSecret;
    }

    // Memory preferences come before storeTerminal(), so that the terminal is written to them, and
    // the reader is started before the link is given its name. A failed start ends the test here.
    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        DtbLinkSettings &settings = DtbLinkSettings::instance();
        // These limits are set again for each test because several tests shorten them, some to 300
        // ms, and leave them that way.
        settings.cardReadRetryDelayMs = 50;
        settings.cardReadTimeoutMs = 5000;
        settings.readerAnswerTimeoutMs = 5000;
        settings.requestTimeoutMs = 20000;
        settings.maxReplyBytes = 1024 * 1024;
        // The processor is shared between tests, so without this the checks for no request or
        // exactly one would count those of earlier tests.
        processor->clearRequests();
        reader = new FakeCardReader(this);
        QVERIFY(!reader->start().isEmpty());
        reader->answerApprovedSale();
        link = new MethodChannelDtbLink(this);
        link->socket().setServerName(reader->name());
        DtbLinkPlatform::setInstance(link);
        pin.asked = 0;
        pin.digits = QByteArray("1234");
        pin.handedAt = nullptr;
        storeTerminal();
    }

    void cleanup()
    {
        // The shared instance is cleared before the link is deleted, so nothing can reach a
        // deleted link through it. The link goes before the reader it is connected to.
        DtbLinkPlatform::setInstance(nullptr);
        delete link;
        delete reader;
    }

    // The undisturbed sale that the other tests vary by one thing each. It follows values from
    // peer to peer: "DB-77" and "SALE-SD" from the reader's build appear in the request to the
    // processor, and the processor's "iso:v1/sale" appears in the command to parse it.
    void approvedSaleRunsEveryStep()
    {
        const QJsonObject result = sale(1500);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        const QJsonObject parsed = result.value(QStringLiteral("ret")).toObject();
        QCOMPARE(parsed.value(QStringLiteral("resp_code")).toString(), QStringLiteral("000"));
        QCOMPARE(parsed.value(QStringLiteral("db_ref_no")).toString(), QStringLiteral("DB-77"));
        // No "request-id" header on the processor's reply: an empty request id.
        QCOMPARE(parsed.value(QStringLiteral("request_id")).toString(), QString());
        // Compares the whole list, so a step that is missing, repeated, out of order or added
        // fails. There is no card finish in it, since the parsed sale here has no chip data to
        // finish with.
        QCOMPARE(reader->methods(),
                 (QStringList{QStringLiteral("bluetooth.card_read"), QStringLiteral("dtb_terminal.sale_build"),
                              QStringLiteral("dtb_terminal.sale_parse"), QStringLiteral("dtb_terminal.register_build"),
                              QStringLiteral("dtb_terminal.register_parse"), QStringLiteral("dtb_terminal.complete_build"),
                              QStringLiteral("dtb_terminal.complete_parse")}));
        QCOMPARE(pin.asked, 0);
        const QJsonObject build = sent(QStringLiteral("dtb_terminal.sale_build"));
        // The reader is given the amount as text with two decimals. The journal below keeps the
        // same 1500 as "150000", in hundredths.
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
        // The header has to be there although its value is empty. The comparison with an empty
        // value on the next line would not prove by itself that it was sent.
        QVERIFY(registers.first().hasHeader("request-id"));
        QCOMPARE(registers.first().header("request-id"), QByteArray());
        QCOMPARE(registers.first().header("terminal-id"), QByteArray("T-100"));
        QCOMPARE(registers.first().json().toObject(), (QJsonObject{{QStringLiteral("register"), QStringLiteral("REG-BODY")}}));
        QCOMPARE(processor->requestsTo(QStringLiteral("v1/complete")).first().json().toObject().value(QStringLiteral("service_data")).toString(),
                 QStringLiteral("COMPLETE-SD"));

        // The approved sale waits in the journal for its report, finished.
        const auto entries = DtbSaleJournal::instance().entries();
        QCOMPARE(entries.size(), 1);
        // The result names its journal entry, which ties the sale the caller sees to the one that
        // will be reported.
        QCOMPARE(result.value(QStringLiteral("journal_id")).toString(), entries.first().id);
        // Completed means that both the register and the complete step were answered. When either
        // stays silent the entry is kept with this flag false.
        QVERIFY(entries.first().completed);
        QCOMPARE(entries.first().reference, QStringLiteral("order-1"));
        QCOMPARE(entries.first().sale.value(QStringLiteral("amount")).toString(), QStringLiteral("150000"));
        // The card's track data must not be written to the store with the sale.
        QVERIFY(!entries.first().sale.contains(QStringLiteral("track2")));
        // The stored trace counter did not move: a trace number was given.
        QCOMPARE(DtbLinkStorage::instance().traceNo(), QStringLiteral("000001"));
    }

    // The reply names its header "Request-Id" and the result still has it under "request_id":
    // header names are matched without regard to case. The id then goes out again with the
    // register request, where the plain sale sends an empty one.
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

    // The amount limit is exclusive: a swiped card at exactly 50000 needs no PIN, and 50000.01
    // does. With detect type 3 the PIN is asked even for 100, so the amount plays no part there.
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
        // `read` is a copy of the default answer, so the changed object has to be put back or the
        // reader would go on giving the old one.
        reader->answers.insert(QStringLiteral("bluetooth.card_read"), read);
        const QJsonObject result = sale(amount);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        QCOMPARE(pin.asked, asked ? 1 : 0);
        const QJsonObject build = sent(QStringLiteral("dtb_terminal.sale_build"));
        // Without a PIN the command carries an empty text, and "entry_mode" is "chip" only for
        // detect type 3. The row with 50000.01 shows that a PIN alone does not make the entry mode
        // "chip".
        QCOMPARE(build.value(QStringLiteral("pin")).toString(), asked ? QStringLiteral("1234") : QString());
        QCOMPARE(build.value(QStringLiteral("entry_mode")).toString(), detectType == 3 ? QStringLiteral("chip") : QString());
    }

    // 60000 is above the 50000 limit, so the pad is shown whatever the default card's detect type
    // is. The sale stops between the card read and the sale build, which leaves the processor
    // without a single request.
    void leavingThePinPadEndsWith126()
    {
        pin.digits.reset();
        const QJsonObject result = sale(60000);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ng"));
        QCOMPARE(msgCode(result), QStringLiteral("126"));
        QCOMPARE(result.value(QStringLiteral("msg")).toObject().value(QStringLiteral("body")).toString(), QStringLiteral("ПИН боловсруулахад алдаа гарлаа."));
        QCOMPARE(reader->count(QStringLiteral("dtb_terminal.sale_build")), 0);
        QCOMPARE(processor->count(), 0);
    }

    // The plain PIN stays in the entry's buffer only until the sale build's command holds it:
    // whatever way the sale then ends, the bytes where the entry handed it over are zeros, and
    // neither the PIN nor the card's data reached the log on the way.
    void thePlainPinIsOverwrittenWhateverWayTheSaleEnds_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("outcome"); // "status_code" and the result's code
        QTest::newRow("approved") << QString() << QStringLiteral("ok 000");
        // A declined sale is still "ok" as a status, with the refusal in "resp_code". The rows
        // with "ng" have their code inside "msg", so the test reads the code from one place or the
        // other.
        QTest::newRow("declined") << QStringLiteral("declined") << QStringLiteral("ok 051");
        QTest::newRow("sale build refused") << QStringLiteral("build refused") << QStringLiteral("ng B1");
        QTest::newRow("sale build unanswered") << QStringLiteral("build silent") << QStringLiteral("ng 396");
        QTest::newRow("processor refused") << QStringLiteral("processor refused") << QStringLiteral("ng 055");
        QTest::newRow("in doubt") << QStringLiteral("processor silent")
                                  << QStringLiteral("ng ") + MethodChannelDtbLink::inDoubtCode;
    }

    // Each fault ends the sale at a different step after the PIN was handed over, so that every
    // row goes through its own way out of the sale. The checks after the sale are the same for all
    // of them.
    void thePlainPinIsOverwrittenWhateverWayTheSaleEnds()
    {
        QFETCH(QString, fault);
        QFETCH(QString, outcome);
        if (fault == QLatin1String("declined")) {
            QJsonObject parsed = reader->answers.value(QStringLiteral("dtb_terminal.sale_parse")).toObject();
            parsed.insert(QStringLiteral("resp_code"), QStringLiteral("051"));
            reader->answers.insert(QStringLiteral("dtb_terminal.sale_parse"), parsed);
        } else if (fault == QLatin1String("build refused")) {
            reader->answers.insert(QStringLiteral("dtb_terminal.sale_build"),
                                   QJsonObject{{QStringLiteral("status_code"), QStringLiteral("ng")},
                                               {QStringLiteral("msg"), QJsonObject{{QStringLiteral("code"), QStringLiteral("B1")},
                                                                                   {QStringLiteral("body"), QStringLiteral("no")}}}});
        } else if (fault == QLatin1String("build silent")) {
            reader->silent.insert(QStringLiteral("dtb_terminal.sale_build"));
            // The default of 5000 ms would also end in code 396. The shorter limit only keeps the
            // test quick.
            DtbLinkSettings::instance().readerAnswerTimeoutMs = 300;
        } else if (fault == QLatin1String("processor refused")) {
            processor->script("POST", QStringLiteral("v1/sale"),
                              FakeCardProcessor::envelope(QStringLiteral("ng"), QStringLiteral("055"), QStringLiteral("Wrong PIN")));
        } else if (fault == QLatin1String("processor silent")) {
            FakeReply stall;
            stall.stall = true;
            processor->script("POST", QStringLiteral("v1/sale"), stall);
            DtbLinkSettings::instance().requestTimeoutMs = 500;
        }
        // A chip read: the PIN is asked whatever the amount.
        QJsonObject read = reader->answers.value(QStringLiteral("bluetooth.card_read")).toObject();
        // The default 1500 is under the amount limit, so without this the pad would not be shown
        // and there would be no PIN to overwrite.
        read.insert(QStringLiteral("detect_type"), 3);
        reader->answers.insert(QStringLiteral("bluetooth.card_read"), read);
        pin.digits = QByteArray("2468");

        QJsonObject result;
        QStringList log;
        {
            // The sale has to run while the capture exists, and its messages are copied out before
            // the block ends and the capture goes with it.
            LogCapture capture({QStringLiteral("vurn.cardlink"), QStringLiteral("vurn.cardlink.net")});
            result = sale(1500);
            log = capture.messages();
        }

        const QString status = result.value(QStringLiteral("status_code")).toString();
        // Picks the place of the code by the status: a declined sale gives "ok 051", a refusal by
        // the processor "ng 055".
        const QString code = status == QLatin1String("ok")
            ? result.value(QStringLiteral("ret")).toObject().value(QStringLiteral("resp_code")).toString()
            : msgCode(result);
        QCOMPARE(status + QLatin1Char(' ') + code, outcome);
        QCOMPARE(pin.asked, 1);
        // The terminal was given the PIN to make the PIN block of.
        QCOMPARE(sent(QStringLiteral("dtb_terminal.sale_build")).value(QStringLiteral("pin")).toString(), QStringLiteral("2468"));
        // Overwritten where it lay, not only let go or replaced by a copy.
        QVERIFY(pin.handedAt);
        // The same address shows that the entry still holds the buffer it handed over. Without
        // this check a fresh array of zeros would pass the next line while the digits stayed in
        // the old block.
        QVERIFY(pin.pin().constData() == pin.handedAt);
        // Four zero bytes for the four digits of "2468": the length is kept, so a buffer that was
        // merely cleared would not pass.
        QCOMPARE(pin.pin(), QByteArray(4, '\0'));
        const QString logged = log.join(QLatin1Char('\n'));
        for (const QString &secret : {QStringLiteral("2468"), QStringLiteral("4000000000000001"), QStringLiteral("9F2608AABBCCDD")})
            QVERIFY2(!logged.contains(secret), qPrintable(secret + QStringLiteral(" reached the log")));
    }

    // A read counts only with the number 0 as its code and with both "emv" and "track2". The text
    // "0" fails even though the rest is complete. The message is the answer's own when it has one,
    // otherwise "Card not read".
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
        // This result has another shape than the other failures: no "status_code", and "msg" is
        // plain text instead of an object, so msgCode() would give nothing here.
        QVERIFY(!result.contains(QStringLiteral("status_code")));
        QCOMPARE(result.value(QStringLiteral("msg")).toString(), msg);
        // Compared as JSON values, so the type counts too: the text "0" has to come back as text
        // and the number 7 as a number.
        QCOMPARE(result.value(QStringLiteral("code")), answer.value(QStringLiteral("code")));
        // Card data in the answer must not be passed on with the failure, as in the cancelled row,
        // whose answer does hold "emv".
        QVERIFY(!result.contains(QStringLiteral("emv")));
        QCOMPARE(reader->count(QStringLiteral("dtb_terminal.sale_build")), 0);
    }

    // The card is finished only when the parsed sale brings non-empty "f55" data. A missing key
    // and an empty text both mean that there is nothing to give to the chip.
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
        // The undefined value stands for a parsed sale without the key, so that row uses the
        // default answer unchanged.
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
        // This row is a marker and not a storage key: the test stores the text "null" as the
        // reader's id instead of removing anything.
        QTest::newRow("reader id kept as the text null") << QStringLiteral("null reader id");
    }

    // init() has stored a complete terminal, so exactly one thing is missing in each row. The
    // message's wording is left open and only has to be there, while the count of card reads
    // proves that the customer was not asked for a card in vain.
    void missingTerminalDataEndsBeforeTheRead()
    {
        QFETCH(QString, key);
        if (key == QLatin1String("null reader id"))
            Preferences::instance().setString(DtbLinkStorage::keyReaderId, QStringLiteral("null"));
        else
            Preferences::instance().remove(key);
        const QJsonObject result = sale(1500);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ng"));
        QVERIFY(!result.value(QStringLiteral("msg")).toObject().value(QStringLiteral("body")).toString().isEmpty());
        QCOMPARE(reader->count(QStringLiteral("bluetooth.card_read")), 0);
    }

    // An empty path means that the reader's terminal refuses to build the sale. Otherwise it is
    // the processor's path that answers with the refusal.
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
        // A sale is put in the journal as pending before its request goes out, so after the
        // processor's refusal an empty journal means that the pending entry was taken out again.
        // Left there, it would be reported as a sale in doubt.
        QVERIFY(DtbSaleJournal::instance().entries().isEmpty());
    }

    // Unlike a refusal by the processor, this sale ran through and was parsed, so its status is
    // "ok" and only "resp_code" tells that it was declined. A caller that looked at the status
    // alone would take it for a paid one.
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
        // Waits for the count, because the cancel command may reach the reader only after the sale
        // has returned its result.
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

    // In both rows the sale itself was approved, so the failure must not look like one that can
    // simply be tried again: it has a code of its own and the id of the journal entry.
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
        // In the register row nothing after the parse was answered, so finding "rrn" here shows
        // that the parsed sale was kept before the link waited for the register's reply.
        QCOMPARE(entries.first().sale.value(QStringLiteral("rrn")).toString(), QStringLiteral("RRN-1"));
        QCOMPARE(result.value(QStringLiteral("journal_id")).toString(), entries.first().id);
    }

    // Here the processor has answered and the terminal does not parse the answer. The code is the
    // one for an unfinished sale and not the plain 396 of a silent reader, since the card may have
    // been charged. What is kept comes from before the parse: the amount and the "DB-77" of the
    // sale build.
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

    // The terminal's parsed sale lacks the amount: the kept sale has the amount the sale was for.
    void theKnownAmountFillsAParsedSaleWithoutOne()
    {
        QJsonObject parsed = reader->answers.value(QStringLiteral("dtb_terminal.sale_parse")).toObject();
        parsed.remove(QStringLiteral("amount"));
        reader->answers.insert(QStringLiteral("dtb_terminal.sale_parse"), parsed);
        // 1234.5 becomes "123450" in hundredths, the same form that the terminal's own amount
        // would have had.
        QCOMPARE(sale(1234.5).value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        const auto entries = DtbSaleJournal::instance().entries();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().sale.value(QStringLiteral("amount")).toString(), QStringLiteral("123450"));
    }

    // Without a stored environment the sale ends before the card is read.
    void withoutAnEnvironmentTheCardIsNotRead()
    {
        // The rest of the terminal stays as init() stored it, so the environment is the only thing
        // missing.
        DtbLinkStorage::instance().clearDtbInitType();
        const QJsonObject result = sale(1500);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ng"));
        QCOMPARE(result.value(QStringLiteral("msg")).toObject().value(QStringLiteral("body")).toString(),
                 DtbLinkNet::noEnvironmentMessage);
        QCOMPARE(reader->count(QStringLiteral("bluetooth.card_read")), 0);
        QCOMPARE(processor->count(), 0);
    }

    // An amount nobody can pay is refused with a message before the reader or the processor
    // is asked.
    void unpayableAmountAsksNoPeer_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("body");
        const QString invalid = MethodChannelDtbLink::amountInvalidBody;
        QTest::newRow("-1500") << -1500.0 << invalid;
        QTest::newRow("0") << 0.0 << invalid;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << invalid;
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << invalid;
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << invalid;
        // Nothing once written with two decimals: the reader would be asked for "0.00" or "0.01".
        QTest::newRow("0.004") << 0.004 << invalid;
        QTest::newRow("0.005") << 0.005 << invalid;
        QTest::newRow("1e17") << 1e17 << MethodChannelDtbLink::amountTooLargeBody;
        // One above the largest payable amount, so the limit itself is tested from just outside.
        // This needs a maximum small enough for a double to tell it from the next whole number.
        QTest::newRow("max+1") << PaymentAmount::maximum() + 1 << MethodChannelDtbLink::amountTooLargeBody;
    }

    // Both kinds of refusal share one code and differ only in the text, so the body is what tells
    // a too large amount from an invalid one. The empty command list is stricter than counting
    // card reads: not even a harmless command may go to the reader.
    void unpayableAmountAsksNoPeer()
    {
        QFETCH(double, amount);
        QFETCH(QString, body);
        const QJsonObject result = sale(amount);
        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ng"));
        QCOMPARE(msgCode(result), MethodChannelDtbLink::amountRefusedCode);
        QCOMPARE(result.value(QStringLiteral("msg")).toObject().value(QStringLiteral("body")).toString(), body);
        QVERIFY(reader->commands().isEmpty());
        QCOMPARE(processor->count(), 0);
        QCOMPARE(pin.asked, 0);
        QVERIFY(DtbSaleJournal::instance().entries().isEmpty());
    }

    // The plug-in repeats the first customer's card answer late, just before the next read's
    // own: the next sale is made with the next customer's card.
    void aLateCopyOfACardAnswerIsNotTheNextSale()
    {
        QCOMPARE(sale(1500).value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        const auto firstRead = reader->last(QStringLiteral("bluetooth.card_read"));
        // Both checks come before the id is used: last() may find no command, and a command may
        // have no id. The copy sent later is only a fair test if it has the first read's real id.
        QVERIFY(firstRead);
        QVERIFY(firstRead->id);
        const QJsonObject firstCard = reader->answers.value(QStringLiteral("bluetooth.card_read")).toObject();
        // `before` makes the reader send this event ahead of its answer to the next card read. The
        // event has the right name and complete card data, so the old id is the only thing by
        // which the link can tell it is not the awaited answer.
        reader->before.insert(QStringLiteral("bluetooth.card_read"),
                              {FakeCardReader::event(QStringLiteral("bluetooth.card_read"), firstCard, firstRead->id)});
        QJsonObject secondCard = firstCard;
        secondCard.insert(QStringLiteral("track2"), QStringLiteral("5100000000000002=3001"));
        reader->answers.insert(QStringLiteral("bluetooth.card_read"), secondCard);

        QCOMPARE(sale(2500, QStringLiteral("000043")).value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        // The two cards differ in "track2", so this value shows which of them was charged.
        QCOMPARE(sent(QStringLiteral("dtb_terminal.sale_build")).value(QStringLiteral("track2")).toString(),
                 QStringLiteral("5100000000000002=3001"));
        const auto secondRead = reader->last(QStringLiteral("bluetooth.card_read"));
        QVERIFY(secondRead && secondRead->id);
        // Ids grow from read to read, so an answer to an old read can never match a newer one.
        QVERIFY(*secondRead->id > *firstRead->id);
    }

    // The processor's reply to the sale request is lost in one of these ways: the sale is kept
    // in doubt (the card may have been charged), the staff are told so, and the next start
    // reports it once as unfinished with that note.
    void lostSaleReplyKeepsTheSaleInDoubt_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("maxReplyBytes");
        QTest::addColumn<bool>("killed");
        // The same limit that init() sets; only the row about the size uses a smaller one.
        const int limit = 1024 * 1024;
        FakeReply stall;
        stall.stall = true;
        QTest::newRow("late") << stall << limit << false;
        FakeReply cut = FakeCardProcessor::envelope(QStringLiteral("ok"), QStringLiteral("000"), QString(400, QLatin1Char('a')),
                                                    QJsonObject{{QStringLiteral("iso_data_1"), QStringLiteral("iso")}});
        // The 400 characters of text make the reply longer than 250 bytes, so the connection is
        // reset after part of the reply has arrived and before its end.
        cut.resetAfterBytes = 250;
        QTest::newRow("cut") << cut << limit << false;
        FakeReply dropped;
        dropped.drop = true;
        QTest::newRow("dropped") << dropped << limit << false;
        QTest::newRow("over the size limit")
            << FakeCardProcessor::envelope(QStringLiteral("ok"), QStringLiteral("000"), QString(4096, QLatin1Char('x')),
                                           QJsonObject{{QStringLiteral("iso_data_1"), QStringLiteral("iso")}})
            << 1024 << false;
        // With a 307 the same POST would be sent again to the new address. The link must not
        // follow it, as that could charge the card a second time, and treats the reply as lost.
        QTest::newRow("redirected") << FakeReply::redirect(QStringLiteral("http://127.0.0.1:1/v1/sale"), 307) << limit << false;
        QTest::newRow("unreadable") << FakeReply::raw(200, "<html>") << limit << false;
        // The reply is whole and says "ok", but "iso_data_1" is a number where text is needed. An
        // approval that cannot be read is as doubtful as one that never came.
        QTest::newRow("ok, ret unreadable")
            << FakeCardProcessor::envelope(QStringLiteral("ok"), QStringLiteral("000"), QStringLiteral("fine"),
                                           QJsonObject{{QStringLiteral("iso_data_1"), 5}})
            << limit << false;
        QTest::newRow("program ended while waiting") << stall << limit << true;
    }

    // Brings the journal to one entry in doubt, either through a sale that ends by itself or
    // through a link that is deleted while it waits. From there both ways share the same checks,
    // on the entry first and then on its report.
    void lostSaleReplyKeepsTheSaleInDoubt()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, maxReplyBytes);
        QFETCH(bool, killed);
        processor->script("POST", QStringLiteral("v1/sale"), reply);
        DtbLinkSettings::instance().maxReplyBytes = maxReplyBytes;
        // The killed row needs the longer wait: the pending entry has to be seen and the link
        // replaced before the request runs out. The other rows only wait for the end.
        DtbLinkSettings::instance().requestTimeoutMs = killed ? 1500 : 500;

        auto oldSaleEnded = std::make_shared<bool>(false);
        QObject oldSaleContext;
        if (!killed) {
            const QJsonObject result = sale(1500);
            QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ng"));
            QCOMPARE(msgCode(result), MethodChannelDtbLink::inDoubtCode);
            QCOMPARE(result.value(QStringLiteral("msg")).toObject().value(QStringLiteral("body")).toString(),
                     MethodChannelDtbLink::inDoubtBody);
            const auto entries = DtbSaleJournal::instance().entries();
            QCOMPARE(entries.size(), 1);
            QCOMPARE(result.value(QStringLiteral("journal_id")).toString(), entries.first().id);
        } else {
            // Calls the link directly, because sale() would not return until the sale had ended,
            // and this row has to act while it is still waiting.
            DtbSaleRequest request;
            request.pinEntry = &pin;
            request.amount = 1500;
            request.traceNo = QStringLiteral("000042");
            request.reference = QStringLiteral("order-1");
            QCoro::connect(link->doSale(request), &oldSaleContext, [oldSaleEnded](const QJsonObject &) { *oldSaleEnded = true; });
            QTRY_COMPARE(processor->requestsTo(QStringLiteral("v1/sale")).size(), 1);
            // While the request waits the sale is already kept, pending.
            const auto waiting = DtbSaleJournal::instance().entries();
            QCOMPARE(waiting.size(), 1);
            QCOMPARE(waiting.first().stage, DtbSaleJournal::Stage::pending);
            // The program ends while it waits; the next start runs a fresh link on the same store.
            DtbLinkPlatform::setInstance(nullptr);
            // Only the link is deleted. The sale that was started on it is still waiting and ends
            // later, which is checked at the end of the test.
            delete link;
            link = new MethodChannelDtbLink(this);
            link->socket().setServerName(reader->name());
            DtbLinkPlatform::setInstance(link);
        }

        const auto entries = DtbSaleJournal::instance().entries();
        QCOMPARE(entries.size(), 1);
        const DtbSaleJournal::Entry kept = entries.first();
        // The entry was pending a moment ago in the killed row. With a fresh link in place it has
        // to read as in doubt, since nobody is left to receive the reply.
        QCOMPARE(kept.stage, DtbSaleJournal::Stage::inDoubt);
        QVERIFY(!kept.completed);
        QCOMPARE(kept.note, MethodChannelDtbLink::inDoubtBody);
        QCOMPARE(kept.reference, QStringLiteral("order-1"));
        QCOMPARE(kept.sale.value(QStringLiteral("amount")).toString(), QStringLiteral("150000"));
        QCOMPARE(kept.sale.value(QStringLiteral("db_ref_no")).toString(), QStringLiteral("DB-77"));
        QCOMPARE(kept.sale.value(QStringLiteral("trace_no")).toString(), QStringLiteral("000042"));
        QVERIFY(!kept.sale.contains(QStringLiteral("track2")));
        // Sent once, never parsed as an answer.
        QCOMPARE(processor->requestsTo(QStringLiteral("v1/sale")).size(), 1);
        QCOMPARE(reader->count(QStringLiteral("dtb_terminal.sale_parse")), 0);

        // The next start reports it once, as unfinished with the note.
        MainServiceFixture service;
        QVERIFY(service.start());
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        CardSaleReports reports;
        QCOMPARE(TestSupport::await(reports.reportAll()), std::optional<int>(0));
        // The first call reports the sale and leaves 0 waiting. The second must find nothing more
        // to send, which the single post counted below confirms.
        QCOMPARE(TestSupport::await(reports.reportAll()), std::optional<int>(0));
        const auto posted = service->requestsTo(QStringLiteral("databank/bt"));
        QCOMPARE(posted.size(), 1);
        const QJsonObject report = posted.first().json().toObject();
        QCOMPARE(report.value(QStringLiteral("memberSaleId")).toString(), QStringLiteral("order-1"));
        QCOMPARE(report.value(QStringLiteral("status_code")).toString(), QStringLiteral("false"));
        QCOMPARE(report.value(QStringLiteral("note")).toString(), MethodChannelDtbLink::inDoubtBody);
        // The journal's "150000" hundredths turn back into 1500 for the report.
        QCOMPARE(report.value(QStringLiteral("amount")).toDouble(), 1500.0);

        if (killed) {
            // The ended link's wait runs out without touching anything.
            QTRY_VERIFY_WITH_TIMEOUT(*oldSaleEnded, 10000);
            // Checked only after the old sale has ended, because its late time-out is the moment
            // when it could put the reported sale back in the journal and have it reported twice.
            QVERIFY(DtbSaleJournal::instance().entries().isEmpty());
            QCOMPARE(service->requestsTo(QStringLiteral("databank/bt")).size(), 1);
        }
    }

    // A pending sale is not reported while its reply may still come.
    void aWaitingSaleIsNotReported()
    {
        FakeReply stall;
        stall.stall = true;
        processor->script("POST", QStringLiteral("v1/sale"), stall);
        // Long enough for the report run below to finish while the sale is still waiting, and
        // short enough for the test to see its end.
        DtbLinkSettings::instance().requestTimeoutMs = 1500;
        MainServiceFixture service;
        QVERIFY(service.start());
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        std::optional<QJsonObject> result;
        DtbSaleRequest request;
        request.pinEntry = &pin;
        request.amount = 1500;
        request.traceNo = QStringLiteral("000042");
        request.reference = QStringLiteral("order-1");
        QCoro::connect(link->doSale(request), this, [&result](const QJsonObject &r) { result = r; });
        QTRY_COMPARE(processor->requestsTo(QStringLiteral("v1/sale")).size(), 1);
        CardSaleReports reports;
        // One sale is left waiting, where a finished report run gives 0. The entry also has to
        // keep its pending stage, so that the sale itself can still settle it.
        QCOMPARE(TestSupport::await(reports.reportAll()), std::optional<int>(1));
        QCOMPARE(service->requestsTo(QStringLiteral("databank/bt")).size(), 0);
        QCOMPARE(DtbSaleJournal::instance().entries().first().stage, DtbSaleJournal::Stage::pending);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        // The sale ends in doubt as it would have without the report run, which shows that the run
        // did not disturb it.
        QCOMPARE(msgCode(*result), MethodChannelDtbLink::inDoubtCode);
    }

    // The sale request never reached the processor (its address refused the connection):
    // nothing was charged and nothing is kept.
    void aSaleThatNeverLeftIsNotKept()
    {
        // With a token that is valid for another 3600 seconds the link has no need to ask for one,
        // so the first request to the closed address is the sale itself. Otherwise the token
        // request would fail first and the test would prove nothing about the sale.
        AuthResp token;
        token.accessToken = QStringLiteral("valid-token");
        token.tokenTime = DtbLinkNet::instance().now().toString(DtbLinkNet::dateFormat);
        token.expiresIn = 3600;
        DtbLinkStorage::instance().saveAuthResp(token);
        // Listening once and closing again gives a port on this machine where nobody listens, so
        // the connection is refused at once instead of running into a time-out.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        DtbLinkSettings::instance().stagingHost = QStringLiteral("127.0.0.1:%1").arg(port);
        const QJsonObject result = sale(1500);
        // Put back before the checks, because a failed check leaves the function at once and
        // init() does not set the host again.
        DtbLinkSettings::instance().stagingHost = processor->host();
        QCOMPARE(msgCode(result), QStringLiteral("300"));
        QVERIFY(DtbSaleJournal::instance().entries().isEmpty());
        // The sale build did run, so the sale got as far as its request. A refused connection
        // proves that nothing was sent, hence the plain code 300 and an empty journal instead of a
        // sale in doubt.
        QCOMPARE(reader->count(QStringLiteral("dtb_terminal.sale_build")), 1);
    }

    // Neither the reader's events nor the track data nor the PIN reach the log.
    void noCardDataIsLogged()
    {
        // The message handler is a plain function pointer, so its lambda cannot capture anything
        // and the list has to be static. It is cleared because a static list outlives the call.
        static QStringList captured;
        captured.clear();
        // Debug lines are switched on as well, since those are the likeliest to print whole
        // messages.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        // The program's own lines (Qt's own categories are not the program's).
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            // A line without a category is kept, so that nothing of the program's own slips past
            // the check.
            if (!context.category || !QByteArray(context.category).startsWith("qt."))
                captured << text;
        });
        QJsonObject read = reader->answers.value(QStringLiteral("bluetooth.card_read")).toObject();
        read.insert(QStringLiteral("detect_type"), 3);
        reader->answers.insert(QStringLiteral("bluetooth.card_read"), read);
        pin.digits = QByteArray("9753");
        // Two events that the sale did not ask for arrive just before the card's answer, each with
        // values that can be recognised in the log.
        reader->before.insert(QStringLiteral("bluetooth.card_read"),
                              {FakeCardReader::event(QStringLiteral("card_read_error"), QJsonValue()),
                               FakeCardReader::event(QStringLiteral("bluetooth.device_found"),
                                                     QJsonObject{{QStringLiteral("device_id"), QStringLiteral("EVT-DEVICE-7")},
                                                                 {QStringLiteral("device_name"), QStringLiteral("EVT-NAME-7")}})});
        // The socket is open; a stale answer without an id comes before the sale.
        QVERIFY(TestSupport::await(link->getPlatformVersion()));
        reader->sendRaw("{\"command\":\"bluetooth.card_read\",\"ret\":{\"track2\":\"STALE-TRACK-5\"}}");
        const QJsonObject result = sale(1500);
        reader->sendRaw("not json STRAY-LINE-9");
        // The stray line was sent before this call's answer on the same connection, so once the
        // answer is here the link has read the line too. Without it the handler could be removed
        // before the line was dealt with.
        QVERIFY(TestSupport::await(link->getPlatformVersion()));
        // The handler and the filter rules apply to the whole process, so they are put back before
        // the checks, which may leave the function early.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        QCOMPARE(result.value(QStringLiteral("status_code")).toString(), QStringLiteral("ok"));
        QCOMPARE(pin.asked, 1);
        QCOMPARE(sent(QStringLiteral("dtb_terminal.sale_build")).value(QStringLiteral("pin")).toString(), QStringLiteral("9753"));
        // An empty capture would pass all the checks below without proving anything.
        QVERIFY(!captured.isEmpty());
        const QString log = captured.join(QLatin1Char('\n'));
        // One value for each way in: the card's answer, the PIN, the unasked events, the stale
        // answer, the line that is no JSON, and the keys of storeTerminal().
        const QStringList secrets{QStringLiteral("4000000000000001"), QStringLiteral("9F2608AABBCCDD"), QStringLiteral("9753"),
                                  QStringLiteral("EVT-DEVICE-7"), QStringLiteral("EVT-NAME-7"), QStringLiteral("STALE-TRACK-5"),
                                  QStringLiteral("STRAY-LINE-9"), QStringLiteral("TDK-1"), QStringLiteral("NET-KEY")};
        for (const QString &secret : secrets)
            QVERIFY2(!log.contains(secret), qPrintable(secret + QStringLiteral(" reached the log")));
    }
};

// Runs the tests with a core application: the sockets and coroutines need its event loop, but no
// display is needed.
QTEST_GUILESS_MAIN(TestCardSale)
#include "tst_cardSale.moc"
