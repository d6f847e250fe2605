#pragma once

#include "myResult.h"
#include "reportHomeTotalPrice.h"
#include "reportProductItem.h"
#include "reportQuery.h"

#include <QJsonObject>
#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

// The owner's dashboard: the period's total and the best-selling, least-selling and most
// returned products.
struct ReportHome
{
    // None only for the empty dashboard of a reply without data.
    std::optional<ReportHomeTotalPrice> totalPrice;
    QList<ReportProductItem> highs;
    QList<ReportProductItem> lows;
    QList<ReportProductItem> returns;

    // Required: the object "totalPrice". Optional: the lists "highs", "lows" and "returns"
    // (missing or null: empty); a row that does not read fails the whole dashboard.
    static std::optional<ReportHome> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "report/home?masterId=&branchId=&productId=null&startDate=&endDate=&allMaster=&allBranch=",
    // the dates as "yyyy-MM-dd HH:mm:ss.zzz" and the text null when the period has no bound.
    static QCoro::Task<MyResult> request(const ReportQuery &query);
};
