/*
 * Reads the revenue report's three row lists and makes two requests: the report for a filter and
 * period, and the detail rows for a given year, month and day. A report reply suits
 * dataToReportRevenue(), while the detail reply is a plain list and suits
 * dataToReportRevenueItems().
 */
#include "reportRevenue.h"

#include "jsonReader.h"
#include "request.h"

std::optional<ReportRevenue> ReportRevenue::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ReportRevenue"));
    ReportRevenue report;
    report.days = r.list<ReportRevenueItem>(QStringLiteral("days"), &ReportRevenueItem::fromJson);
    report.months = r.list<ReportRevenueItem>(QStringLiteral("months"), &ReportRevenueItem::fromJson);
    report.years = r.list<ReportRevenueItem>(QStringLiteral("years"), &ReportRevenueItem::fromJson);
    // A bad row in one list discards all three.
    if (!r.report(error))
        return std::nullopt;
    return report;
}

// Unlike the product report, the bounds keep their time of day: local 2024-03-05 18:30 is sent as
// "2024-03-05T18:30:00.000". An invalid bound gives an empty string.
QCoro::Task<MyResult> ReportRevenue::request(const ReportQuery &query)
{
    return Utils::request(myUrl(QStringLiteral("report/revenues"),
                                queryOf({{QStringLiteral("masterId"), query.masterId},
                                         {QStringLiteral("branchId"), query.branchId},
                                         {QStringLiteral("allMaster"), ReportQuery::boolText(query.allMaster)},
                                         {QStringLiteral("allBranch"), ReportQuery::boolText(query.allBranch)},
                                         {QStringLiteral("startDate"), ReportQuery::isoText(query.startDate)},
                                         {QStringLiteral("endDate"), ReportQuery::isoText(query.endDate)}})));
}

// The numbers are sent as given and without padding, so 2024, 3, 5 becomes year 2024, month 3, day
// 5 and not "03" or "05". The separation switches are not part of this query.
QCoro::Task<MyResult> ReportRevenue::requestDetail(const QString &masterId, const QString &branchId, int year,
                                                   int month, int day)
{
    // Both dates go out empty, which leaves year, month and day alone to name the time.
    return Utils::request(myUrl(QStringLiteral("report/revenue/detail"),
                                queryOf({{QStringLiteral("masterId"), masterId},
                                         {QStringLiteral("branchId"), branchId},
                                         {QStringLiteral("year"), QString::number(year)},
                                         {QStringLiteral("month"), QString::number(month)},
                                         {QStringLiteral("day"), QString::number(day)},
                                         {QStringLiteral("startDate"), QString()},
                                         {QStringLiteral("endDate"), QString()}})));
}
