/*
 * Turns a cart product into the finished texts and flags that its row draws. rowOf does this work
 * and asks showsTakeAway whether the switch is offered, while the container price comes from the
 * shared DataProvider. The other functions stand apart, and nothing is kept between calls.
 */
#include "cartTile.h"

#include "dataProvider.h"
#include "textFormat.h"
#include "utils.h"

namespace CartTile {

double scale(AppMode mode, double windowWidth, double windowHeight)
{
    if (mode != AppMode::kiosk)
        return 1;
    // A square window counts as portrait, so 1300 by 1300 gives 1.4, while a portrait window
    // exactly 1200 wide gives 1.1.
    const bool portrait = windowHeight >= windowWidth;
    return portrait && windowWidth > 1200 ? 1.4 : 1.1;
}

bool showsTakeAway(OrderType orderType, const Branch &kioskBranch)
{
    return orderType == OrderType::restaurant && kioskBranch.isPickup;
}

Branch kioskBranch()
{
    const QVariant held = Utils::state().branch();
    return held.canConvert<Branch>() ? held.value<Branch>() : Branch();
}

QColor colourOf(const QString &hex)
{
    QColor colour = QColor::fromString(hex.trimmed());
    return colour.isValid() ? colour : fallbackColour;
}

CartRow rowOf(const Product &product, OrderType orderType, const Branch &kioskBranch)
{
    CartRow row;
    row.productId = product.id;
    row.name = product.name.toUpper();
    row.note = product.getNoteOrSubtitle();
    row.imageUrl = product.imageUrlText();
    row.noImage = product.isNoImage();
    row.qty = product.qty();
    row.qtyText = TextFormat::money(row.qty);
    row.lineTotal = TextFormat::money(product.discountedPrice * row.qty);
    row.showTakeAway = showsTakeAway(orderType, kioskBranch);
    row.toTake = product.toTake;
    row.showContainer = product.toTake && product.isPackaged();
    // Without a container the count stays 0 and the price text empty, and no package price is
    // looked up.
    if (row.showContainer) {
        row.containerCount = product.totalPackage();
        row.containerPrice = TextFormat::money(DataProvider::instance()->getPackagePrice(product.packageId.value_or(QString())));
    }
    return row;
}

} // namespace CartTile
