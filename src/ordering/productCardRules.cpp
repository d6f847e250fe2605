/*
 * Puts the product card rules within reach of QML by handing each call on to the functions of
 * ProductCards or to the number formatters. The object keeps no state, so an answer depends on the
 * arguments and the rules alone. A rule is changed in ProductCards, where the C++ grid model reads
 * it too, and not here.
 */
#include "productCardRules.h"

#include "extensions.h"
#include "productCards.h"

ProductCardRules::ProductCardRules(QObject *parent)
    : QObject(parent)
{
}

QColor ProductCardRules::defaultTextColor() const { return ProductCards::defaultTextColor; }
QColor ProductCardRules::orange() const { return ProductCards::priceOrange; }
QColor ProductCardRules::red() const { return ProductCards::discountRed; }

bool ProductCardRules::isDiscounted(double price, double discountedPrice) const
{
    return ProductCards::isDiscounted(price, discountedPrice);
}

QColor ProductCardRules::ingredTint(const QString &name) const
{
    return ProductCards::ingredTint(name);
}

// The invalid colour of the tint rule is the sign for "leave the icon as it is": "chili1.svg"
// gives true, "chili.svg" gives false.
bool ProductCardRules::ingredKeepsColours(const QString &name) const
{
    return !ProductCards::ingredTint(name).isValid();
}

double ProductCardRules::ingredHeight(const QString &size) const
{
    return ProductCards::ingredHeight(size);
}

QString ProductCardRules::priceBadgeText(double amount) const
{
    return ProductCards::priceBadgeText(amount);
}

QString ProductCardRules::money(double amount) const
{
    return ExtendedDouble::toMoney(amount);
}

QString ProductCardRules::moneyWithCurrency(double amount) const
{
    return ExtendedDouble::toMoneyWithCurrency(amount);
}

// The cast cuts the fraction off before the formatting, so 2.9 shows as 2.
QString ProductCardRules::count(double quantity) const
{
    return ExtendedInt::toMoney(qint64(quantity));
}

double ProductCardRules::rightWidth(double safeWidth, double gap) const
{
    return ProductCards::rightWidth(safeWidth, gap);
}

double ProductCardRules::imageWidth(double safeWidth, double gap) const
{
    return ProductCards::imageWidth(safeWidth, gap);
}

QVariantMap ProductCardRules::staggered(double screenWidth, bool portrait, int crossCells, int large) const
{
    const ProductCards::Staggered s = ProductCards::staggered(screenWidth, portrait, crossCells, large);
    // QML reads these values by key, so a key renamed here turns undefined there without a build
    // error.
    return {{QStringLiteral("large"), s.large},
            {QStringLiteral("columns"), s.columns},
            {QStringLiteral("tileWidth"), s.tileWidth},
            {QStringLiteral("scale"), s.scale},
            {QStringLiteral("buttonRowTop"), s.buttonRowTop}};
}

// Only a text of no length counts as empty; a single blank still gets its brackets.
QString ProductCardRules::withSubtitle(const QString &subTitle) const
{
    return subTitle.isEmpty() ? QString() : QStringLiteral("(") + subTitle + QLatin1Char(')');
}
