/*
 * Shows one product's cart quantity and lets the user type a new one or clear it. The quantity
 * field is written only in follow(), which runs for a new product and at each change of the cart's
 * items. The two actions write to the shared cart and leave the field alone.
 */
#include "productMini.h"

#include "choiceSheets.h"
#include "dataProvider.h"
#include "lang.h"
#include "lifetime.h"

ProductMiniModel::ProductMiniModel(QObject *parent)
    : QObject(parent)
{
    connect(DataProvider::instance(), &DataProvider::memberSaleItemsChanged, this, &ProductMiniModel::follow);
}

void ProductMiniModel::setProduct(const Product &product)
{
    m_product = product;
    emit productChanged();
    follow();
}

void ProductMiniModel::setProductValue(const QVariant &value)
{
    // A value that holds no Product clears the tile to an empty one.
    setProduct(value.canConvert<Product>() ? value.value<Product>() : Product());
}

void ProductMiniModel::follow()
{
    const int qty = m_product.qty();
    if (qty == m_qty)
        return;
    m_qty = qty;
    emit qtyChanged();
}

std::optional<int> ProductMiniModel::quantityOf(const std::optional<QString> &entered)
{
    if (!entered || entered->isEmpty())
        return std::nullopt;
    bool ok = false;
    const int qty = entered->toInt(&ok);
    // The keypad takes digits only, at most four and never a leading 0, so a typed quantity is
    // 1 to 9999; the cross is the way to take the product out.
    if (!ok || qty <= 0)
        return std::nullopt;
    return qty;
}

void ProductMiniModel::editQty()
{
    // The answer needs no handling here: askQty() has already put it in the cart.
    Lifetime::deliver(askQty(), this, [](const std::optional<int> &) {});
}

QCoro::Task<std::optional<int>> ProductMiniModel::askQty()
{
    // Copied before the wait, so the answer goes to the product the dialog was opened for, even if
    // the tile has been given another meanwhile.
    const Product product = m_product;
    auto asked = showNumberDialog(Lang::get(QStringLiteral("qty")), QString::number(product.qty()), maxDigits, unit, false);
    const std::optional<QString> entered = co_await std::move(asked);
    const std::optional<int> qty = quantityOf(entered);
    if (qty)
        DataProvider::instance()->addMemberSaleItemQty(product, *qty);
    co_return qty;
}

void ProductMiniModel::removeAll()
{
    DataProvider::instance()->removeAllMemberSaleItem(m_product);
}
