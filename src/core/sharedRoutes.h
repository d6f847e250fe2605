#pragma once

#include <QString>

// Routes that one area opens and an area above it resolves: the opener names the route, the
// owner's forRoute names the page. Each names the properties its page takes.
namespace SharedRoutes {
// A restaurant's loyalty menu (discounts and gift cards); "masterId".
inline const QString loyaltyMenu = QStringLiteral("LoyaltyWidget");
// A restaurant's staff salaries; "masterId".
inline const QString salaries = QStringLiteral("EmployeesSalary");
// A restaurant's menu appearance settings; "master" (the Master).
inline const QString menuSettings = QStringLiteral("MenuSettings");
// The product order of a branch's menu; "branchId".
inline const QString menuSortSettings = QStringLiteral("MenuSortSettings");
} // namespace SharedRoutes
