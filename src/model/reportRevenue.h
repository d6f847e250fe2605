#pragma once

#include "myResult.h"
#include "reportQuery.h"
#include "reportRevenueItem.h"

#include <QJsonObject>
#include <QList>
#include <optional>
#include <qcoro/qcorotask.h>

// The revenue report: its rows by day, by month and by year.
struct ReportRevenue
{
    QList<ReportRevenueItem> days;
    QList<ReportRevenueItem> months;
    QList<ReportRevenueItem> years;

    // "days", "months" and "years", each optional (missing or null: empty); a row that does
    // not read fails the whole report.
    static std::optional<ReportRevenue> fromJson(const QJsonObject &json, QString *error = nullptr);

    // GET "report/revenues?masterId=&branchId=&allMaster=&allBranch=&startDate=&endDate=", the
    // dates as ISO-8601 text and empty when the period has no bound.
    static QCoro::Task<MyResult> request(const ReportQuery &query);
    // GET "report/revenue/detail?masterId=&branchId=&year=&month=&day=&startDate=&endDate=",
    // the two dates always empty; the reply holds a list of rows.
    static QCoro::Task<MyResult> requestDetail(const QString &masterId, const QString &branchId, int year,
                                               int month, int day);
};
