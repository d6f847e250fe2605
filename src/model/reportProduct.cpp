/*
 * Reads the product report's three row lists and requests the report, whole or for one product
 * group. Both requests start from productQuery(), so a change to the filter or period there
 * reaches both.
 */
#include "reportProduct.h"

#include "jsonReader.h"
#include "request.h"

namespace {
// The dates lose their time of day: a bound of 2024-03-05 18:30 is sent as "2024-03-05".
// "productId" is the fixed word null, while an invalid date gives an empty string.
QList<QPair<QString, QString>> productQuery(const ReportQuery &query)
{
    return {{QStringLiteral("masterId"), query.masterId},
            {QStringLiteral("branchId"), query.branchId},
            {QStringLiteral("productId"), QStringLiteral("null")},
            {QStringLiteral("allMaster"), ReportQuery::boolText(query.allMaster)},
            {QStringLiteral("allBranch"), ReportQuery::boolText(query.allBranch)},
            {QStringLiteral("startDate"), ReportQuery::dayText(query.startDate)},
            {QStringLiteral("endDate"), ReportQuery::dayText(query.endDate)}};
}
} // namespace

std::optional<ReportProduct> ReportProduct::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ReportProduct"));
    ReportProduct report;
    report.days = r.list<ReportProductItem>(QStringLiteral("days"), &ReportProductItem::fromJson);
    report.months = r.list<ReportProductItem>(QStringLiteral("months"), &ReportProductItem::fromJson);
    report.years = r.list<ReportProductItem>(QStringLiteral("years"), &ReportProductItem::fromJson);
    // One check covers the three lists, so a bad row in "years" also discards the days and months.
    if (!r.report(error))
        return std::nullopt;
    return report;
}

QCoro::Task<MyResult> ReportProduct::request(const ReportQuery &query)
{
    return Utils::request(myUrl(QStringLiteral("report/products"), queryOf(productQuery(query))));
}

QCoro::Task<MyResult> ReportProduct::requestProductGroup(const ReportQuery &query, const QString &categoryId)
{
    auto items = productQuery(query);
    // This added pair is all that sets the group request apart; the path is the same.
    items.append({QStringLiteral("categoryId"), categoryId});
    return Utils::request(myUrl(QStringLiteral("report/products"), queryOf(items)));
}
