/*
 * Turns staff records from JSON into Employee values and back into request bodies, and builds the
 * calls that list, add, change and remove staff. Reading goes through one JsonReader whose verdict
 * is asked once, after the last field, so a record is returned whole or not at all. The calls hand
 * back the task of Utils::request and leave the reply unparsed.
 */
#include "employee.h"

#include "jsonReader.h"
#include "recordTime.h"
#include "request.h"

std::optional<Employee> Employee::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Employee"));
    Employee e;
    e.id = r.text(QStringLiteral("id"));
    e.positionId = r.optText(QStringLiteral("positionId"));
    e.firstName = r.text(QStringLiteral("firstName"));
    e.lastName = r.text(QStringLiteral("lastName"));
    e.phone = r.text(QStringLiteral("phone"));
    e.regNo = r.text(QStringLiteral("regNo"));
    // Read and not kept.
    r.maybeText(QStringLiteral("branchId"));
    r.maybeText(QStringLiteral("masterId"));
    r.maybeText(QStringLiteral("positionName"));
    r.maybeText(QStringLiteral("code"));
    r.maybeText(QStringLiteral("discountPercent"));
    r.optBool(QStringLiteral("isIntern"));
    // The has() test lets a record without "created" pass; when the key is there, its value is
    // read through the same reader before the report is asked.
    if (r.has(QStringLiteral("created")))
        RecordTime::readDateTime(r, QStringLiteral("created"));
    if (!r.report(error))
        return std::nullopt;
    return e;
}

QDateTime Employee::toDate(const QJsonValue &value)
{
    if (!value.isString())
        return {};
    // Text that does not parse ends as the same invalid date-time as a value that is no text, so
    // callers test isValid() and need no error path.
    return RecordTime::parseDateTime(value.toString()).value_or(QDateTime());
}

QString Employee::fullName() const
{
    return lastName + QLatin1Char(' ') + firstName;
}

QJsonObject Employee::toMap() const
{
    // Building on toMapPost() keeps both bodies in step: a field added there also reaches the PUT
    // body.
    QJsonObject map = toMapPost();
    map.insert(QStringLiteral("id"), id);
    return map;
}

QJsonObject Employee::toMapPost() const
{
    return QJsonObject{
        {QStringLiteral("firstName"), firstName},
        {QStringLiteral("lastName"), lastName},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("regNo"), regNo},
    };
}

QCoro::Task<MyResult> Employee::request()
{
    return Utils::request(myUrl(QStringLiteral("branch/employees")));
}

QCoro::Task<MyResult> Employee::requestPost() const
{
    return Utils::request(myUrl(QStringLiteral("employee")),
                          {.data = toMapPost(), .requestType = HttpRequestType::post});
}

QCoro::Task<MyResult> Employee::requestPut() const
{
    return Utils::request(myUrl(QStringLiteral("employee")), {.data = toMap(), .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Employee::requestDelete(QString employeeId)
{
    return Utils::request(myUrl(QStringLiteral("branch/employee"),
                                queryOf({{QStringLiteral("employeeId"), employeeId}})),
                          {.requestType = HttpRequestType::delete_});
}
