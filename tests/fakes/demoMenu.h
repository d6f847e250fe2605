#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class FakeMainService;

// The demo branch menu of the fake main service: a self-service restaurant with four product
// groups (one behind a PIN), their categories, products in several tile layouts, take-away
// containers, and the branch's daily sale plans.
//
// The menu lives in the service's store: "menu.style" (one object), "menu.groups",
// "menu.categories", "menu.products", "menu.packages"; the plans in "plan.items" (one object
// per planned product: "id", "branchId", "day" ("yyyy-MM-dd"), "productId", "saleQty",
// "soldQty"). Every branch gets the same menu.
namespace DemoMenu {

inline const QString masterId = QStringLiteral("demo-master-1");

// Fills the store with the demo menu (replacing what is there). Picture addresses point at the
// service itself, so call it after the service started. With VURN_DEMO_MENU_PRODUCTS set to a
// larger number than the demo has, its products repeat under new ids up to that many.
void seed(FakeMainService &service);

// seed() and the handlers:
// - GET "branch/menu?branchId&role": the menu; role 0 (ordering) leaves out inactive products,
//   every other role (2: the manager's availability list) gets them all.
// - PUT "branch/menu/item/update?branchId" {"id", "price", "refundAmount"}: a product's branch
//   price (the discounted price follows its discount percent) and refund amount.
// - GET "branch/menu/item/visible?id&isActive": shows or hides a product, or every product of a
//   group when the id is a group's.
// - GET "branch/plan?branchId&date": the day's plan as a menu whose products carry
//   "planItemId", "saleQty" and "soldQty"; no data when the day has no plan.
// - GET "branch/plan/create?branchId&date": plans every active product of the day (quantities
//   0) unless the day has a plan, and answers as "branch/plan".
// - DELETE "branch/plan?branchId&date": drops the day's plan.
// - PUT "branch/plan/item" {"planItemId", "saleQty"}: a planned quantity.
// - GET "demo/images/<product id>.svg" and "demo/icons/<group id>.svg": the pictures;
//   "demo/ingreds/<name>": the ingredient icons (chili, chili1, chili2, salt, leaf).
// A missing branch id, or an id that names nothing, gets a failed envelope.
void install(FakeMainService &service);

// The products of the menu in the store, seeding the menu first when the store has none.
const QJsonArray &products(FakeMainService &service);

// The names of the products a customer can order (active, outside the staff group), in menu
// order: the demo kitchen's orders are made of them.
QStringList orderableNames();

// The menu reply's data as the handler builds it for a role.
QJsonObject menu(FakeMainService &service, int role);

// A product of the menu's seed as an order sells it: its names, group and prices.
struct MenuItem
{
    QString id;
    QString name;
    QString groupId;
    QString groupName;
    QString categoryName; // the group's name when the product has no category
    double price = 0;
    double discountPercent = 0;
    double discountedPrice = 0;
    bool isActive = true;
};
// The products of the seed, in menu order (no service needed).
QList<MenuItem> seedItems();
std::optional<MenuItem> seedItem(const QString &id);

} // namespace DemoMenu
