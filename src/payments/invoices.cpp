/*
 * Turns the main service's JSON replies into small invoice records for five payment services, and
 * sends the requests that create those invoices. A requestCreate call goes through create, which
 * returns the reply envelope unread; the caller then hands that envelope to the matching dataTo...
 * function, which runs the record's fromJson. Each fromJson reads its keys through one JsonReader
 * and asks it for failures once, after the last key, so a record comes back whole or not at all.
 * No state is shared between calls.
 */
#include "invoices.h"

#include "isoDateText.h"
#include "jsonReader.h"
#include "numberText.h"
#include "request.h"
#include "resultData.h"

namespace {
// A required date: a text that reads as a date.
void readDate(JsonReader &r, const QString &key)
{
    // The date test runs only while the reader is still without a failure, so a missing key keeps
    // the reader's own reason and is not reported as a text that is no date.
    const QString text = r.text(key);
    if (r.ok() && !IsoDateTime::parse(text))
        r.fail(QStringLiteral("%1: \"%2\" is not a date").arg(key, text));
}

// The head that the app invoices (Toki, Hipay) share, read in their order: "id" (answered),
// "memberSaleId", "date", "status", "amount" and "paidAmount".
QString readAppInvoiceHead(JsonReader &r)
{
    // The id is returned before the head is known to be valid: the caller must still ask the
    // reader with report before using it.
    const QString id = r.text(QStringLiteral("id"));
    r.text(QStringLiteral("memberSaleId"));
    readDate(r, QStringLiteral("date"));
    r.integer(QStringLiteral("status"));
    r.real(QStringLiteral("amount"));
    r.real(QStringLiteral("paidAmount"));
    return id;
}

// "memberSaleId=<id>&amount=<amount as a decimal with a fraction>".
QString invoiceQuery(const QString &memberSaleId, double amount)
{
    return queryOf({{QStringLiteral("memberSaleId"), memberSaleId}, {QStringLiteral("amount"), NumberText::decimal(amount)}});
}

// The texts are taken by value because the coroutine may go on after its caller has returned; a
// reference could then point to a dead string.
QCoro::Task<MyResult> create(QString path, QString memberSaleId, double amount, HttpRequestType type)
{
    RequestOptions options;
    options.requestType = type;
    // An invoice asks for money: never sent twice.
    options.sentOnce = true;
    // Order and amount travel in the query for GET and POST alike.
    co_return co_await Utils::request(myUrl(path, invoiceQuery(memberSaleId, amount)), options);
}
} // namespace

