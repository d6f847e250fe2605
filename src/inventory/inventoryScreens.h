#pragma once

#include "master.h"
#include "navigator.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <optional>

// The inventory's screens by route. Each route names a page file of this area,
// "qrc:/Vurn/Inventory/qml/<route>.qml". Pages get the properties they are opened with,
// unchanged.
namespace InventoryScreens {
// The entry (openInventory): the sign-in page, or the home once signed in. Property "master"
// (the main service's Master; an empty one and "hasMaster" false when opened without one).
inline const QString inventoryPage = Routes::inventoryPage;
// The home menu; properties "master" (Master) and "hasMaster".
inline const QString homePage = QStringLiteral("InventoryHomePage");
// The branches; properties "iMaster" (oid, name, code) and "master" (Master).
inline const QString branchPage = QStringLiteral("BranchPage");
// The employees in managing mode; property "iMaster".
inline const QString employeesPage = QStringLiteral("EmployeesPage");
// The technology cards; properties "iMaster" and "master".
inline const QString productsPage = QStringLiteral("ProductsPage");
// The materials; properties "masterId" (the inventory restaurant's oid) and "isSearch" (bool).
inline const QString materialsPage = QStringLiteral("MaterialsPage");
// The stock documents of a kind; properties "iMaster" and "kind" (InvoiceType index).
inline const QString invoicesPage = QStringLiteral("InvoicesPage");
// One stock document; properties "kind", "iMaster", "invoice" (a saved document's JSON, empty
// for a new one) and "materials" (the restaurant's materials' JSON).
inline const QString invoicePage = QStringLiteral("InvoicePage");
// The balances; property "countMode" (false).
inline const QString balancePage = QStringLiteral("BalancePage");
// The stock counts (the provider's restaurant and branch); no properties.
inline const QString inventoriesPage = QStringLiteral("InventoriesPage");

// Every route of the area.
QStringList routes();
// The page file a route names (whether or not it exists).
QUrl pageFile(const QString &route);

struct Opening
{
    QUrl page;
    QVariantMap properties;
};
// What opening a route of this area shows, or none when the route is not one of the area's.
// The entry becomes the home page when InventoryProvider holds a restaurant (opened without a
// restaurant: the inventory restaurant's record of the main service, mainRecordOf), otherwise
// the sign-in page.
std::optional<Opening> resolve(const QString &route, const QVariantMap &arguments);

// The main service's record of the restaurant with the code when the program holds it (the
// member's restaurants), so that calls naming the restaurant carry its id; otherwise a record
// made from the code and name, with an empty id and no branches.
Master mainRecordOf(const QString &code, const QString &name);

// The module's entry from the settings (none) or a restaurant screen (its Master).
void openInventory(const std::optional<Master> &master);
} // namespace InventoryScreens
