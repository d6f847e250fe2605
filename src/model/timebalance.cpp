/*
 * Reads a day's working-time norms from JSON and builds the two calls on "time/balance", one to
 * fetch a day and one to create it. Both calls send the day as text from dayText, so the time of
 * day is dropped.
 */
#include "timebalance.h"

#include "employee.h"
#include "jsonReader.h"
#include "request.h"

namespace {
QString dayText(const QDateTime &date)
{
    return date.toString(QStringLiteral("yyyy.MM.dd"));
}
} // namespace

std::optional<Timebalance> Timebalance::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("Timebalance"));
    Timebalance t;
    t.id = r.optText(QStringLiteral("id"));
    t.branchId = r.optText(QStringLiteral("branchId"));
    // Read from the JSON value directly, past the reader, so r.report below does not cover the
    // date.
    t.date = Employee::toDate(json.value(QStringLiteral("date")));
    t.balanceTotalTime = r.real(QStringLiteral("balanceTotalTime"));
    t.noBalanceTotalTime = r.real(QStringLiteral("noBalanceTotalTime"));
    t.items = r.list<TimebalanceItem>(QStringLiteral("items"), &TimebalanceItem::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return t;
}

QCoro::Task<MyResult> Timebalance::request(QDateTime date)
{
    return Utils::request(myUrl(QStringLiteral("time/balance"), queryOf({{QStringLiteral("date"), dayText(date)}})));
}

QCoro::Task<MyResult> Timebalance::requestPost(QDateTime date)
{
    // Formatted once, so the range starts and ends on the same day.
    const QString day = dayText(date);
    return Utils::request(myUrl(QStringLiteral("time/balance"),
                                queryOf({{QStringLiteral("startDate"), day}, {QStringLiteral("endDate"), day}})),
                          {.requestType = HttpRequestType::post});
}
