/*
 * Runs JSON payloads through six payment converters and checks which ones are accepted and what is
 * read from them. Each row of the data table names a converter and a payload; the test slot wraps
 * the payload in a successful result, has the named converter read it, and compares the kept
 * fields as one joined text. Rows that must fail also require an error text. Application state is
 * reset before each row, so no row depends on another.
 */
#include "invoiceSamples.h"
#include "paymentConverters.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {
// The result is marked as successful, so a conversion that fails can only be refusing the shape of
// the data, not reporting a failed request.
MyResult withData(const QJsonValue &data)
{
    MyResult r = MyResult::success();
    r.data = data;
    return r;
}

// Converts with the named converter and gives the kept fields joined by "|", or nothing (with
// the reason in *error) when the conversion fails.
std::optional<QString> convert(const QString &converter, const MyResult &result, QString *error)
{
    const auto join = [](const QStringList &parts) { return parts.join(QLatin1Char('|')); };
    if (converter == QLatin1String("qpay")) {
        if (auto r = dataToQpay(result, error))
            return join({r->id, r->qrText});
    } else if (converter == QLatin1String("socialPay")) {
        if (auto r = dataToSocialPay(result, error))
            return join({r->id, r->socialDeeplink, r->qrLink});
    } else if (converter == QLatin1String("digiPay")) {
        if (auto r = dataToDigiPayInvoice(result, error))
            return join({r->id, r->status});
    } else if (converter == QLatin1String("hipay")) {
        if (auto r = dataToHipayInvoice(result, error))
            return join({r->id, r->qrData});
    } else if (converter == QLatin1String("toki")) {
        if (auto r = dataToTokiInvoice(result, error))
            return join({r->id, r->qrText});
    } else if (converter == QLatin1String("merchantInfo")) {
        // The three flags are turned into digits so that they fit the joined text: true, true,
        // false and a name give "1|1|0|name".
        if (auto r = dataToMerchantInfo(result, error))
            return join({QString::number(r->found), QString::number(r->vatpayer), QString::number(r->citypayer), r->name});
    } else {
        // A misspelled converter name in the table stops the program here. Without this, a row
        // that expects a failure could reach the empty return below without any converter having
        // run.
        qFatal("unknown converter %s", qPrintable(converter));
    }
    return std::nullopt;
}
} // namespace

class TestPaymentConverters : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts from a new application state.
    void init() { TestSupport::freshState(); }

    void initTestCase() { TestSupport::isolate(); }

    void converters_data()
    {
        QTest::addColumn<QString>("converter");
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("read");

        // The second text is what a default-built value looks like once joined: empty fields leave
        // only the separators, so three text fields give "||", while the flags of merchantInfo
        // still show as 0.
        const QList<QPair<const char *, QString>> defaults = {
            {"qpay", "|"}, {"socialPay", "||"}, {"digiPay", "|"}, {"hipay", "|"}, {"toki", "|"}, {"merchantInfo", "0|0|0|"}};
        for (const auto &[name, empty] : defaults) {
            // Absent data and JSON null are both a success with default values. An empty object,
            // further down, is a failure: once an object is present, its fields are required.
            QTest::addRow("%s: missing gives the default", name) << name << QJsonValue(QJsonValue::Undefined) << true << empty;
            QTest::addRow("%s: null gives the default", name) << name << QJsonValue(QJsonValue::Null) << true << empty;
            QTest::addRow("%s: an array fails", name) << name << QJsonValue(QJsonArray{QJsonObject{}}) << false << "";
            QTest::addRow("%s: a text fails", name) << name << QJsonValue("inv-1") << false << "";
            QTest::addRow("%s: a number fails", name) << name << QJsonValue(5) << false << "";
            QTest::addRow("%s: an empty object fails", name) << name << QJsonValue(QJsonObject{}) << false << "";
        }

        QTest::newRow("qpay") << "qpay" << QJsonValue(InvoiceSamples::full("qpay")) << true << "inv-1|QR";
        QTest::newRow("socialPay") << "socialPay" << QJsonValue(InvoiceSamples::full("socialpay")) << true << "inv-1|sp://x|https://q";
        QTest::newRow("digiPay") << "digiPay" << QJsonValue(InvoiceSamples::full("digipay")) << true << "inv-1|QRTEXT";
        QTest::newRow("hipay") << "hipay" << QJsonValue(InvoiceSamples::full("hipay")) << true << "inv-1|HQ";
        QTest::newRow("toki") << "toki" << QJsonValue(InvoiceSamples::full("toki")) << true << "inv-1|TQ";
        QTest::newRow("merchantInfo")
            << "merchantInfo"
            << QJsonValue(QJsonObject{{"found", true}, {"vatpayer", true}, {"citypayer", false}, {"name", "Номин ХХК"}}) << true
            << "1|1|0|Номин ХХК";
        // The text "true" is not taken for a boolean, so one field of the wrong type fails the
        // whole conversion.
        QTest::newRow("merchantInfo with found as text")
            << "merchantInfo"
            << QJsonValue(QJsonObject{{"found", "true"}, {"vatpayer", true}, {"citypayer", false}, {"name", "Номин ХХК"}}) << false
            << "";
        // Only the id differs from the accepted qpay sample, so the failure comes from its type.
        QTest::newRow("qpay with id as a number")
            << "qpay" << QJsonValue(TestSupport::withKey(InvoiceSamples::full("qpay"), "id", 1)) << false << "";
    }

    void converters()
    {
        QFETCH(QString, converter);
        QFETCH(QJsonValue, data);
        QFETCH(bool, ok);
        QFETCH(QString, read);

        QString error;
        const auto got = convert(converter, withData(data), &error);
        // A failed comparison returns from the slot, so the value below is read only when there is
        // one.
        QCOMPARE(got.has_value(), ok);
        if (ok)
            QCOMPARE(*got, read);
        else
            QVERIFY2(!error.isEmpty(), "a failed conversion says why");
    }
};

QTEST_GUILESS_MAIN(TestPaymentConverters)
#include "tst_paymentConverters.moc"
