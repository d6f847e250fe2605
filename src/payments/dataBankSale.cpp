/*
 * Converts a card reader's sale between the JSON it is read from and the body that is posted to
 * the service. fromJson() takes the fields as text and judges them together at the end, toMap()
 * turns the amount into a number and can fail on it, and requestDtb() posts the result.
 */
#include "dataBankSale.h"

#include "jsonReader.h"
#include "paymentType.h"
#include "request.h"

#include <cmath>

namespace {
std::optional<QString> textOrNone(JsonReader &r, const QString &key)
{
    return r.maybeText(key);
}

} // namespace

std::optional<DataBankSale> DataBankSale::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("DataBankSale"));
    DataBankSale out;
    out.status_code = textOrNone(r, QStringLiteral("status_code"));
    // The key differs by direction: the note is read from "ret", while toMap() writes it as
    // "note".
    out.note = textOrNone(r, QStringLiteral("ret"));
    out.trace_no = textOrNone(r, QStringLiteral("trace_no"));
    out.enc_track = textOrNone(r, QStringLiteral("enc_track"));
    // The amount is the one kept field not read as optional text.
    out.amount = r.text(QStringLiteral("amount"));
    out.auth_code = textOrNone(r, QStringLiteral("auth_code"));
    out.date = textOrNone(r, QStringLiteral("date"));
    out.time = textOrNone(r, QStringLiteral("time"));
    out.masked_pan = textOrNone(r, QStringLiteral("masked_pan"));
    out.merchant_id = textOrNone(r, QStringLiteral("merchant_id"));
    out.mongo_id = textOrNone(r, QStringLiteral("mongo_id"));
    out.resp_code = textOrNone(r, QStringLiteral("resp_code"));
    out.rrn = textOrNone(r, QStringLiteral("rrn"));
    out.terminal_id = textOrNone(r, QStringLiteral("terminal_id"));
    // These values are read and not kept. The "amount2" that toMap() writes comes from amount, not
    // from the one read here.
    for (const char *dropped : {"request_id", "db_ref_no", "amount2", "response_code", "response_msg"})
        r.maybeText(QLatin1String(dropped));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

QString DataBankSale::statusFor(const std::optional<QString> &respCode)
{
    // The result is a text, not a boolean. The code must match exactly: a missing one or "00"
    // gives "false".
    return respCode && *respCode == approvedCode ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<QJsonObject> DataBankSale::toMap(const QString &memberSaleId, QString *error) const
{
    bool ok = false;
    const double hundredths = amount ? amount->trimmed().toDouble(&ok) : 0;
    if (!ok || !std::isfinite(hundredths)) {
        if (error)
            *error = QStringLiteral("The card sale's amount is not a number: %1").arg(amount.value_or(QStringLiteral("null")));
        return std::nullopt;
    }
    // The amount arrives in hundredths: "1250" goes out as amount 12.5, with the untouched text
    // "1250" as amount2.
    return QJsonObject{
        {QStringLiteral("memberSaleId"), memberSaleId},
        {QStringLiteral("paymentType"), PaymentType::cardReader},
        {QStringLiteral("status_code"), orNull(status_code)},
        {QStringLiteral("trace_no"), orNull(trace_no)},
        {QStringLiteral("note"), orNull(note)},
        {QStringLiteral("enc_track"), orNull(enc_track)},
        {QStringLiteral("amount"), hundredths / 100},
        {QStringLiteral("amount2"), orNull(amount)},
        {QStringLiteral("auth_code"), orNull(auth_code)},
        {QStringLiteral("date"), orNull(date)},
        {QStringLiteral("time"), orNull(time)},
        {QStringLiteral("masked_pan"), orNull(masked_pan)},
        {QStringLiteral("merchant_id"), orNull(merchant_id)},
        {QStringLiteral("mongo_id"), orNull(mongo_id)},
        {QStringLiteral("resp_code"), orNull(resp_code)},
        {QStringLiteral("rrn"), orNull(rrn)},
        {QStringLiteral("terminal_id"), orNull(terminal_id)},
    };
}

// Posts once and leaves the journal alone, unlike CardSaleReports::report(), which uses the same
// address. status_code and note go out as the sale holds them, so the caller sets them first. Both
// parameters are taken by value, so the coroutine owns them while it is suspended.
QCoro::Task<MyResult> DataBankSale::requestDtb(DataBankSale sale, QString memberSaleId)
{
    QString why;
    const auto body = sale.toMap(memberSaleId, &why);
    // A sale whose body cannot be built ends here with the reason, before a request is made.
    if (!body)
        co_return MyResult::error(why);
    const QUrl url = myUrl(QStringLiteral("databank/bt"));
    // The options are built apart from the co_await: GCC 12 mishandles braced temporaries there.
    RequestOptions options;
    options.data = *body;
    options.requestType = HttpRequestType::post;
    co_return co_await Utils::request(url, options);
}
