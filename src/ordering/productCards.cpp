/*
 * Works out how a product card looks from plain values: the layout picks the card, the card gives
 * the QML type name, and small functions give colours, heights and widths. Nothing is stored
 * between calls, so the functions can be called in any order. The staggered card is the one with a
 * chain of steps, where each size builds on the one before.
 */
#include "productCards.h"

#include "extensions.h"
#include "smallUtils.h"

#include <algorithm>

namespace ProductCards {

Card cardFor(MenuModel model)
{
    switch (model) {
    case MenuModel::r1W1H1:
    case MenuModel::simple:
    case MenuModel::dynamic:
        return Card::product4x4;
    case MenuModel::r1W2H1:
    case MenuModel::r1W7H2:
        return Card::product4x2;
    case MenuModel::r1W3H1:
        return Card::product4x3x1;
    case MenuModel::r2W1H1:
    case MenuModel::r2W2H3f:
        return Card::product2xn;
    case MenuModel::r2W2H3h:
        return Card::product2x3b;
    case MenuModel::r3W1H1:
    case MenuModel::r3W2H3:
        return Card::product3xn;
    case MenuModel::r4W1H1:
        return Card::product1x1;
    case MenuModel::staggered:
        return Card::staggered;
    case MenuModel::list:
        return Card::list;
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new layout is not handled.
    return Card::product4x4;
}

QString cardName(Card card)
{
    switch (card) {
    case Card::product4x4: return QStringLiteral("Product4x4");
    case Card::product4x2: return QStringLiteral("Product4x2");
    case Card::product4x3x1: return QStringLiteral("Product4x3x1");
    case Card::product2xn: return QStringLiteral("Product2xn");
    case Card::product2x3b: return QStringLiteral("Product2x3b");
    case Card::product3xn: return QStringLiteral("Product3xn");
    case Card::product1x1: return QStringLiteral("Product1x1");
    case Card::staggered: return QStringLiteral("ProductStaggered");
    case Card::list: return QStringLiteral("ProductList");
    }
    return QStringLiteral("Product4x4");
}

int noteLineLimit(MenuModel model)
{
    switch (model) {
    case MenuModel::r1W2H1: return 6;
    case MenuModel::r1W7H2: return 2;
    default: return 0;
    }
}

// The comparison is exact, so even a rounding difference between the two prices counts as a
// discount.
bool isDiscounted(double price, double discountedPrice)
{
    return price != discountedPrice;
}

QColor textColor(const QString &hex)
{
    return HexColor::fromHex(hex).value_or(defaultTextColor);
}

// File names must match in full and in case: "Chili.svg" gets the default tint.
QColor ingredTint(const QString &name)
{
    if (name == QLatin1String("chili.svg"))
        return QColor(Qt::red);
    if (name == QLatin1String("chili1.svg") || name == QLatin1String("chili2.svg"))
        return QColor();
    return defaultTextColor;
}

double ingredHeight(const QString &size)
{
    if (size == QLatin1String("l"))
        return 22;
    if (size == QLatin1String("m"))
        return 18;
    return 14;
}

QString priceBadgeText(double amount)
{
    return ExtendedDouble::toExpand1K(amount);
}

// A safe width of 400 with a gap of 8 gives (400 - 16) / 2 = 192.
double rightWidth(double safeWidth, double gap)
{
    return (safeWidth - 2 * gap) / 2;
}

double imageWidth(double safeWidth, double gap)
{
    return (safeWidth - 5 * gap) / 4;
}

Staggered staggered(double screenWidth, bool portrait, int crossCells, int large)
{
    Staggered out;
    // A kept flag of 1 means large and 0 means not; only a negative one looks at the screen.
    out.large = large < 0 ? portrait && screenWidth > 1200 : large == 1;
    // The division drops the remainder, so spans of 60 and 50 both give 2 columns.
    out.columns = std::max(1, 120 / std::clamp(crossCells, 1, 120));
    out.tileWidth = (screenWidth - 8.0 * (out.columns + 1)) / out.columns;
    // A tile 210 px wide is scale 1. Two columns on a 1080 px screen give tiles of (1080 - 24) / 2
    // = 528 and a scale of about 2.51.
    out.scale = out.large ? out.tileWidth * 1.2 / 210 : out.tileWidth / 210;
    out.buttonRowTop = out.tileWidth - 20 * out.scale - 24;
    return out;
}

} // namespace ProductCards
