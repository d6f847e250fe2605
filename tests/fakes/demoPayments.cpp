/*
 * Plays the payment services for the fake main service. An invoice request is answered at once,
 * and a timer then pays the order through DemoOrders and pushes a hub message. Gift cards and card
 * reports pay the order while their request is handled, and a listener on the service's requests
 * sends the hub message for those. The handlers work on the service's stored orders and hold plain
 * pointers to the service and the hub server, so both must outlive the context object that owns
 * the timers and the listener.
 */
#include "demoPayments.h"

#include "demoOrders.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace DemoPayments {
namespace {
QString s(const char *text) { return QString::fromUtf8(text); }

QJsonObject method(const char *id, int type, const char *name)
{
    return {{s("id"), s(id)}, {s("paymentType"), type}, {s("name"), s(name)}, {s("imgUrl"), QJsonValue::Null},
            {s("note"), QString()}};
}

QString dateText() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// The invoice of each service as the main service sends it, for an order and an amount.
QJsonObject invoiceOf(const QString &kind, const QString &saleId, double amount)
{
    // One random id fills the invoice's own id and, where the kind has them, its invoice,
    // transaction and payment numbers, so each call gives a new invoice even for the same order
    // and amount.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString qr = s("https://pay.vurn.demo/") + kind + s("/") + id;
    // The kinds differ in field names as well as content: the QR text is "qr_text" here, "qrLink"
    // for socialpay, "redirectUrl" for digipay and "qrData" for hipay. A reader of one shape can't
    // read another.
    if (kind == QLatin1String("qpay"))
        return {{s("id"), id}, {s("memberSaleId"), saleId}, {s("invoice_id"), id}, {s("date"), dateText()},
                {s("qr_text"), qr}, {s("qPay_shortUrl"), qr}, {s("invoice_code"), s("DEMO")},
                {s("sender_invoice_no"), QJsonValue::Null}, {s("invoice_receiver_code"), QJsonValue::Null},
                {s("invoice_description"), QJsonValue::Null}, {s("amount"), amount}, {s("paidAmount"), 0},
                {s("status"), 0}, {s("callback_url"), qr}, {s("error"), QJsonValue::Null},
                {s("message"), QJsonValue::Null}, {s("urls"), QJsonArray()}};
    if (kind == QLatin1String("socialpay"))
        return {{s("id"), id}, {s("checksum"), QJsonValue::Null}, {s("transactionId"), id}, {s("invoice"), id},
                {s("memberSaleId"), saleId}, {s("date"), dateText()}, {s("status"), 0}, {s("type"), QJsonValue::Null},
                {s("amount"), amount}, {s("paidAmount"), 0}, {s("callbackUrl"), qr}, {s("redirectUrl"), qr},
                {s("qrLink"), qr}, {s("socialDeeplink"), QString()}, {s("terminal"), QJsonValue::Null},
                {s("error"), QJsonValue::Null}, {s("message"), QJsonValue::Null}};
    if (kind == QLatin1String("digipay"))
        return {{s("id"), id}, {s("memberSaleId"), saleId}, {s("invoiceId"), id}, {s("redirectUrl"), qr},
                {s("amount"), amount}, {s("paidAmount"), 0}, {s("status"), qr}, {s("date"), dateText()}};
    if (kind == QLatin1String("hipay"))
        return {{s("id"), id}, {s("memberSaleId"), saleId}, {s("date"), dateText()}, {s("status"), 0},
                {s("amount"), amount}, {s("paidAmount"), 0}, {s("paymentId"), id}, {s("deeplink"), QJsonValue::Null},
                {s("qrData"), qr}};
    // The toki shape, which is also the answer for a kind that none of the tests above matched.
    return {{s("id"), id}, {s("memberSaleId"), saleId}, {s("date"), dateText()}, {s("status"), 0},
            {s("amount"), amount}, {s("paidAmount"), 0}, {s("deeplink"), QJsonValue::Null}, {s("qrText"), qr}};
}

// Sends the hub message after delayMs, and does nothing without a hub server. The timer belongs to
// context, so destroying context cancels it. The message has no arguments: it says that some
// payment changed, not which order.
void announce(FakeHubServer *hubs, QObject *context, int delayMs)
{
    if (!hubs)
        return;
    // The hub server may be destroyed while the timer waits; the guarded pointer then turns null
    // and the push is skipped.
    QPointer<FakeHubServer> guard(hubs);
    QTimer::singleShot(delayMs, context, [guard] {
        if (guard)
            guard->push(s("OnPaymentChanged"), QJsonArray(), s("paymentHub"));
    });
}
} // namespace

