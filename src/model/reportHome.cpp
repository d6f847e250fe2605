/*
 * Reads the dashboard from JSON and requests it for a ReportQuery. The nested total has its own
 * fromJson(), whose error is handed to the outer reader, so that report() alone decides whether
 * the dashboard stands.
 */
#include "reportHome.h"

#include "jsonReader.h"
#include "request.h"

std::optional<ReportHome> ReportHome::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ReportHome"));
    ReportHome home;
    const QJsonObject total = r.object(QStringLiteral("totalPrice"));
    // The total is parsed only if the object itself was read; otherwise that first failure is the
    // one to report.
    if (r.ok()) {
        QString why;
        home.totalPrice = ReportHomeTotalPrice::fromJson(total, &why);
        // Without fail() the outer reader would not know of the nested error, and a dashboard
        // without a total would be returned as good.
        if (!home.totalPrice)
            r.fail(QStringLiteral("totalPrice: %1").arg(why));
    }
    home.highs = r.list<ReportProductItem>(QStringLiteral("highs"), &ReportProductItem::fromJson);
    home.lows = r.list<ReportProductItem>(QStringLiteral("lows"), &ReportProductItem::fromJson);
    home.returns = r.list<ReportProductItem>(QStringLiteral("returns"), &ReportProductItem::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return home;
}

QCoro::Task<MyResult> ReportHome::request(const ReportQuery &query)
{
    // An unbounded side is sent as the word null, while defaultText() alone would give an empty
    // string, as the product and revenue requests send.
    const auto dateOrNull = [](const QDateTime &value) {
        return value.isValid() ? ReportQuery::defaultText(value) : QStringLiteral("null");
    };
    return Utils::request(myUrl(QStringLiteral("report/home"),
                                queryOf({{QStringLiteral("masterId"), query.masterId},
                                         {QStringLiteral("branchId"), query.branchId},
                                         {QStringLiteral("productId"), QStringLiteral("null")},
                                         {QStringLiteral("startDate"), dateOrNull(query.startDate)},
                                         {QStringLiteral("endDate"), dateOrNull(query.endDate)},
                                         {QStringLiteral("allMaster"), ReportQuery::boolText(query.allMaster)},
                                         {QStringLiteral("allBranch"), ReportQuery::boolText(query.allBranch)}})));
}
