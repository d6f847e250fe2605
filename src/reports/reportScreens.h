#pragma once

#include <QString>
#include <QUrl>

// The pages of the report screens that logic opens through Navigator.
namespace ReportScreens {
// The revenue detail of one period; arguments "title", "subTitle", "masterId", "branchId",
// "year", "month" and "day".
inline const QString revenueDetailRoute = QStringLiteral("ReportRevenueDetailV2");
// The owner's reports tab; argument "showBackButton".
inline const QString reportWidgetRoute = QStringLiteral("ReportWidgetV2");
// The page of a report route, or an empty address.
QUrl forRoute(const QString &route);
} // namespace ReportScreens
