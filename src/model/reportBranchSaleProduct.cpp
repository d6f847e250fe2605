/*
 * Reads one product row from JSON and requests a day's rows. The fields are read first, and
 * report() decides once at the end whether the row stands.
 */
#include "reportBranchSaleProduct.h"

#include "jsonReader.h"
#include "request.h"
#include "smallUtils.h"

std::optional<ReportBranchSaleProduct> ReportBranchSaleProduct::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ReportBranchSaleProduct"));
    ReportBranchSaleProduct row;
    row.categoryName = r.optText(QStringLiteral("categoryName"));
    row.name = r.text(QStringLiteral("name"));
    row.qty = r.real(QStringLiteral("qty"));
    // The result is dropped, but the read still makes a row without a product id fail.
    r.text(QStringLiteral("productId"));
    if (!r.report(error))
        return std::nullopt;
    return row;
}

QCoro::Task<MyResult> ReportBranchSaleProduct::request(const QDate &date)
{
    return Utils::request(myUrl(QStringLiteral("branch/member/sale/products"),
                                queryOf({{QStringLiteral("date"), date.toString(Utils::dateFormatter)}})));
}