void install(FakeMainService &service, FakeHubServer *hubs, int paidAfterMs, QObject *context)
{
    // The list is assigned, not appended to, so a second install doesn't offer the methods twice.
    // The types must agree with the invoice table below and with the 14 used for gift cards, or a
    // payment would be recorded under a type that differs from the method offered.
    DemoOrders::extraPaymentMethods() = QJsonArray{method("PM-QPAY", 12, "QPay"), method("PM-SOCIAL", 13, "SocialPay"),
                                                   method("PM-DIGI", 23, "DigiPay"), method("PM-TOKI", 7, "Toki"),
                                                   method("PM-HIPAY", 6, "Hipay"), method("PM-GIFT", 14, "Бэлгийн карт"),
                                                   method("PM-WALLET", 15, "Хэтэвч")};
    FakeMainService *svc = &service;
    const struct {
        const char *method;
        const char *path;
        const char *kind;
        int type;
    } invoices[] = {{"GET", "qpay/invoice/create/membersale", "qpay", 12},
                    {"GET", "socialpay/invoice/create/membersale", "socialpay", 13},
                    {"GET", "digipay/invoice/create/membersale", "digipay", 23},
                    {"POST", "toki/invoice", "toki", 7},
                    {"POST", "hipay/invoice", "hipay", 6}};
    for (const auto &invoice : invoices) {
        // The kind and type are copied into locals because the handler captures them by value and
        // runs long after this loop and its table are gone.
        const QString kind = s(invoice.kind);
        const int type = invoice.type;
        service.on(invoice.method, s(invoice.path), [svc, hubs, context, kind, type, paidAfterMs](const RecordedRequest &r) {
            const QString saleId = r.queryValue(s("memberSaleId"));
            const double amount = r.queryValue(s("amount")).toDouble();
            // A missing or unreadable amount converts to 0 and is refused. Writing the test as
            // "not above 0" refuses NaN too, which "amount <= 0" would let through.
            if (saleId.isEmpty() || !(amount > 0))
                return FakeReply::failure(s("Нэхэмжлэх үүсгэх боломжгүй."));
            // The customer pays the invoice a little later; the service then announces it.
            QTimer::singleShot(paidAfterMs, context, [svc, hubs, context, saleId, type, amount] {
                // Only a payment that was really added is announced; if the order isn't in the
                // store when the timer fires, nothing is pushed.
                if (DemoOrders::payOrder(*svc, saleId, type, amount))
                    announce(hubs, context, 0);
            });
            return FakeReply::envelope(invoiceOf(kind, saleId, amount));
        });
    }
    service.on("GET", s("member/sale/giftcard/use"), [svc](const RecordedRequest &r) {
        if (r.queryValue(s("promoCode")) != s(giftCardCode))
            return FakeReply::failure(s("Бэлгийн картын код буруу байна."));
        const QJsonArray &orders = svc->collection(s("memberSales"));
        for (const QJsonValue &v : orders) {
            const QJsonObject order = v.toObject();
            if (order.value(s("id")).toString() != r.queryValue(s("memberSaleId")))
                continue;
            // What is still open on the order. The card covers at most 10000 of it: with 25000 due
            // it pays 10000 and leaves 15000, with 4000 due it pays just 4000.
            const double due = order.value(s("pricePay")).toDouble() - order.value(s("pricePaid")).toDouble();
            DemoOrders::payOrder(*svc, order.value(s("id")).toString(), 14, std::min(due, 10000.0));
            return FakeReply::envelope();
        }
        return FakeReply::failure(s("Захиалга олдсонгүй."));
    });
    service.on("GET", s("member/wallet/balance"), [](const RecordedRequest &) { return FakeReply::envelope(walletBalance); });
    service.on("POST", s("databank/bt"), [svc](const RecordedRequest &r) {
        const QJsonObject body = r.json().toObject();
        const QString saleId = body.value(s("memberSaleId")).toString();
        // "amount" is the sale's amount in tögrög, "amount2" the reader's text in hundredths.
        const double amount = body.value(s("amount")).isDouble() ? body.value(s("amount")).toDouble()
                                                                  : body.value(s("amount2")).toString().toDouble() / 100;
        // A report is sent until it is acknowledged, so the same sale may come again after a lost
        // answer: it is recorded once per rrn and trace number, and a copy is only acknowledged.
        const QString rrn = body.value(s("rrn")).toString();
        const QString trace = body.value(s("trace_no")).toString();
        // A report with neither number can't be recognised again, so it skips this check and
        // counts as a new sale each time. Otherwise the pair is recorded before the status is
        // looked at, so a report of an unsuccessful sale uses up its pair as well.
        if (!rrn.isEmpty() || !trace.isEmpty()) {
            const QJsonObject key{{s("rrn"), rrn}, {s("trace_no"), trace}};
            QJsonArray &recorded = svc->collection(s("cardReports"));
            if (recorded.contains(key))
                return FakeReply::envelope();
            recorded.append(key);
        }
        // The status must be the text "true"; a JSON boolean reads as an empty string and pays
        // nothing. Without a numeric "amount", an "amount2" of "1250000" pays 12500. A report
        // without a payment type is booked as type 8.
        if (body.value(s("status_code")).toString() == s("true") && amount > 0)
            DemoOrders::payOrder(*svc, saleId, body.value(s("paymentType")).toInt(8), amount);
        return FakeReply::envelope();
    });
    service.on("GET", s("ebarimt/getprofile"), [](const RecordedRequest &) {
        return FakeReply::envelope(QJsonObject{{s("loginName"), s("DEMO-UB-001")}, {s("email"), s("demo@vurn.mn")}});
    });
    service.on("POST", s("ebarimt/approveQr"), [](const RecordedRequest &) { return FakeReply::envelope(); });

    // Every payment the program makes on the service is announced on the payment hub.
    QObject::connect(&service, &RecordingHttpServer::requestReceived, context, [hubs, context](const RecordedRequest &r) {
        // The invoice paths aren't listed, because creating an invoice pays nothing yet and its
        // timer makes the announcement itself.
        static const QStringList paying{s("member/sale/pay"), s("member/sale/giftcard/use"),
                                        s("member/sale/employee/code/use"), s("databank/bt")};
        // The choice goes by path alone, so a request that was refused is announced too. The push
        // waits 300 ms after the request signal instead of going out at once.
        if (paying.contains(r.path))
            announce(hubs, context, 300);
    });
}

} // namespace DemoPayments