std::optional<QpayUrl> QpayUrl::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("QpayUrl"));
    QpayUrl out;
    out.id = r.text(QStringLiteral("id"));
    out.name = r.text(QStringLiteral("name"));
    // The results of these three reads are dropped, but a bad value still makes the whole link
    // fail at report.
    r.text(QStringLiteral("description"));
    r.text(QStringLiteral("logo"));
    r.text(QStringLiteral("link"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<Qpay> Qpay::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Qpay"));
    Qpay out;
    out.id = r.text(QStringLiteral("id"));
    r.text(QStringLiteral("memberSaleId"));
    r.text(QStringLiteral("invoice_id"));
    readDate(r, QStringLiteral("date"));
    out.qrText = r.text(QStringLiteral("qr_text"));
    r.text(QStringLiteral("qPay_shortUrl"));
    r.text(QStringLiteral("invoice_code"));
    r.optText(QStringLiteral("sender_invoice_no"));
    r.optText(QStringLiteral("invoice_receiver_code"));
    r.optText(QStringLiteral("invoice_description"));
    r.real(QStringLiteral("amount"));
    r.real(QStringLiteral("paidAmount"));
    r.integer(QStringLiteral("status"));
    r.text(QStringLiteral("callback_url"));
    r.optText(QStringLiteral("error"));
    r.optText(QStringLiteral("message"));
    // The links are read but not kept, so Qpay holds no bank links; the call is here to put the
    // elements through QpayUrl::fromJson.
    r.list<QpayUrl>(QStringLiteral("urls"), &QpayUrl::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<SocialPay> SocialPay::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("SocialPay"));
    SocialPay out;
    out.id = r.text(QStringLiteral("id"));
    r.optText(QStringLiteral("checksum"));
    r.text(QStringLiteral("transactionId"));
    r.text(QStringLiteral("invoice"));
    r.text(QStringLiteral("memberSaleId"));
    readDate(r, QStringLiteral("date"));
    r.integer(QStringLiteral("status"));
    r.optInt(QStringLiteral("type"));
    r.real(QStringLiteral("amount"));
    r.real(QStringLiteral("paidAmount"));
    r.text(QStringLiteral("callbackUrl"));
    r.text(QStringLiteral("redirectUrl"));
    // The QR link may be null while the deep link below must be a text, so an invoice can be
    // accepted without a link to draw as a QR code.
    out.qrLink = r.optText(QStringLiteral("qrLink"));
    out.socialDeeplink = r.text(QStringLiteral("socialDeeplink"));
    r.optText(QStringLiteral("terminal"));
    r.optText(QStringLiteral("error"));
    r.optText(QStringLiteral("message"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<DigipayInvoice> DigipayInvoice::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("DigipayInvoice"));
    DigipayInvoice out;
    out.id = r.text(QStringLiteral("id"));
    r.optText(QStringLiteral("memberSaleId"));
    r.text(QStringLiteral("invoiceId"));
    r.text(QStringLiteral("redirectUrl"));
    r.real(QStringLiteral("amount"));
    r.real(QStringLiteral("paidAmount"));
    // Here the status is a text and is kept, whereas the other invoices read an integer status and
    // drop it.
    out.status = r.text(QStringLiteral("status"));
    readDate(r, QStringLiteral("date"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<TokiInvoice> TokiInvoice::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("TokiInvoice"));
    TokiInvoice out;
    // The shared head goes through the same reader, so its failures surface at the single report
    // below.
    out.id = readAppInvoiceHead(r);
    r.optText(QStringLiteral("deeplink"));
    out.qrText = r.optText(QStringLiteral("qrText"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<HipayInvoice> HipayInvoice::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("HipayInvoice"));
    HipayInvoice out;
    out.id = readAppInvoiceHead(r);
    r.optText(QStringLiteral("paymentId"));
    r.optText(QStringLiteral("deeplink"));
    out.qrData = r.optText(QStringLiteral("qrData"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

QCoro::Task<MyResult> Qpay::requestCreate(QString memberSaleId, double amount)
{
    // Not a coroutine itself: it moves the id into create's own parameter and passes that task on,
    // so nothing here has to outlive the call.
    return create(QStringLiteral("qpay/invoice/create/membersale"), std::move(memberSaleId), amount, HttpRequestType::get);
}

QCoro::Task<MyResult> SocialPay::requestCreate(QString memberSaleId, double amount)
{
    return create(QStringLiteral("socialpay/invoice/create/membersale"), std::move(memberSaleId), amount,
                  HttpRequestType::get);
}

QCoro::Task<MyResult> DigipayInvoice::requestCreate(QString memberSaleId, double amount)
{
    return create(QStringLiteral("digipay/invoice/create/membersale"), std::move(memberSaleId), amount,
                  HttpRequestType::get);
}

QCoro::Task<MyResult> HipayInvoice::requestCreate(QString memberSaleId, double amount)
{
    return create(QStringLiteral("hipay/invoice"), std::move(memberSaleId), amount, HttpRequestType::post);
}

QCoro::Task<MyResult> TokiInvoice::requestCreate(QString memberSaleId, double amount)
{
    return create(QStringLiteral("toki/invoice"), std::move(memberSaleId), amount, HttpRequestType::post);
}

std::optional<Qpay> dataToQpay(const MyResult &result, QString *error)
{
    // Qpay{} is what a reply without data turns into, so a returned value does not prove that an
    // invoice exists: its id is then empty. A payload that fails fromJson gives nothing.
    return ResultData::one(result, Qpay{}, &Qpay::fromJson, error);
}

std::optional<SocialPay> dataToSocialPay(const MyResult &result, QString *error)
{
    return ResultData::one(result, SocialPay{}, &SocialPay::fromJson, error);
}

std::optional<DigipayInvoice> dataToDigiPayInvoice(const MyResult &result, QString *error)
{
    return ResultData::one(result, DigipayInvoice{}, &DigipayInvoice::fromJson, error);
}

std::optional<TokiInvoice> dataToTokiInvoice(const MyResult &result, QString *error)
{
    return ResultData::one(result, TokiInvoice{}, &TokiInvoice::fromJson, error);
}

std::optional<HipayInvoice> dataToHipayInvoice(const MyResult &result, QString *error)
{
    return ResultData::one(result, HipayInvoice{}, &HipayInvoice::fromJson, error);
}
