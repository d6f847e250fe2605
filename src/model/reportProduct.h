#pragma once

#include "myResult.h"
#include "reportProductItem.h"
#include "reportQuery.h"

#include <QJsonObject>
#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

// The product report: its rows by day, by month and by year.
struct ReportProduct
{
    QList<ReportProductItem> days;
    QList<ReportProductItem> months;
    QList<ReportProductItem> years;

    // "days", "months" and "years", each optional (missing or null: empty); a row that does
    // not read fails the whole report.
    static std::optional<ReportProduct> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "report/products?masterId=&branchId=&productId=null&allMaster=&allBranch=&startDate=&endDate=",
    // the dates as "yyyy-MM-dd" and empty when the period has no bound.
    static QCoro::Task<MyResult> request(const ReportQuery &query);
    // The same query followed by "&categoryId=": the rows of one product group.
    static QCoro::Task<MyResult> requestProductGroup(const ReportQuery &query, const QString &categoryId);
};
