/*
 * Reads the dashboard's total, which ReportHome::fromJson() takes from its "totalPrice" object.
 */
#include "reportHomeTotalPrice.h"

#include "jsonReader.h"
#include "recordTime.h"

std::optional<ReportHomeTotalPrice> ReportHomeTotalPrice::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ReportHomeTotalPrice"));
    ReportHomeTotalPrice total;
    total.price = r.real(QStringLiteral("price"));
    // Both results are dropped; the calls remain so that a date that does not parse fails the
    // total.
    RecordTime::maybeDateTime(r, QStringLiteral("startDate"));
    RecordTime::maybeDateTime(r, QStringLiteral("endDate"));
    if (!r.report(error))
        return std::nullopt;
    return total;
}
