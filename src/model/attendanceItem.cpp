/*
 * Converts the shifts of an attendance sheet between JSON and the record, and sends the calls that
 * list, add, change and delete them or have their pay computed. Adding and changing send the same
 * body to the same address, so the HTTP method alone tells them apart. Names, hours, pay and
 * approval are read from the service but left out of that body.
 */
#include "attendanceItem.h"

#include "attendance.h"
#include "employee.h"
#include "jsonReader.h"
#include "request.h"

std::optional<AttendanceItem> AttendanceItem::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("AttendanceItem"));
    AttendanceItem a;
    a.oid = r.optText(QStringLiteral("Oid"));
    a.employeeId = r.optText(QStringLiteral("employeeId"));
    a.positionId = r.optText(QStringLiteral("positionId"));
    a.positionName = r.optText(QStringLiteral("positionName"));
    a.attendanceId = r.optText(QStringLiteral("attendanceId"));
    a.branchId = r.optText(QStringLiteral("branchId"));
    a.lastName = r.optText(QStringLiteral("lastName"));
    a.firstName = r.optText(QStringLiteral("firstName"));
    a.workedTime = r.optReal(QStringLiteral("workedTime"));
    a.salary = r.optReal(QStringLiteral("salary"));
    a.rate = r.optReal(QStringLiteral("rate"));
    // Both dates are read past the reader, so a bad one does not count in report().
    a.startDate = Employee::toDate(json.value(QStringLiteral("startDate")));
    a.endDate = Employee::toDate(json.value(QStringLiteral("endDate")));
    a.noBalance = r.optBool(QStringLiteral("noBalance"));
    a.isApproved = r.optBool(QStringLiteral("isApproved"));
    // "approvedDate" is a lenient date and is not kept.
    if (!r.report(error))
        return std::nullopt;
    return a;
}

QString AttendanceItem::fullName() const
{
    // The space is added even when a part is empty, so two empty names give one space and not an
    // empty text.
    return lastName + QLatin1Char(' ') + firstName;
}

QJsonObject AttendanceItem::toMapWithCare1() const
{
    // The sheet's own date form is used here, so a shift begun at 08:00 and not yet ended sends
    // its start as text and "endDate" as null.
    return QJsonObject{
        {QStringLiteral("Oid"), oid},
        {QStringLiteral("attendanceId"), attendanceId},
        {QStringLiteral("employeeId"), employeeId},
        {QStringLiteral("positionId"), positionId},
        {QStringLiteral("startDate"), Attendance::dateValue(startDate)},
        {QStringLiteral("endDate"), Attendance::dateValue(endDate)},
        {QStringLiteral("noBalance"), noBalance},
    };
}

QCoro::Task<MyResult> AttendanceItem::request(QString attId)
{
    return Utils::request(myUrl(QStringLiteral("attendance/item"), queryOf({{QStringLiteral("attId"), attId}})));
}

QCoro::Task<MyResult> AttendanceItem::requestPostItem() const
{
    // The body is built before the call goes out, so later changes to this shift do not reach it.
    return Utils::request(myUrl(QStringLiteral("attendance/item")),
                          {.data = toMapWithCare1(), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> AttendanceItem::requestPutItem() const
{
    return Utils::request(myUrl(QStringLiteral("attendance/item")),
                          {.data = toMapWithCare1(), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> AttendanceItem::requestDeleteItem(QString id) const
{
    return Utils::request(myUrl(QStringLiteral("attendance/item"), queryOf({{QStringLiteral("id"), id}})),
                          {.requestType = HttpRequestType::delete_});
}

QCoro::Task<MyResult> AttendanceItem::requestSalary(QString branchId, QString attId)
{
    // Records already held are not touched by this call: hours and pay read earlier keep their old
    // values.
    return Utils::request(myUrl(QStringLiteral("attendance/salary/calculate"),
                                queryOf({{QStringLiteral("branchId"), branchId}, {QStringLiteral("attId"), attId}})));
}
