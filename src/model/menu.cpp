/*
 * Reads a branch menu, tracks which group and category of it are shown, and sends the menu and
 * plan calls. requestMenu passes its reply through dataToMenu to Menu::fromJson, while the other
 * calls hand back the plain MyResult. The selection lives in the `selected` flags of the records,
 * and asking for it can change it: when nothing is flagged, ensureSelectedGroup and
 * selectedCategoryItems flag a first entry, which is why several getters are not const. The
 * selected group's id is also written to Utils::state().
 */
#include "menu.h"

#include "jsonReader.h"
#include "recordTime.h"
#include "recordCall.h"
#include "request.h"
#include "utils.h"

#include <QTime>

// fromJson spells out the negation of this rule so that it can skip the owner check outside user
// mode; the two have to change together.
bool Menu::showsPinGroups(AppMode mode, bool isMyMaster)
{
    return mode != AppMode::user || isMyMaster;
}

std::optional<Menu> Menu::fromJson(const QJsonObject &json, QString *error, const OwnerCheck &isMyMaster)
{
    JsonReader r(json, QStringLiteral("menu"));
    Menu m;
    if (r.has(QStringLiteral("style"))) {
        QString why;
        // MenuStyles reports through its own `why`. It is passed on only while the reader is ok,
        // so that a failure the reader already holds stays the one reported.
        if (auto style = MenuStyles::fromJson(r.object(QStringLiteral("style")), &why))
            m.style = std::move(*style);
        else if (r.ok())
            r.fail(QStringLiteral("style: ") + why);
    }
    m.groups = r.list<ProductGroup>(QStringLiteral("groups"), &ProductGroup::fromJson);
    // The owner is asked about only in user mode (asking flags a default restaurant).
    if (r.ok() && Utils::state().appMode() == AppMode::user && !(isMyMaster && isMyMaster()))
        m.groups.removeIf([](const ProductGroup &g) { return g.hasPin; });
    // Only the group list is filtered above. Categories and products of a group left out stay in
    // their lists, where a lookup by the selected group's id does not reach them.
    m.categories = r.list<ProductCategory>(QStringLiteral("categories"), &ProductCategory::fromJson);
    m.products = r.list<Product>(QStringLiteral("products"), &Product::fromJson);
    m.packages = r.list<ProductPackage>(QStringLiteral("packages"), &ProductPackage::fromJson);
    if (!r.report(error))
        return std::nullopt;
    return m;
}

std::optional<Menu> dataToMenu(const MyResult &result, QString *error, const Menu::OwnerCheck &isMyMaster)
{
    // A reply without data counts as a successful read: the optional is set and `error` is left
    // alone.
    if (!result.hasData())
        return Menu{};
    if (!result.data.isObject()) {
        if (error)
            *error = QStringLiteral("menu: the data is not an object");
        return std::nullopt;
    }
    return Menu::fromJson(result.data.toObject(), error, isMyMaster);
}

// ---- selection ----

qsizetype Menu::ensureSelectedGroup(bool storeId)
{
    if (groups.isEmpty())
        return -1;
    // The first flagged group wins and the function returns before the store below, so `storeId`
    // matters only when the first group gets picked here.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups.at(i).selected)
            return i;
    }
    groups[0].selected = true;
    if (storeId)
        Utils::state().setSelectedGroupId(groups.at(0).id);
    return 0;
}

QList<Product> Menu::groupProducts(const QString &groupId) const
{
    QList<Product> out;
    for (const Product &p : products) {
        // A product without a group matches no id, not even an empty one.
        if (p.groupId && *p.groupId == groupId)
            out.append(p);
    }
    return out;
}

QList<Product> Menu::selectedGroupItems()
{
    const qsizetype g = ensureSelectedGroup(true);
    if (g < 0)
        return {};
    return groupProducts(groups.at(g).id);
}

// Being const, this does not pick a first group as selectedGroupItems does, so before any
// selection it gives an empty list even when groups exist.
QList<ProductCategory> Menu::selectedGroupCategories() const
{
    const auto group = std::find_if(groups.cbegin(), groups.cend(), [](const ProductGroup &g) { return g.selected; });
    if (group == groups.cend())
        return {};
    QList<ProductCategory> out;
    for (const ProductCategory &c : categories) {
        if (c.groupId == group->id)
            out.append(c);
    }
    return out;
}

QList<Product> Menu::selectedCategoryItems()
{
    const qsizetype g = ensureSelectedGroup(true);
    if (g < 0)
        return {};
    const QString groupId = groups.at(g).id;
    qsizetype first = -1;
    qsizetype chosen = -1;
    // One pass finds both the group's first category and its first flagged one. With categories of
    // groups A, B, B, the last one flagged, and group B shown, `first` is 1 and `chosen` is 2;
    // with none flagged, `chosen` stays -1 and index 1 gets flagged below.
    for (qsizetype i = 0; i < categories.size() && chosen < 0; ++i) {
        if (categories.at(i).groupId != groupId)
            continue;
        if (first < 0)
            first = i;
        if (categories.at(i).selected)
            chosen = i;
    }
    if (first < 0)
        return groupProducts(groupId);
    if (chosen < 0) {
        categories[first].selected = true;
        chosen = first;
    }
    const QString categoryId = categories.at(chosen).id;
    QList<Product> out;
    // as_const keeps the loop from detaching `products`. The product index holds a copy sharing
    // the list's data, and a detach would make the next cart computation build it again.
    for (const Product &p : std::as_const(products)) {
        if (p.groupId && *p.groupId == groupId && p.categoryId == categoryId)
            out.append(p);
    }
    return out;
}

