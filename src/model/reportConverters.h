#pragma once

#include "myResult.h"
#include "reportBranchSalePayment.h"
#include "reportBranchSaleProduct.h"
#include "reportHome.h"
#include "reportMemberSaleProduct.h"
#include "reportProduct.h"
#include "reportRevenue.h"
#include "reportRevenueItem.h"

#include <QList>
#include <QString>
#include <optional>

// The report rows of a reply's data. A reply without data gives the empty value (an empty
// list; a report with three empty lists; a dashboard without a total and with three empty
// lists). Data of the wrong kind (an object where a list belongs or the reverse, an element
// that is not an object) or a row that does not read fails with the reason.

std::optional<ReportHome> dataToReportHome(const MyResult &result, QString *error = nullptr);
std::optional<ReportProduct> dataToReportProduct(const MyResult &result, QString *error = nullptr);
std::optional<ReportRevenue> dataToReportRevenue(const MyResult &result, QString *error = nullptr);
std::optional<QList<ReportRevenueItem>> dataToReportRevenueItems(const MyResult &result, QString *error = nullptr);
// The rows of the sold-products workbook.
std::optional<QList<ReportMemberSaleProduct>> dataToReportSalePRoduct(const MyResult &result, QString *error = nullptr);
std::optional<QList<ReportBranchSalePayment>> dataReportBranchSalePayments(const MyResult &result, QString *error = nullptr);
std::optional<QList<ReportBranchSaleProduct>> dataReportBranchSaleProducts(const MyResult &result, QString *error = nullptr);
