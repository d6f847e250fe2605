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

// GET "report/home" with the data above.
void install(FakeMainService &service);

} // namespace DemoReports
