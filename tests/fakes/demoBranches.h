#pragma once

#include <QString>
#include <QStringList>

class FakeMainService;

// The branch editor's calls of the fake main service, over the store's "branches" collection
// (each branch holds its floors) and the copies of the branches inside "masters":
//
// - GET "branch?id=": the stored branch; an empty or unknown id is refused with a message.
// - POST "branch": stores the body as a new branch (new id, its floors given ids) and answers it.
// - PUT "branch?field=": applies the named field or group of the body to the stored branch of
//   the body's id and answers the stored branch; an unknown field is refused.
// - DELETE "branch?id=": removes the branch.
// - POST "branch/floor": adds the body's floor to its branch with a new id and answers it.
// - PUT "branch/floor": replaces the stored floor of the body's id and answers it.
// - DELETE "branch/floor?id=": removes the floor.
//
// Install after DemoOrders (its GET "branch" is replaced). The demo branches get believable
// hours, prices and floors: "B1" (Төв салбар) keeps daily working-time norms for its staff
// ("isCalcBalance"), "B2" (Зайсан салбар) has two floors and takes delivery orders.
namespace DemoBranches {

void install(FakeMainService &service);

// The body keys that a partial update of the field applies; empty for a field it does not know.
QStringList keysOfField(const QString &field);

} // namespace DemoBranches
