/*
 * Reads one sold-product row from JSON and requests the rows of a branch and period.
 * dataToReportSalePRoduct() turns a whole reply into such rows.
 */
#include "reportMemberSaleProduct.h"

#include "jsonReader.h"
#include "recordTime.h"
#include "request.h"

std::optional<ReportMemberSaleProduct> ReportMemberSaleProduct::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ReportMemberSaleProduct"));
    ReportMemberSaleProduct row;
    row.categoryName = r.text(QStringLiteral("categoryName"));
    row.productName = r.text(QStringLiteral("productName"));
    // A missing date is no failure: the field stays unset and dateValue() gives an invalid
    // QDateTime.
    row.date = RecordTime::maybeDateTime(r, QStringLiteral("date"));
    row.qty = r.real(QStringLiteral("qty"));
    row.totalPrice = r.real(QStringLiteral("totalPrice"));
    if (!r.report(error))
        return std::nullopt;
    return row;
}

// The dates arrive as finished text, so their format is the caller's choice, unlike in the
// requests built from a ReportQuery.
QCoro::Task<MyResult> ReportMemberSaleProduct::request(const QString &branchId, const QString &startDate,
                                                       const QString &endDate)
{
    return Utils::request(myUrl(QStringLiteral("report/membersale/products"),
                                queryOf({{QStringLiteral("branchId"), branchId},
                                         {QStringLiteral("startDate"), startDate},
                                         {QStringLiteral("endDate"), endDate}})));
}