QString Menu::selectedGroupName()
{
    const qsizetype g = ensureSelectedGroup(false);
    return g < 0 ? QString() : groups.at(g).name;
}

bool Menu::isListModel()
{
    // This can flag a first group and category as a side effect, so the question is not a pure
    // read.
    const QList<Product> items = selectedCategoryItems();
    return std::any_of(items.cbegin(), items.cend(), [](const Product &p) { return p.model == MenuModel::list; });
}

bool Menu::setGroupItemSelected(const QString &id)
{
    // The lookup comes before any flag is cleared, so an unknown id leaves the selection as it
    // was. The non-const begin() also detaches the list here, which keeps the iterator valid
    // through the clearing loop.
    const auto group = std::find_if(groups.begin(), groups.end(), [&](const ProductGroup &g) { return g.id == id; });
    if (group == groups.end())
        return false;
    for (ProductGroup &g : groups)
        g.selected = false;
    // The categories of every group are cleared, so coming back to a group starts at its first
    // category again, not at the one shown last.
    for (ProductCategory &c : categories)
        c.selected = false;
    group->selected = true;
    Utils::state().setSelectedGroupId(id);
    const auto category =
        std::find_if(categories.begin(), categories.end(), [&](const ProductCategory &c) { return c.groupId == id; });
    if (category != categories.end())
        category->selected = true;
    return true;
}

bool Menu::setCategoryItemSelected(const QString &id)
{
    const auto category =
        std::find_if(categories.begin(), categories.end(), [&](const ProductCategory &c) { return c.id == id; });
    if (category == categories.end())
        return false;
    for (ProductCategory &c : categories)
        c.selected = false;
    // The category's group is not selected with it. While another group is shown,
    // selectedCategoryItems passes over this category and uses one of the shown group's own.
    category->selected = true;
    return true;
}

// ---- calls ----

QCoro::Task<MyResult> Menu::request(const QString &branchId, int role)
{
    const QString query =
        queryOf({{QStringLiteral("branchId"), branchId}, {QStringLiteral("role"), QString::number(role)}});
    return Utils::request(myUrl(QStringLiteral("branch/menu"), query));
}

QCoro::Task<Result<Menu>> Menu::requestMenu(const QString &branchId, int role, OwnerCheck isMyMaster)
{
    const QString query =
        queryOf({{QStringLiteral("branchId"), branchId}, {QStringLiteral("role"), QString::number(role)}});
    // The check is moved into the lambda, which then owns it and does not refer to this function's
    // parameter; `isMyMaster` must not be used after this line. It is called, if at all, when the
    // reply is read, not when the request is made.
    const auto read = [isMyMaster = std::move(isMyMaster)](const MyResult &result, QString *error) {
        return dataToMenu(result, error, isMyMaster);
    };
    return Utils::requestRecord<Menu>(myUrl(QStringLiteral("branch/menu"), query), {}, read);
}

QCoro::Task<MyResult> Menu::requestItemUpdate(const QString &branchId, const Product &product)
{
    const QJsonObject body{{QStringLiteral("id"), product.id},
                           {QStringLiteral("price"), product.price},
                           {QStringLiteral("refundAmount"), product.refundAmount}};
    return Utils::request(myUrl(QStringLiteral("branch/menu/item/update"), queryOf({{QStringLiteral("branchId"), branchId}})),
                          {.data = body, .requestType = HttpRequestType::put});
}

QCoro::Task<MyResult> Menu::requestItemVisible(const QString &productId, bool isActive)
{
    const QString query = queryOf({{QStringLiteral("id"), productId},
                                   {QStringLiteral("isActive"), isActive ? QStringLiteral("true") : QStringLiteral("false")}});
    // The change travels in the query, with no body and the default request type. Of the calls
    // here, only this one and requestPlanCreate set `sentOnce`.
    return Utils::request(myUrl(QStringLiteral("branch/menu/item/visible"), query), {.sentOnce = true});
}

namespace {
// Shared by reading, creating and deleting a plan, so that all three name a plan by the same
// branch and date text.
QString planQuery(const QString &branchId, const QString &date)
{
    return queryOf({{QStringLiteral("branchId"), branchId}, {QStringLiteral("date"), date}});
}
} // namespace

QCoro::Task<MyResult> Menu::requestPlan(const QString &branchId, const QString &date)
{
    return Utils::request(myUrl(QStringLiteral("branch/plan"), planQuery(branchId, date)));
}

QCoro::Task<MyResult> Menu::requestPlanCreate(const QString &branchId, const QString &date)
{
    return Utils::request(myUrl(QStringLiteral("branch/plan/create"), planQuery(branchId, date)), {.sentOnce = true});
}

QCoro::Task<MyResult> Menu::requestPlanDelete(const QString &branchId, const QString &date)
{
    // Same address and query as requestPlan: only the request type makes this a deletion, so
    // losing it would turn the call into a read.
    return Utils::request(myUrl(QStringLiteral("branch/plan"), planQuery(branchId, date)),
                          {.requestType = HttpRequestType::delete_});
}

QCoro::Task<MyResult> Menu::requestPlanItemUpdate(const QString &planItemId, qint64 saleQty)
{
    // The plan item's own id names the row, so neither branch nor date is sent; a product's id
    // will not do here.
    const QJsonObject body{{QStringLiteral("planItemId"), planItemId}, {QStringLiteral("saleQty"), saleQty}};
    return Utils::request(myUrl(QStringLiteral("branch/plan/item")), {.data = body, .requestType = HttpRequestType::put});
}

QString Menu::planDateText(const QDate &day)
{
    // startOfDay() gives a time that exists on that day: where clocks jump from 00:00 to 01:00,
    // the text carries 01:00.
    return RecordTime::dateTimeText(day.startOfDay());
}
