/*
 * Reads kiosk records from the service's JSON and sends changes back through one helper, send().
 * Reading is all or nothing: the fields are gathered through a JsonReader, and its report at the
 * end decides between the record and none. For writing, toMap() gives the body and the request
 * method gives the path and the verb; the answer goes back to the caller, and the record itself is
 * left as it was.
 */
#include "kiosk.h"

#include "jsonReader.h"
#include "request.h"

namespace {
// Not a coroutine itself: the options are filled before it returns, and the request's task is
// passed on to the caller.
QCoro::Task<MyResult> send(const QString &path, const QString &query, HttpRequestType type, const QJsonObject &body)
{
    RequestOptions options;
    options.data = body;
    options.requestType = type;
    return Utils::request(myUrl(path, query), options);
}
} // namespace

std::optional<PaymentMethod> PaymentMethod::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("PaymentMethod"));
    PaymentMethod out;
    out.id = r.text(QStringLiteral("id"));
    out.kioskId = r.text(QStringLiteral("kioskId"));
    out.name = r.text(QStringLiteral("name"));
    out.isMatched = r.boolean(QStringLiteral("isMatched"));
    // Read only for the check: a wrong type in these four still fails the record, though their
    // values are dropped.
    r.integer(QStringLiteral("paymentType"));
    r.integer(QStringLiteral("order"));
    r.maybeText(QStringLiteral("imgUrl"));
    r.maybeText(QStringLiteral("note"));
    if (!r.report(error))
        return std::nullopt;
    return out;
}

std::optional<Kiosk> Kiosk::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Kiosk"));
    Kiosk out;
    out.id = r.text(QStringLiteral("id"));
    out.branchId = r.text(QStringLiteral("branchId"));
    out.branchMemberId = r.text(QStringLiteral("branchMemberId"));
    out.floorNo = int(r.integer(QStringLiteral("floorNo")));
    out.terminalId = r.optText(QStringLiteral("terminalId"));
    out.devport = r.maybeText(QStringLiteral("devport"));
    out.host = r.maybeText(QStringLiteral("host"));
    out.port = r.maybeText(QStringLiteral("port"));
    out.isPrint = r.boolean(QStringLiteral("isPrint"));
    out.printerName = r.text(QStringLiteral("printerName"));
    out.isNoVat = r.boolean(QStringLiteral("isNoVat"));
    out.isKass = r.optBool(QStringLiteral("isKass"));
    r.optBool(QStringLiteral("isAds"));
    out.paymentMethods = r.list<PaymentMethod>(QStringLiteral("paymentMethods"), &PaymentMethod::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return out;
}

QJsonObject PaymentMethod::toMap() const
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("kioskId"), kioskId}};
}

QCoro::Task<MyResult> PaymentMethod::requestAdd() const
{
    return send(QStringLiteral("kiosk/paymentMethod"), QString(), HttpRequestType::post, toMap());
}

QCoro::Task<MyResult> PaymentMethod::requestRemove() const
{
    return send(QStringLiteral("kiosk/paymentMethod"), QString(), HttpRequestType::delete_, toMap());
}

QJsonObject Kiosk::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("branchId"), branchId},
        {QStringLiteral("branchMemberId"), branchMemberId},
        {QStringLiteral("floorNo"), floorNo},
        {QStringLiteral("devport"), orNull(devport)},
        {QStringLiteral("host"), orNull(host)},
        {QStringLiteral("port"), orNull(port)},
        {QStringLiteral("isPrint"), isPrint},
        {QStringLiteral("printerName"), printerName},
        {QStringLiteral("isNoVat"), isNoVat},
        {QStringLiteral("isKass"), isKass},
    };
}

// The whole toMap() goes out whatever the field, so the record must already hold the new value
// when this is called; the query only names what to apply, as in "kiosk?field=isPrint".
QCoro::Task<MyResult> Kiosk::requestUpdate(const QString &field) const
{
    return send(QStringLiteral("kiosk"), queryOf({{QStringLiteral("field"), field}}), HttpRequestType::put, toMap());
}
