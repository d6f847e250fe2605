/*
 * Pins the JSON that the payment code accepts and the requests it sends, for invoices, the
 * taxpayer lookup and the card sale report. Reader tests wrap a value in a successful result and
 * pass it straight to the reader, while wire tests script a reply in the fake main service, make
 * the call and inspect the recorded request. The service is started before each test and stopped
 * after it, which is why request counts can be compared with exact numbers. The rows marked as
 * failing matter as much as the others, since they fix which keys may be absent and which types
 * are refused.
 */
#include "dataBankSale.h"
#include "ebarimtRegiserCheck.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "invoiceSamples.h"
#include "invoices.h"
#include "lang.h"
#include "paymentHub.h"
#include "paymentType.h"
#include "request.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::await;

namespace {
// Reads one invoice kind and gives its kept fields joined by "|", or nothing when it fails.
std::optional<QString> readInvoice(const QString &kind, const MyResult &result)
{
    // The fields joined differ by kind. For digipay the second one is status and not a QR text, so
    // its expected values in the rows end with the sample's status.
    if (kind == QLatin1String("qpay")) {
        if (auto r = dataToQpay(result))
            return r->id + QLatin1Char('|') + r->qrText;
    } else if (kind == QLatin1String("socialpay")) {
        if (auto r = dataToSocialPay(result))
            return r->id + QLatin1Char('|') + r->socialDeeplink + QLatin1Char('|') + r->qrLink;
    } else if (kind == QLatin1String("digipay")) {
        if (auto r = dataToDigiPayInvoice(result))
            return r->id + QLatin1Char('|') + r->status;
    } else if (kind == QLatin1String("toki")) {
        if (auto r = dataToTokiInvoice(result))
            return r->id + QLatin1Char('|') + r->qrText;
    } else if (kind == QLatin1String("hipay")) {
        if (auto r = dataToHipayInvoice(result))
            return r->id + QLatin1Char('|') + r->qrData;
    }
    // Reached when a reader refuses the data, and also for an unknown kind, so a misspelled kind
    // looks like a failed read.
    return std::nullopt;
}

// Builds a result whose status is already good, so the readers are judged on the data alone. An
// undefined value plays a reply without data.
MyResult withData(const QJsonValue &data)
{
    MyResult r = MyResult::success();
    r.data = data;
    return r;
}

// The approved card sale for the report test, built along the path fromJson, settleStatus, note.
// The source holds an amount2 of "ignored" on purpose: the report must carry the text of amount
// there instead.
DataBankSale approvedSale()
{
    QString why;
    auto sale = DataBankSale::fromJson(QJsonObject{
                                           {QStringLiteral("trace_no"), QStringLiteral("000123")},
                                           {QStringLiteral("enc_track"), QStringLiteral("ENC")},
                                           {QStringLiteral("amount"), QStringLiteral("150000")},
                                           {QStringLiteral("auth_code"), QStringLiteral("A1B2C3")},
                                           {QStringLiteral("date"), QStringLiteral("0314")},
                                           {QStringLiteral("time"), QStringLiteral("101500")},
                                           {QStringLiteral("masked_pan"), QStringLiteral("4111********1111")},
                                           {QStringLiteral("merchant_id"), QStringLiteral("M-1")},
                                           {QStringLiteral("mongo_id"), QStringLiteral("65f0")},
                                           {QStringLiteral("resp_code"), QStringLiteral("000")},
                                           {QStringLiteral("rrn"), QStringLiteral("407412345678")},
                                           {QStringLiteral("terminal_id"), QStringLiteral("T-9")},
                                           {QStringLiteral("amount2"), QStringLiteral("ignored")},
                                       },
                                       &why);
    // QVERIFY contains a plain return and cannot be used in a function that returns a value, so a
    // bad sample ends the run here with the reader's own reason.
    if (!sale)
        qFatal("sale did not read: %s", qPrintable(why));
    // Derives status_code from resp_code. Without this step the report would lack the "true" that
    // the test expects.
    sale->settleStatus();
    sale->note = QStringLiteral("Амжилттай");
    return *sale;
}

} // namespace

