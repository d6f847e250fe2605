// Counts and totals of the cart on the products, groups, categories and the branch menu.

#include "dataProvider.h"
#include "jsonReader.h"
#include "menu.h"
#include "product.h"
#include "productCategory.h"
#include "productGroup.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QList<MemberSaleItem> &sharedCart()
{
    return DataProvider::instance()->memberSaleItems();
}

// A cart quantity as a whole count: truncated and held within +-maxCount (a line made in code
// may hold anything; the readers refuse such lines), NaN giving 0. The conversion to int is
// then always defined.
int whole(double quantity)
{
    constexpr double limit = double(JsonReader::maxCount);
    if (std::isnan(quantity))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(quantity, -limit, limit)));
}

// Sums of counts saturate instead of overflowing.
int addCounts(int a, int b)
{
    const qint64 sum = qint64(a) + qint64(b);
    return int(std::clamp<qint64>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
    if (packageInQty <= 0 || packageQty <= 0 || quantity <= 0)
        return 0;
    const double containers = std::ceil(double(quantity) * double(packageQty) / double(packageInQty));
    return int(std::min(containers, double(JsonReader::maxCount)));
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
            sum = addCounts(sum, whole(line.qty));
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
            sum = addCounts(sum, whole(line.qty));
    }
    return sum;
}

int ProductCategory::itemsQty() const
{
    return itemsQty(sharedCart());
}

// ---- Menu ----

struct Menu::ProductIndex
{
    // Shares the data of the list it was made from.
    QList<Product> products;
    // The first place of each id, and for each place the next place with the same id (-1 after
    // the last).
    QHash<QString, qsizetype> first;
    QList<qsizetype> next;
};

const Menu::ProductIndex &Menu::productIndex() const
{
    if (m_productIndex && m_productIndex->products.isSharedWith(products))
        return *m_productIndex;
    auto index = std::make_shared<ProductIndex>();
    index->products = products;
    index->first.reserve(products.size());
    index->next.resize(products.size());
    for (qsizetype place = products.size() - 1; place >= 0; --place) {
        const auto it = index->first.find(products.at(place).id);
        if (it == index->first.end()) {
            index->next[place] = -1;
            index->first.insert(products.at(place).id, place);
        } else {
            index->next[place] = *it;
            *it = place;
        }
    }
    m_productIndex = std::move(index);
    return *m_productIndex;
}

QVarLengthArray<Menu::Held, 64> Menu::held(const QList<MemberSaleItem> &cart) const
{
    QVarLengthArray<Held, 64> out;
    if (cart.isEmpty() || products.isEmpty())
        return out;
    const ProductIndex &index = productIndex();
    for (const MemberSaleItem &line : cart) {
        const auto it = index.first.constFind(line.productId);
        if (it == index.first.cend())
            continue;
        for (qsizetype place = *it; place >= 0; place = index.next.at(place))
            out.append({place, whole(line.qty)});
    }
    // A stable sort keeps the lines of one product in cart order, so its first line comes first.
    std::stable_sort(out.begin(), out.end(), [](const Held &a, const Held &b) { return a.place < b.place; });
    const auto end = std::unique(out.begin(), out.end(), [](const Held &a, const Held &b) { return a.place == b.place; });
    out.resize(end - out.begin());
    return out;
}

int Menu::totalQty(const QList<MemberSaleItem> &cart) const
{
    int sum = 0;
    for (const Held &h : held(cart))
        sum = addCounts(sum, h.qty);
    return sum;
}

int Menu::totalQty() const
{
    return totalQty(sharedCart());
}

double Menu::totalPrice(const QList<MemberSaleItem> &cart) const
{
    // Products out of the cart add 0, so the sum over the held ones, in menu order, is the sum
    // over the whole menu.
    double sum = 0;
    for (const Held &h : held(cart))
        sum += h.qty * products.at(h.place).discountedPrice;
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
    for (const Held &h : held(cart)) {
        if (h.qty > 0)
            out.append(products.at(h.place));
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
    for (const Held &h : held(cart)) {
        const Product &p = products.at(h.place);
        if (p.isPackaged() && p.toTake && h.qty > 0)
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
    for (const Held &h : held(cart)) {
        const Product &p = products.at(h.place);
        if (!p.isPackaged() || !p.toTake || h.qty <= 0)
            continue;
        const auto container = std::find_if(packages.begin(), packages.end(),
                                            [&](const ProductPackage &c) { return c.id == *p.packageId; });
        if (container != packages.end())
            container->count = std::min(container->count + p.containersFor(h.qty), double(JsonReader::maxCount));
    }
}

void Menu::setPackages()
{
    setPackages(sharedCart());
}

QList<MemberSaleItem> Menu::itemsToSaleItems(const QList<MemberSaleItem> &cart) const
{
    QList<MemberSaleItem> out;
    for (const Held &h : held(cart)) {
        if (h.qty > 0) {
            if (auto line = products.at(h.place).toSaleItem(cart))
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

bool Menu::toggleToTake(const QString &productId)
{
    productIndex();
    const auto it = m_productIndex->first.constFind(productId);
    if (it == m_productIndex->first.cend())
        return false;
    const qsizetype place = *it;
    // The ids stay where they are: the index is kept, with a fresh copy of the changed list.
    // Letting go of the old copy first lets the list change in place unless another menu
    // shares it.
    auto index = std::make_shared<ProductIndex>();
    index->first = m_productIndex->first;
    index->next = m_productIndex->next;
    m_productIndex.reset();
    Product &product = products[place];
    product.toTake = !product.toTake;
    index->products = products;
    m_productIndex = std::move(index);
    return true;
}
