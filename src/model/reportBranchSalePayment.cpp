/*
 * Reads one payment row from JSON and requests the rows of one day. dataReportBranchSalePayments()
 * applies fromJson() to each element of a reply.
 */
#include "reportBranchSalePayment.h"

#include "jsonReader.h"
#include "request.h"
#include "smallUtils.h"

std::optional<ReportBranchSalePayment> ReportBranchSalePayment::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("ReportBranchSalePayment"));
    ReportBranchSalePayment row;
    row.name = r.text(QStringLiteral("name"));
    row.price = r.real(QStringLiteral("price"));
    // Called for its check alone: without it a row lacking the field would pass.
    r.integer(QStringLiteral("paymentType"));
    if (!r.report(error))
        return std::nullopt;
    return row;
}

QCoro::Task<MyResult> ReportBranchSalePayment::request(const QDate &date)
{
    return Utils::request(myUrl(QStringLiteral("branch/member/sale/payments"),
                                queryOf({{QStringLiteral("date"), date.toString(Utils::dateFormatter)}})));
}