// Groups the contracts by reader and by request. Rows with an ok column expect a refusal where it
// is false, and the kept text is compared only where it is true.
class TestPaymentContracts : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        QVERIFY(service.start());
    }

    void cleanup()
    {
        service.stop();
    }

    // These numbers go out in requests: the card sale report below expects paymentType 8, the
    // value of cardReader. Renumbering them would change what the service is told.
    void paymentCodes()
    {
        QCOMPARE(PaymentType::cash, 10);
        QCOMPARE(PaymentType::employeeCode, 20);
        QCOMPARE(PaymentType::cardReader, 8);
    }

    // Covers what is common to the five kinds in a loop, then the keys peculiar to each. The kept
    // column must follow the field order of readInvoice.
    void invoiceReaders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("kept");

        const QJsonValue none(QJsonValue::Null);
        for (const char *kind : {"qpay", "socialpay", "digipay", "toki", "hipay"}) {
            // Socialpay joins three fields and the others two, so an invoice with empty fields
            // reads as "||" there and as "|" elsewhere.
            const QString empty = QLatin1String(kind) == QLatin1String("socialpay") ? QStringLiteral("||") : QStringLiteral("|");
            // Missing data and null data both read as an empty invoice, while a list is refused.
            // The caller can therefore hold an invoice without an id after a successful reply.
            QTest::addRow("%s: no data", kind) << QString::fromLatin1(kind) << QJsonValue(QJsonValue::Undefined) << true << empty;
            QTest::addRow("%s: null data", kind) << QString::fromLatin1(kind) << none << true << empty;
            QTest::addRow("%s: data is a list", kind) << QString::fromLatin1(kind) << QJsonValue(QJsonArray{}) << false << QString();
        }

        using InvoiceSamples::full;
        using TestSupport::withKey;
        // Putting an undefined value under a key takes the key away, which is how the "without"
        // rows are made from a full sample.
        const QJsonValue missing(QJsonValue::Undefined);
        QTest::newRow("qpay reads id and qr_text") << "qpay" << QJsonValue(full("qpay")) << true << "inv-1|QR";
        QTest::newRow("qpay without qr_text fails") << "qpay" << QJsonValue(withKey(full("qpay"), "qr_text", missing)) << false << QString();
        // A date has to be text and that text has to be a date, so a number and "soon" fail in two
        // different ways.
        QTest::newRow("qpay date not text fails") << "qpay" << QJsonValue(withKey(full("qpay"), "date", 5)) << false << QString();
        QTest::newRow("qpay date not a date fails") << "qpay" << QJsonValue(withKey(full("qpay"), "date", "soon")) << false << QString();
        // The text "15000" is not converted to a number, so a change of type in the service's
        // reply shows up as a failed read.
        QTest::newRow("qpay amount not a number fails") << "qpay" << QJsonValue(withKey(full("qpay"), "amount", "15000")) << false << QString();
        // Urls may be missing or null, but once a list is there its entries are read strictly: the
        // row after next has one entry with just an id, and the whole invoice fails.
        QTest::newRow("qpay without urls reads") << "qpay" << QJsonValue(withKey(full("qpay"), "urls", missing)) << true << "inv-1|QR";
        QTest::newRow("qpay with null urls reads") << "qpay" << QJsonValue(withKey(full("qpay"), "urls", none)) << true << "inv-1|QR";
        QTest::newRow("qpay with a bad url fails")
            << "qpay" << QJsonValue(withKey(full("qpay"), "urls", QJsonArray{QJsonObject{{"id", "u"}}})) << false << QString();
        QTest::newRow("qpay without sender_invoice_no reads")
            << "qpay" << QJsonValue(withKey(full("qpay"), "sender_invoice_no", missing)) << true << "inv-1|QR";
        QTest::newRow("qpay status as text fails") << "qpay" << QJsonValue(withKey(full("qpay"), "status", "0")) << false << QString();
        QTest::newRow("qpay without callback_url fails")
            << "qpay" << QJsonValue(withKey(full("qpay"), "callback_url", missing)) << false << QString();
        // Null becomes an empty text, so the kept value ends with a bar and nothing after it.
        QTest::newRow("socialpay with null qrLink") << "socialpay" << QJsonValue(withKey(full("socialpay"), "qrLink", none)) << true << "inv-1|sp://x|";
        QTest::newRow("socialpay with qrLink") << "socialpay" << QJsonValue(full("socialpay")) << true << "inv-1|sp://x|https://q";
        QTest::newRow("socialpay without deeplink fails")
            << "socialpay" << QJsonValue(withKey(full("socialpay"), "socialDeeplink", missing)) << false << QString();
        QTest::newRow("socialpay type as text fails") << "socialpay" << QJsonValue(withKey(full("socialpay"), "type", "1")) << false << QString();
        // QRTEXT is the sample's status here, because readInvoice joins id and status for digipay.
        QTest::newRow("digipay without memberSaleId reads")
            << "digipay" << QJsonValue(withKey(full("digipay"), "memberSaleId", missing)) << true << "inv-1|QRTEXT";
        QTest::newRow("digipay without status fails") << "digipay" << QJsonValue(withKey(full("digipay"), "status", missing)) << false << QString();
        QTest::newRow("digipay without paidAmount fails")
            << "digipay" << QJsonValue(withKey(full("digipay"), "paidAmount", missing)) << false << QString();
        // An absent qrText gives an empty text, while the number 1 in the next row fails: optional
        // means that the key may be absent, not that its type is free.
        QTest::newRow("toki without qrText reads") << "toki" << QJsonValue(withKey(full("toki"), "qrText", missing)) << true << "inv-1|";
        QTest::newRow("toki qrText not text fails") << "toki" << QJsonValue(withKey(full("toki"), "qrText", 1)) << false << QString();
        QTest::newRow("toki without memberSaleId fails")
            << "toki" << QJsonValue(withKey(full("toki"), "memberSaleId", missing)) << false << QString();
        QTest::newRow("hipay without qrData reads") << "hipay" << QJsonValue(withKey(full("hipay"), "qrData", missing)) << true << "inv-1|";
        QTest::newRow("hipay with qrData") << "hipay" << QJsonValue(full("hipay")) << true << "inv-1|HQ";
        // With no data at all the id may be empty, but once an object is there the id is required.
        QTest::newRow("hipay without id fails") << "hipay" << QJsonValue(withKey(full("hipay"), "id", missing)) << false << QString();
    }

    void invoiceReaders()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonValue, data);
        QFETCH(bool, ok);
        QFETCH(QString, kept);
        const auto read = readInvoice(kind, withData(data));
        // Compared before the value is used: on a mismatch the macro returns, so the dereference
        // below is not reached with an empty optional.
        QCOMPARE(read.has_value(), ok);
        if (ok)
            QCOMPARE(*read, kept);
    }

    // The verbs differ by kind and are part of the contract: three of these calls are GET and two
    // are POST.
    void invoiceCreateOnTheWire_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("qpay") << "qpay" << QByteArray("GET") << "qpay/invoice/create/membersale";
        QTest::newRow("socialpay") << "socialpay" << QByteArray("GET") << "socialpay/invoice/create/membersale";
        QTest::newRow("digipay") << "digipay" << QByteArray("GET") << "digipay/invoice/create/membersale";
        QTest::newRow("hipay") << "hipay" << QByteArray("POST") << "hipay/invoice";
        QTest::newRow("toki") << "toki" << QByteArray("POST") << "toki/invoice";
    }

    void invoiceCreateOnTheWire()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        // Scripted for this verb and path before the call is made, with a full sample so that the
        // reply can also be read at the end.
        service->script(method, path, FakeReply::envelope(InvoiceSamples::full(kind)));
        // The space and the ampersand test the encoding. Left as it is, "sale 1&x" would end at
        // the ampersand and start a second parameter.
        const QString sale = QStringLiteral("sale 1&x");
        std::optional<MyResult> reply;
        if (kind == "qpay")
            reply = await(Qpay::requestCreate(sale, 15000));
        else if (kind == "socialpay")
            reply = await(SocialPay::requestCreate(sale, 15000));
        else if (kind == "digipay")
            reply = await(DigipayInvoice::requestCreate(sale, 15000));
        else if (kind == "hipay")
            reply = await(HipayInvoice::requestCreate(sale, 15000));
        else
            reply = await(TokiInvoice::requestCreate(sale, 15000));
        QVERIFY(reply);
        QVERIFY(reply->status);
        QCOMPARE(service->count(), 1);
        const RecordedRequest r = service->last();
        QCOMPARE(r.method, method);
        QCOMPARE(r.path, path);
        // Both values travel in the query, for POST as well, which is why the body must be empty.
        // The list is compared in order, and the whole amount 15000 is written as "15000.0".
        QCOMPARE(r.query, (QList<QPair<QString, QString>>{{"memberSaleId", sale}, {"amount", "15000.0"}}));
        QVERIFY(r.body.isEmpty());
        // Ties the two halves together: the reply that came over the wire is accepted by the
        // reader of the same kind.
        QVERIFY(readInvoice(kind, *reply));
    }

    // A refusal by the service comes back as a result with a false status and the service's own
    // message, so callers need no second way to learn of it.
    void invoiceCreateFailureIsAnEnvelope()
    {
        service->script("GET", QStringLiteral("qpay/invoice/create/membersale"), FakeReply::failure(QStringLiteral("QPay is down")));
        const auto reply = await(Qpay::requestCreate(QStringLiteral("s"), 2.5));
        QVERIFY(reply);
        QVERIFY(!reply->status);
        QCOMPARE(reply->message, std::optional<QString>(QStringLiteral("QPay is down")));
        // An amount with a fraction keeps it: 2.5 is sent as "2.5", next to the "15000.0" of a
        // whole amount in the test above.
        QCOMPARE(service->last().queryValue("amount"), QStringLiteral("2.5"));
    }

    void merchantInfoReader_data()
    {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("kept"); // found|vatpayer|citypayer|name

        // Missing or null data counts as a successful read with the defaults, so the caller sees a
        // taxpayer who was not found instead of an error.
        QTest::newRow("no data: not found, no taxes, no name") << QJsonValue(QJsonValue::Undefined) << true << "0|0|0|";
        QTest::newRow("null data") << QJsonValue(QJsonValue::Null) << true << "0|0|0|";
        QTest::newRow("all four")
            << QJsonValue(QJsonObject{{"found", true}, {"vatpayer", true}, {"citypayer", false}, {"name", "Номин ХХК"}}) << true << "1|1|0|Номин ХХК";
        // Once there is an object, a missing name is an error and is not filled with a default.
        // The same strictness applies to a found that is the text "true".
        QTest::newRow("name missing fails") << QJsonValue(QJsonObject{{"found", true}, {"vatpayer", true}, {"citypayer", false}}) << false << QString();
        QTest::newRow("found as text fails")
            << QJsonValue(QJsonObject{{"found", "true"}, {"vatpayer", true}, {"citypayer", false}, {"name", "N"}}) << false << QString();
    }

    void merchantInfoReader()
    {
        QFETCH(QJsonValue, data);
        QFETCH(bool, ok);
        QFETCH(QString, kept);
        const auto r = dataToMerchantInfo(withData(data));
        QCOMPARE(r.has_value(), ok);
        if (ok) {
            // The flags are turned into 0 or 1, so a row such as "1|1|0|" followed by the name
            // shows at a glance which flag differs.
            QCOMPARE(QStringLiteral("%1|%2|%3|%4").arg(int(r->found)).arg(int(r->vatpayer)).arg(int(r->citypayer)).arg(r->name), kept);
        }
    }

    // Checks the whole way from the register number to the value read, then the encoding of a
    // number typed by hand.
    void merchantInfoOnTheWire()
    {
        service->script("GET", QStringLiteral("merchant/info"),
                        FakeReply::envelope(QJsonObject{{"found", true}, {"vatpayer", true}, {"citypayer", true}, {"name", "Номин ХХК"}}));
        const auto r = await(EbarimtRegiserCheck::request(QStringLiteral("5317878")));
        QVERIFY(r);
        QVERIFY(r->ok());
        QVERIFY(r->value().found);
        QCOMPARE(r->value().name, QStringLiteral("Номин ХХК"));
        const RecordedRequest sent = service->last();
        QCOMPARE(sent.method, QByteArray("GET"));
        QCOMPARE(sent.path, QStringLiteral("merchant/info"));
        QCOMPARE(sent.query, (QList<QPair<QString, QString>>{{"regno", "5317878"}}));

        // A typed register number stays one value, whatever it holds.
        service->script("GET", QStringLiteral("merchant/info"), FakeReply::envelope());
        QVERIFY(await(EbarimtRegiserCheck::request(QStringLiteral("УБ12&regno=1 #"))));
        // Unencoded, this text would give a second regno of 1 and lose its end at the hash sign.
        // The single pair proves that it arrived in one piece.
        QCOMPARE(service->last().query, (QList<QPair<QString, QString>>{{"regno", "УБ12&regno=1 #"}}));
    }

    // Walks through four ways to fail, since callers tell them apart by kind. The case without a
    // listener comes last because it stops the service that the earlier ones need.
    void merchantInfoFailuresComeBackByKind()
    {
        // The HTTP status decides here. The refusal further down arrives as a readable envelope
        // and therefore gets another kind and keeps the service's message.
        service->script("GET", QStringLiteral("merchant/info"), FakeReply::raw(500, "boom"));
        auto r = await(EbarimtRegiserCheck::request(QStringLiteral("5317878")));
        QVERIFY(r);
        QVERIFY(!r->ok());
        QCOMPARE(r->kind(), FailureKind::serverStatus);

        service->script("GET", QStringLiteral("merchant/info"), FakeReply::failure(QStringLiteral("Регистр олдсонгүй")));
        r = await(EbarimtRegiserCheck::request(QStringLiteral("5317878")));
        QVERIFY(r);
        QVERIFY(!r->ok());
        QCOMPARE(r->kind(), FailureKind::refusedByService);
        QCOMPARE(r->message(), QStringLiteral("Регистр олдсонгүй"));

        // Data of another shape is an unreadable reply, not a taxpayer who was not found.
        service->script("GET", QStringLiteral("merchant/info"), FakeReply::envelope(QJsonObject{{"found", "true"}}));
        r = await(EbarimtRegiserCheck::request(QStringLiteral("5317878")));
        QVERIFY(r);
        QVERIFY(!r->ok());
        QCOMPARE(r->kind(), FailureKind::unreadableReply);
        // Only the beginning is compared, which leaves room for details after the translated text.
        QVERIFY(r->message().startsWith(Lang::get(QStringLiteral("server_reply_unreadable"))));

        // The address is taken while the service still runs and is set again after the stop, so
        // the request goes to a port that has just been closed. Cleanup calls stop once more, so
        // stop has to bear being called twice.
        const QString base = service->baseUrl();
        service.stop();
        TestSupport::useBaseUrl(base); // nobody listens there any more
        r = await(EbarimtRegiserCheck::request(QStringLiteral("5317878")));
        QVERIFY(r);
        QVERIFY(!r->ok());
        QCOMPARE(r->kind(), FailureKind::noConnection);
    }

    // Approval needs exactly "000". Neither the shorter "00" nor " 000" with a space passes, so
    // the code is compared as text, without trimming or conversion to a number.
    void saleStatusRule_data()
    {
        QTest::addColumn<QJsonValue>("respCode");
        QTest::addColumn<QString>("status");
        QTest::newRow("000 approves") << QJsonValue("000") << "true";
        QTest::newRow("001 refuses") << QJsonValue("001") << "false";
        QTest::newRow("00 refuses") << QJsonValue("00") << "false";
        QTest::newRow("padded 000 refuses") << QJsonValue(" 000") << "false";
        QTest::newRow("empty refuses") << QJsonValue("") << "false";
        QTest::newRow("missing refuses") << QJsonValue(QJsonValue::Undefined) << "false";
    }

    void saleStatusRule()
    {
        QFETCH(QJsonValue, respCode);
        QFETCH(QString, status);
        // The amount is there because a sale without one does not read, as saleReader_data shows.
        // It has no part in the status.
        QJsonObject source{{QStringLiteral("amount"), QStringLiteral("100")}};
        // For the "missing" row the key is left out altogether, which is a different case from the
        // empty text.
        if (!respCode.isUndefined())
            source.insert(QStringLiteral("resp_code"), respCode);
        auto sale = DataBankSale::fromJson(source);
        QVERIFY(sale);
        sale->settleStatus();
        // A status that was not set becomes an empty text here and matches no row, so a missing
        // code has to give an explicit "false".
        QCOMPARE(sale->status_code.value_or(QString()), status);
    }

    void saleReader_data()
    {
        QTest::addColumn<QJsonObject>("source");
        QTest::addColumn<bool>("ok");
        QTest::newRow("amount only") << QJsonObject{{"amount", "100"}} << true;
        QTest::newRow("without amount fails") << QJsonObject{{"resp_code", "000"}} << false;
        QTest::newRow("a number where text belongs fails") << QJsonObject{{"amount", "100"}, {"rrn", 407}} << false;
        // Accepted extra keys are still checked for type: the number 0 fails although the key is
        // one the reader knows.
        QTest::newRow("an accepted extra key of another type fails") << QJsonObject{{"amount", "100"}, {"response_code", 0}} << false;
        QTest::newRow("accepted extra keys") << QJsonObject{{"amount", "100"}, {"request_id", "r"}, {"db_ref_no", "d"}, {"response_msg", "m"}} << true;
    }

    void saleReader()
    {
        QFETCH(QJsonObject, source);
        QFETCH(bool, ok);
        QString why;
        QCOMPARE(DataBankSale::fromJson(source, &why).has_value(), ok);
        // The reason must be filled when reading fails and stay empty when it succeeds, since
        // approvedSale prints it.
        QCOMPARE(why.isEmpty(), ok);
    }

    // Sends the approved sale and compares the complete body, so a key added, dropped or renamed
    // in the report fails here.
    void saleReportOnTheWire()
    {
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        const auto r = await(DataBankSale::requestDtb(approvedSale(), QStringLiteral("sale-7")));
        QVERIFY(r);
        QVERIFY(r->status);
        const RecordedRequest sent = service->last();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, QStringLiteral("databank/bt"));
        const QJsonObject body = sent.json().toObject();
        // The amount is read in hundredths and sent in whole units: "150000" becomes 1500.0, while
        // amount2 keeps the text "150000". The sale id and the payment type 8 do not come from the
        // sale's JSON.
        const QJsonObject expected{
            {"memberSaleId", "sale-7"}, {"paymentType", 8}, {"status_code", "true"}, {"trace_no", "000123"},
            {"note", "Амжилттай"}, {"enc_track", "ENC"}, {"amount", 1500.0}, {"amount2", "150000"},
            {"auth_code", "A1B2C3"}, {"date", "0314"}, {"time", "101500"}, {"masked_pan", "4111********1111"},
            {"merchant_id", "M-1"}, {"mongo_id", "65f0"}, {"resp_code", "000"}, {"rrn", "407412345678"}, {"terminal_id", "T-9"},
        };
        // Objects are compared key by key, so the order in which they were written does not
        // matter.
        QCOMPARE(body, expected);
        // The amount travels as a number, the second amount as the text read.
        QVERIFY(body.value(QStringLiteral("amount")).isDouble());
    }

    // A refused sale with hardly any fields is reported too, with "051" settled as "false".
    void saleReportWithFieldsOfNone()
    {
        auto sale = DataBankSale::fromJson(QJsonObject{{"amount", "2550"}, {"resp_code", "051"}});
        QVERIFY(sale);
        sale->settleStatus();
        service->script("POST", QStringLiteral("databank/bt"), FakeReply::envelope());
        QVERIFY(await(DataBankSale::requestDtb(*sale, QStringLiteral("s"))));
        const QJsonObject body = service->last().json().toObject();
        // The same 17 keys as in the full report above: fields the sale lacks are sent as null and
        // not left out.
        QCOMPARE(body.size(), 17);
        QCOMPARE(body.value("status_code").toString(), QStringLiteral("false"));
        // 2550 hundredths make 25.5, so the division keeps the fraction.
        QCOMPARE(body.value("amount").toDouble(), 25.5);
        // isNull is false for a key that is absent, so this proves that the key is there and holds
        // null.
        QVERIFY(body.value("rrn").isNull());
        QVERIFY(body.value("note").isNull());
    }

    void saleWithABadAmountIsNotSent_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("letters") << "15 000₮";
        QTest::newRow("empty") << "";
        QTest::newRow("infinity") << "inf";
    }

    void saleWithABadAmountIsNotSent()
    {
        QFETCH(QString, amount);
        // Reading succeeds for these texts because fromJson asks just that the amount is text. The
        // value itself is judged when the report is built.
        auto sale = DataBankSale::fromJson(QJsonObject{{"amount", amount}, {"resp_code", "000"}});
        QVERIFY(sale);
        const auto r = await(DataBankSale::requestDtb(*sale, QStringLiteral("sale-7")));
        QVERIFY(r);
        QVERIFY(!r->status);
        // The message is optional, so its presence is checked before its content. The caller gets
        // something to show although the service was not asked.
        QVERIFY(r->message && !r->message->isEmpty());
        // The refusal happens before anything is sent, so no report with a wrong amount can reach
        // the service.
        QCOMPARE(service->count(), 0);
    }

    // Building a hub must have no effect outside itself: it is disconnected, holds no sale and has
    // made no request, as the count at the end confirms.
    void paymentHubIsBuiltNotStarted()
    {
        PaymentHub hub;
        QCOMPARE(hub.stateName(), QStringLiteral("Disconnected"));
        QVERIFY(!hub.saleId());
        QCOMPARE(PaymentHub::path, QStringLiteral("/paymentHub"));
        // The waits grow from 2 to 20 seconds, 37 seconds in total. Order and values are both
        // fixed by this comparison.
        QCOMPARE(PaymentHub::reconnectDelaysMs, (QList<int>{2000, 5000, 10000, 20000}));
        // The name is part of the agreement with the server, which calls the handler by this exact
        // text.
        QCOMPARE(PaymentHub::handlers(), QStringList{QStringLiteral("OnPaymentChanged")});
        QCOMPARE(service->count(), 0);
    }
};

// Runs without a GUI application, so nothing tested in this class may need a window.
QTEST_GUILESS_MAIN(TestPaymentContracts)
#include "tst_paymentContracts.moc"
