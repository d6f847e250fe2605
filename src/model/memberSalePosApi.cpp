/*
 * Reads the outcome of one e-receipt attempt from JSON. The "success" flag is read first and
 * decides whether the remaining fields are looked at. The date bypasses the reader's typed
 * getters, since it may come as any kind of JSON value: textForm turns it into text and RecordTime
 * parses that.
 */
#include "memberSalePosApi.h"

#include "jsonReader.h"
#include "recordTime.h"

#include <QJsonDocument>

namespace {
// The text form of any JSON value: a text as it stands, other values as JSON writes them.
QString textForm(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // 17 significant digits are enough to tell any two doubles apart; 20240131 still comes out as
    // "20240131", without an exponent.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // Null and undefined values end here; fromJson filters both out before calling.
    return QStringLiteral("null");
}
} // namespace

std::optional<MemberSalePosApi> MemberSalePosApi::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("MemberSalePosApi"));
    MemberSalePosApi p;
    p.success = r.boolean(QStringLiteral("success"));
    // A failed attempt is still a good read: the optional is set, so a caller has to test
    // `success` as well.
    if (r.ok() && p.success) {
        p.amount = r.text(QStringLiteral("amount"));
        p.lottery = r.optText(QStringLiteral("lottery"));
        p.qrData = r.optText(QStringLiteral("qrData"));
        p.billType = r.text(QStringLiteral("billType"));
        p.customerNo = r.optText(QStringLiteral("customerNo"));
        p.customerName = r.optText(QStringLiteral("customerName"));
        p.billId = r.text(QStringLiteral("billId"));
        p.merchantId = r.text(QStringLiteral("merchantId"));
        p.vat = r.text(QStringLiteral("vat"));
        p.cityTax = r.text(QStringLiteral("cityTax"));
        const QJsonValue date = json.value(QStringLiteral("date"));
        if (r.ok() && !date.isUndefined() && !date.isNull()) {
            // A value that does not parse fails the whole record instead of passing for an absent
            // date.
            p.date = RecordTime::parseDateTime(textForm(date));
            if (!p.date)
                r.fail(QStringLiteral("\"date\" is not a date-time"));
        }
    }
    if (!r.report(error))
        return std::nullopt;
    return p;
}
