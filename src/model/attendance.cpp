/*
 * Converts attendance sheets between JSON and the record, and sends the calls that list, create
 * and delete them. A new sheet goes out with its two dates alone: toMapWithCare leaves out the id,
 * the branch and the items. dateValue fixes the date form of the bodies, and the shifts of a sheet
 * use it for theirs too.
 */
#include "attendance.h"

#include "employee.h"
#include "jsonReader.h"
#include "request.h"
#include "smallUtils.h"

std::optional<Attendance> Attendance::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Attendance"));
    Attendance a;
    a.oid = r.optText(QStringLiteral("Oid"));
    a.branchId = r.optText(QStringLiteral("branchId"));
    a.branchName = r.optText(QStringLiteral("branchName"));
    // The dates bypass the reader, so report() does not learn of a bad one.
    a.startDate = Employee::toDate(json.value(QStringLiteral("startDate")));
    a.endDate = Employee::toDate(json.value(QStringLiteral("endDate")));
    a.items = r.list<AttendanceItem>(QStringLiteral("items"), &AttendanceItem::fromJson);
    r.maybeText(QStringLiteral("masterId"));
    r.maybeText(QStringLiteral("masterName"));
    if (!r.report(error))
        return std::nullopt;
    return a;
}

QJsonValue Attendance::dateValue(const QDateTime &value)
{
    // An invalid date-time would format as an empty string; null states plainly that there is no
    // date. A valid one loses its seconds: 08:05:59 is sent as 08:05.
    if (!value.isValid())
        return QJsonValue(QJsonValue::Null);
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QJsonObject Attendance::toMapWithCare() const
{
    return QJsonObject{
        {QStringLiteral("startDate"), dateValue(startDate)},
        {QStringLiteral("endDate"), dateValue(endDate)},
    };
}

QCoro::Task<MyResult> Attendance::request(QDateTime start, QDateTime end)
{
    return Utils::request(myUrl(QStringLiteral("attendances"),
                                queryOf({{QStringLiteral("start"), start.toString(Utils::dateFormatter)},
                                         {QStringLiteral("end"), end.toString(Utils::dateFormatter)}})));
}

QCoro::Task<MyResult> Attendance::requestPost() const
{
    return Utils::request(myUrl(QStringLiteral("attendance")),
                          {.data = toMapWithCare(), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> Attendance::requestDelete(QString id)
{
    return Utils::request(myUrl(QStringLiteral("attendance"), queryOf({{QStringLiteral("id"), id}})),
                          {.requestType = HttpRequestType::delete_});
}
