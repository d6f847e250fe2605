#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

class FakeMainService;

// The demo's owner reports: the dashboard of "Демо ресторан" ("M1", branches "Төв салбар" B1 and
// "Зайсан салбар" B2) and "Кофе шоп" ("M2").
namespace DemoReports {

// The dashboard GET "report/home" answers for a restaurant and branch ("" for all) and a period:
// the sales total grows with the number of days, and the best-selling, least-selling and most
// returned products (returns with negative quantities).
QJsonObject dashboard(const QString &masterId, const QString &branchId, const QDateTime &start, const QDateTime &end);

// GET "report/home" with the data above; GET "report/revenues" (every day, month and year of
// the period, oldest first, one row per restaurant or branch of the choice), "report/revenue/detail"
// (the period by payment type) and "report/products" (the demo menu's products sold each day of
// the period, of one product group with "categoryId"; the staff meals sell nothing).
void install(FakeMainService &service);
// GET "product/groups": the demo menu's four groups (two at "Кофе шоп"), for a service without
// the catalogue's groups.
void installProductGroups(FakeMainService &service);

} // namespace DemoReports
