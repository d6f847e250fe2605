// Counts and totals of the cart on the products, groups, categories and the branch menu.

#include "dataProvider.h"
#include "menu.h"
#include "product.h"
#include "productCategory.h"
#include "productGroup.h"

#include <QHash>
#include <cmath>

namespace {

const QList<MemberSaleItem> &sharedCart()
{
    return DataProvider::instance()->memberSaleItems();
}

int whole(double quantity)
{
    return static_cast<int>(std::trunc(quantity));
}

// The whole quantity of each product's first line: one pass over the cart, so that the menu's
// totals stay linear in the menu's size.
QHash<QString, int> quantities(const QList<MemberSaleItem> &cart)
{
    QHash<QString, int> out;
    out.reserve(cart.size());
    for (const MemberSaleItem &line : cart) {
        if (!out.contains(line.productId))
            out.insert(line.productId, whole(line.qty));
    }
    return out;
}

} // namespace

// ---- Product ----

int Product::qty(const QList<MemberSaleItem> &cart) const
{
    for (const MemberSaleItem &line : cart) {
        if (line.productId == id)
            return whole(line.qty);
    }
    return 0;
}

int Product::qty() const
{
    return qty(sharedCart());
}

int Product::containersFor(int quantity) const
{
    if (packageInQty == 0)
        return 0;
    return static_cast<int>(std::ceil(double(quantity) * double(packageQty) / double(packageInQty)));
}

std::optional<MemberSaleItem> Product::toSaleItem(const QList<MemberSaleItem> &cart) const
{
    if (!groupId)
        return std::nullopt;
    MemberSaleItem line;
    line.productId = id;
    line.groupId = *groupId;
    line.categoryId = categoryId;
    line.price = price;
    line.discountPercent = discountPercent;
    line.discountedPrice = discountedPrice;
    const int held = qty(cart);
    line.qty = held != 0 ? held : 1;
    line.priceTotal = 0;
    line.orderStatus = OrderStatus::none;
    line.toTake = toTake;
    line.returnedQty = 0;
    line.imageUrl = QString();
    return line;
}

std::optional<MemberSaleItem> Product::toSaleItem() const
{
    return toSaleItem(sharedCart());
}

// ---- ProductGroup, ProductCategory ----

int ProductGroup::itemsQty(const QList<MemberSaleItem> &cart) const
{
    int sum = 0;
    for (const MemberSaleItem &line : cart) {
        if (line.groupId == id)
            sum += whole(line.qty);
    }
    return sum;
}

int ProductGroup::itemsQty() const
{
    return itemsQty(sharedCart());
}

int ProductCategory::itemsQty(const QList<MemberSaleItem> &cart) const
{
    int sum = 0;
    for (const MemberSaleItem &line : cart) {
        if (line.categoryId == id)
            sum += whole(line.qty);
    }
    return sum;
}

int ProductCategory::itemsQty() const
{
    return itemsQty(sharedCart());
}

// ---- Menu ----

int Menu::totalQty(const QList<MemberSaleItem> &cart) const
{
    if (cart.isEmpty())
        return 0;
    const QHash<QString, int> held = quantities(cart);
    int sum = 0;
    for (const Product &p : products)
        sum += held.value(p.id);
    return sum;
}

int Menu::totalQty() const
{
    return totalQty(sharedCart());
}

double Menu::totalPrice(const QList<MemberSaleItem> &cart) const
{
    double sum = 0;
    if (!cart.isEmpty()) {
        const QHash<QString, int> held = quantities(cart);
        for (const Product &p : products)
            sum += held.value(p.id) * p.discountedPrice;
    }
    for (const ProductPackage &container : packages)
        sum += container.count * container.price;
    return sum;
}

double Menu::totalPrice() const
{
    return totalPrice(sharedCart());
}

QList<Product> Menu::selectedProducts(const QList<MemberSaleItem> &cart) const
{
    QList<Product> out;
    if (cart.isEmpty())
        return out;
    const QHash<QString, int> held = quantities(cart);
    for (const Product &p : products) {
        if (held.value(p.id) > 0)
            out.append(p);
    }
    return out;
}

QList<Product> Menu::selectedProducts() const
{
    return selectedProducts(sharedCart());
}

QList<Product> Menu::packagedItems(const QList<MemberSaleItem> &cart) const
{
    QList<Product> out;
    if (cart.isEmpty())
        return out;
    const QHash<QString, int> held = quantities(cart);
    for (const Product &p : products) {
        if (p.isPackaged() && p.toTake && held.value(p.id) > 0)
            out.append(p);
    }
    return out;
}

QList<Product> Menu::packagedItems() const
{
    return packagedItems(sharedCart());
}

void Menu::setPackages(const QList<MemberSaleItem> &cart)
{
    for (ProductPackage &container : packages)
        container.count = 0;
    if (cart.isEmpty() || packages.isEmpty())
        return;
    const QHash<QString, int> held = quantities(cart);
    for (const Product &p : products) {
        if (!p.isPackaged() || !p.toTake)
            continue;
        const int quantity = held.value(p.id);
        if (quantity <= 0)
            continue;
        const auto container = std::find_if(packages.begin(), packages.end(),
                                            [&](const ProductPackage &c) { return c.id == *p.packageId; });
        if (container != packages.end())
            container->count += p.containersFor(quantity);
    }
}

void Menu::setPackages()
{
    setPackages(sharedCart());
}

QList<MemberSaleItem> Menu::itemsToSaleItems(const QList<MemberSaleItem> &cart) const
{
    QList<MemberSaleItem> out;
    const QHash<QString, int> held = quantities(cart);
    for (const Product &p : products) {
        if (held.value(p.id) > 0) {
            if (auto line = p.toSaleItem(cart))
                out.append(*line);
        }
    }
    for (const ProductPackage &container : packages) {
        if (container.count <= 0)
            continue;
        MemberSaleItem line;
        line.productId = container.id;
        line.price = container.price;
        line.discountedPrice = container.price;
        line.discountPercent = 0;
        line.qty = container.count;
        line.priceTotal = 0;
        line.orderStatus = OrderStatus::none;
        line.toTake = true;
        line.returnedQty = 0;
        line.imageUrl = QString();
        out.append(line);
    }
    return out;
}

QList<MemberSaleItem> Menu::itemsToSaleItems() const
{
    return itemsToSaleItems(sharedCart());
}
