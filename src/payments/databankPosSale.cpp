/*
 * Turns the Android terminal's answer into a sale record, keeps it as JSON and reports it to the
 * service. One table of keys and members drives both fromJson and toJson, so a stored sale reads
 * back with the same fields; toMap has its own key names for the report, and requestDtbPos posts
 * that body.
 */
#include "databankPosSale.h"

#include "jsonReader.h"
#include "paymentType.h"
#include "request.h"

namespace {
struct Field
{
    const char *key;
    std::optional<QString> DatabankPosSale::*member;
};

// A key added here is both read and stored; it reaches the report only when toMap names it too.
const Field fields[] = {
    {"db_ref_no", &DatabankPosSale::db_ref_no},       {"trace_no", &DatabankPosSale::trace_no},
    {"amount", &DatabankPosSale::amount},             {"response_code", &DatabankPosSale::response_code},
    {"pan", &DatabankPosSale::pan},                   {"auth_code", &DatabankPosSale::auth_code},
    {"terminal_id", &DatabankPosSale::terminal_id},   {"rrn", &DatabankPosSale::rrn},
    {"time", &DatabankPosSale::time},                 {"date", &DatabankPosSale::date},
    {"term_app_name", &DatabankPosSale::term_app_name}, {"merchant_id", &DatabankPosSale::merchant_id},
    {"response_msg", &DatabankPosSale::response_msg},
};
} // namespace

std::optional<DatabankPosSale> DatabankPosSale::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("DatabankPosSale"));
    DatabankPosSale out;
    for (const Field &field : fields)
        out.*field.member = r.maybeText(QLatin1String(field.key));
    // Read only for the check of their type, so they come before report() and their values are
    // dropped.
    for (const char *dropped : {"aid", "app_name", "tc", "entry_mode", "batch_no", "is_vatps", "merchant_name", "version",
                                "reader_id", "model", "pos_firmware", "terminal_date"})
        r.maybeText(QLatin1String(dropped));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

QJsonObject DatabankPosSale::toJson() const
{
    QJsonObject out;
    for (const Field &field : fields) {
        // A field with none is left out, while an empty text is still written, so the two stay
        // apart after reading back.
        if (this->*field.member)
            out.insert(QLatin1String(field.key), *(this->*field.member));
    }
    return out;
}

QJsonObject DatabankPosSale::toMap(const QString &memberSaleId) const
{
    // Several names change on the way: response_msg goes out as note, db_ref_no as enc_track, pan
    // as masked_pan and term_app_name as mongo_id. response_code is passed on but not tested here,
    // so the caller must hand in approved sales only.
    return QJsonObject{
        {QStringLiteral("memberSaleId"), memberSaleId},
        {QStringLiteral("paymentType"), PaymentType::androidTerminal},
        {QStringLiteral("status_code"), QStringLiteral("true")},
        {QStringLiteral("trace_no"), orNull(trace_no)},
        {QStringLiteral("note"), orNull(response_msg)},
        {QStringLiteral("enc_track"), orNull(db_ref_no)},
        {QStringLiteral("amount"), orNull(amount)},
        {QStringLiteral("amount2"), orNull(amount)},
        {QStringLiteral("auth_code"), orNull(auth_code)},
        {QStringLiteral("date"), orNull(date)},
        {QStringLiteral("time"), orNull(time)},
        {QStringLiteral("masked_pan"), orNull(pan)},
        {QStringLiteral("merchant_id"), orNull(merchant_id)},
        {QStringLiteral("mongo_id"), orNull(term_app_name)},
        {QStringLiteral("resp_code"), orNull(response_code)},
        {QStringLiteral("rrn"), orNull(rrn)},
        {QStringLiteral("terminal_id"), orNull(terminal_id)},
    };
}

QCoro::Task<MyResult> DatabankPosSale::requestDtbPos(DatabankPosSale sale, QString memberSaleId)
{
    const QUrl url = myUrl(QStringLiteral("databank/bt"));
    RequestOptions options;
    options.data = sale.toMap(memberSaleId);
    options.requestType = HttpRequestType::post;
    co_return co_await Utils::request(url, options);
}
