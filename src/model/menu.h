#pragma once

#include "enums.h"
#include "menuStyles.h"
#include "myResult.h"
#include "product.h"
#include "productCategory.h"
#include "productGroup.h"
#include "productPackage.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// A branch menu: its appearance, groups, their categories, the products and the take-away
// containers. The empty menu (before the first load, after a failed one) has the default
// styles and four empty lists. The shown group and category are the `selected` flags of the
// records; the id of the group selected last is kept in Utils::state().selectedGroupId() across reloads.
struct Menu
{
    Q_GADGET
    Q_PROPERTY(MenuStyles style MEMBER style)

public:
    MenuStyles style;
    QList<ProductGroup> groups;
    QList<ProductCategory> categories;
    QList<Product> products;
    QList<ProductPackage> packages;

    // Whether the signed-in member owns restaurants; the reader's caller (the shared state)
    // answers it. Without one, the member owns none. The reader asks only in user mode.
    using OwnerCheck = std::function<bool()>;
    // Groups behind a PIN are left out only for a guest in user mode.
    static bool showsPinGroups(AppMode mode, bool isMyMaster);

    // The data of a "branch/menu" or "branch/plan" reply. "style" absent or null gives the
    // default styles; the four lists absent or null read as empty; any malformed element fails
    // the whole read. Groups whose "hasPin" is true are left out unless
    // showsPinGroups(Utils::state().appMode(), isMyMaster()).
    static std::optional<Menu> fromJson(const QJsonObject &json, QString *error = nullptr,
                                        const OwnerCheck &isMyMaster = {});

    // ---- selection ----
    // When no group is selected the first one gets selected (and its id becomes
    // Utils::state().selectedGroupId()) by selectedGroupItems, selectedCategoryItems and isListModel;
    // selectedGroupName selects it without storing its id.

    // The products of the selected group, in menu order.
    QList<Product> selectedGroupItems();
    // The categories of the selected group; empty while no group is selected.
    QList<ProductCategory> selectedGroupCategories() const;
    // The products of the selected group and its selected category (the group's first
    // category gets selected when none is); all the group's products when it has no category.
    QList<Product> selectedCategoryItems();
    // The name of the selected group; "" without groups.
    QString selectedGroupName();
    // Some product of selectedCategoryItems has the list layout.
    bool isListModel();
    // Selects the first group with the id, stores the id in Utils::state().selectedGroupId() and selects
    // the group's first category; every other group and category is cleared. An unknown id
    // changes nothing and gives false.
    bool setGroupItemSelected(const QString &id);
    // Selects the first category with the id and clears every other one (whatever its group).
    // An unknown id changes nothing and gives false.
    bool setCategoryItemSelected(const QString &id);

    // ---- the cart on the menu ----
    // Each reads the given cart; without an argument the shared cart (DataProvider).

    // The sum of Product::qty over the products.
    int totalQty(const QList<MemberSaleItem> &cart) const;
    int totalQty() const;
    // The sum of qty * discountedPrice over the products and count * price over the containers.
    double totalPrice(const QList<MemberSaleItem> &cart) const;
    double totalPrice() const;
    // The products in the cart (qty above 0), in menu order.
    QList<Product> selectedProducts(const QList<MemberSaleItem> &cart) const;
    QList<Product> selectedProducts() const;
    // The products in the cart that are packaged and taken away, in menu order.
    QList<Product> packagedItems(const QList<MemberSaleItem> &cart) const;
    QList<Product> packagedItems() const;
    // Recounts the containers: every count becomes 0, then each packaged item adds its
    // containers (each product's own ceiling) to the first container with its packageId; a
    // packageId that names no container adds nothing.
    void setPackages(const QList<MemberSaleItem> &cart);
    void setPackages();
    // The order lines of the cart: the products' lines in menu order, then one take-away line
    // per container whose count is above 0.
    QList<MemberSaleItem> itemsToSaleItems(const QList<MemberSaleItem> &cart) const;
    QList<MemberSaleItem> itemsToSaleItems() const;
    // Toggles the take-away flag of the first product with the id (the containers are not
    // recounted); false when no product has the id.
    bool toggleToTake(const QString &productId);

    // ---- calls of the main service ----
    // GET "branch/menu?branchId=<id>&role=<role>": role 0 for ordering, 2 for the manager's
    // availability list.
    static QCoro::Task<MyResult> request(const QString &branchId, int role);
    // The same call, read into the menu (dataToMenu, with the owner check).
    static QCoro::Task<Result<Menu>> requestMenu(const QString &branchId, int role, OwnerCheck isMyMaster = {});
    // PUT "branch/menu/item/update?branchId=<id>" with {"id", "price", "refundAmount"} of the product.
    static QCoro::Task<MyResult> requestItemUpdate(const QString &branchId, const Product &product);
    // GET "branch/menu/item/visible?id=<productId>&isActive=true|false".
    static QCoro::Task<MyResult> requestItemVisible(const QString &productId, bool isActive);
    // GET "branch/plan?branchId=<id>&date=<date>"; the reply's data reads as a Menu whose
    // products carry the plan's planItemId, saleQty and soldQty.
    static QCoro::Task<MyResult> requestPlan(const QString &branchId, const QString &date);
    // GET "branch/plan/create?branchId=<id>&date=<date>".
    static QCoro::Task<MyResult> requestPlanCreate(const QString &branchId, const QString &date);
    // DELETE "branch/plan?branchId=<id>&date=<date>".
    static QCoro::Task<MyResult> requestPlanDelete(const QString &branchId, const QString &date);
    // PUT "branch/plan/item?" with {"planItemId", "saleQty"}.
    static QCoro::Task<MyResult> requestPlanItemUpdate(const QString &planItemId, qint64 saleQty);
    // The plan's day as the calls send it: the local midnight as "yyyy-MM-dd 00:00:00.000" (the
    // day's first moment when summer time skips its midnight).
    static QString planDateText(const QDate &day);

private:
    // Index of the selected group, selecting the first one when none is; -1 without groups.
    qsizetype ensureSelectedGroup(bool storeId);
    QList<Product> groupProducts(const QString &groupId) const;

    // The places of the products by id, so that the cart computations cost the cart's size, not
    // the menu's. Made at the first computation; it keeps a copy of `products` that shares the
    // list's data, so any change to the list (which then detaches from that copy) makes the
    // next computation build it again.
    struct ProductIndex;
    const ProductIndex &productIndex() const;
    // A product the cart holds: its place in `products` and its whole quantity (its first line).
    struct Held
    {
        qsizetype place;
        int qty;
    };
    // The products the cart holds, in menu order.
    QVarLengthArray<Held, 64> held(const QList<MemberSaleItem> &cart) const;

    mutable std::shared_ptr<const ProductIndex> m_productIndex;
};

// The menu of a reply's data: the empty menu when there is none, Menu::fromJson for an object;
// data of another kind, or a menu that does not read, fails with the reason.
std::optional<Menu> dataToMenu(const MyResult &result, QString *error = nullptr,
                               const Menu::OwnerCheck &isMyMaster = {});
