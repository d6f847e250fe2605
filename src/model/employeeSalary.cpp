/*
 * Reads salary lines from JSON, where a line can hold further lines of the same type, and builds
 * the call that asks for them over a period. The start date bypasses the reader and goes through
 * the lenient Employee::toDate, so a bad date leaves an invalid value and does not fail the line.
 */
#include "employeeSalary.h"

#include "employee.h"
#include "jsonReader.h"
#include "recordTime.h"
#include "request.h"

std::optional<EmployeeSalary> EmployeeSalary::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("EmployeeSalary"));
    EmployeeSalary s;
    s.id = r.optText(QStringLiteral("id"));
    s.positionName = r.optText(QStringLiteral("positionName"));
    s.lastName = r.optText(QStringLiteral("lastName"));
    s.firstName = r.optText(QStringLiteral("firstName"));
    s.workedTime = r.optReal(QStringLiteral("workedTime"));
    s.salary = r.optReal(QStringLiteral("salary"));
    s.rate = r.optReal(QStringLiteral("rate"));
    s.startDate = Employee::toDate(json.value(QStringLiteral("startDate")));
    // The function hands itself over as the item reader, so a nested line is read under the same
    // field rules as the line that holds it.
    s.items = r.list<EmployeeSalary>(QStringLiteral("items"), &EmployeeSalary::fromJson);
    // Read and not kept; "endDate" is a lenient date.
    r.maybeText(QStringLiteral("employeeId"));
    r.maybeText(QStringLiteral("positionId"));
    r.maybeText(QStringLiteral("branchId"));
    if (!r.report(error))
        return std::nullopt;
    return s;
}

QString EmployeeSalary::fullName() const
{
    return lastName + QLatin1Char(' ') + firstName;
}

QCoro::Task<MyResult> EmployeeSalary::requestSalaries(QDateTime start, QDateTime end, QString branchId)
{
    return Utils::request(myUrl(QStringLiteral("employee/salaries"),
                                queryOf({{QStringLiteral("start"), RecordTime::dateTimeText(start)},
                                         {QStringLiteral("end"), RecordTime::dateTimeText(end)},
                                         {QStringLiteral("branchId"), branchId}})));
}
