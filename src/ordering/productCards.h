#pragma once

#include "enums.h"

#include <QColor>
#include <QString>

// The rules of the product cards, without a window: which card and tile a product's layout
// gets, the colours and sizes of its small parts, and the scale of the staggered card.
namespace ProductCards {

// The cards of the menu. The layouts `simple` and `dynamic` get the `r1W1H1` card.
enum class Card { product4x4, product4x2, product4x3x1, product2xn, product2x3b, product3xn, product1x1, staggered, list };

// The texts that the cards and the rows do not colour otherwise: a dark blue-green.
inline const QColor defaultTextColor = QColor(0x00, 0x39, 0x4D);
// The price line's orange and the discounted price's red (at 87 %).
inline const QColor priceOrange = QColor(0xF4, 0x84, 0x1A);
inline const QColor discountRed = QColor::fromRgbF(0xD1 / 255.0, 0x06 / 255.0, 0x06 / 255.0, 0.87);

Card cardFor(MenuModel model);
// The card's QML type name ("Product4x4", "ProductStaggered", "ProductList", ...).
QString cardName(Card card);
// The lines of the note a card shows: 6 for `r1W2H1`, 2 for `r1W7H2`, otherwise 0 (no limit).
int noteLineLimit(MenuModel model);

// Discounted when the two prices differ, whichever is higher.
bool isDiscounted(double price, double discountedPrice);

// The style's text colour; #00394D when the style gives none (empty or unreadable).
QColor textColor(const QString &hex);

// An ingredient icon's tint by its file name: red for "chili.svg", none (the icon's own
// colours: an invalid colour) for "chili1.svg" and "chili2.svg", #00394D for any other.
QColor ingredTint(const QString &name);
// Its height by its size: 22 for "l", 18 for "m", 14 for "s", "" and anything else.
double ingredHeight(const QString &size);

// The price badge's text: the amount in thousands, "0к" for 0.
QString priceBadgeText(double amount);

// The two-column card: the distance of its picture's right edge from the card's right edge,
// (safe width - 2 x gap) / 2.
double rightWidth(double safeWidth, double gap);
// The tall half-width card: the height kept free below its picture, (safe width - 5 x gap) / 4.
double imageWidth(double safeWidth, double gap);

// The staggered card's sizes, worked out from the screen rather than the tile.
struct Staggered
{
    // A portrait screen wider than 1200 px draws everything 1.2 times larger.
    bool large = false;
    // The columns the tile's span gives (120 / cells across).
    int columns = 1;
    // One tile of that many columns with 8 px gaps across the whole screen.
    double tileWidth = 0;
    // Every size of the card is its base size times this.
    double scale = 1;
    // Where the row of quantity buttons starts below the card's top: tile width - 20 x scale - 24.
    double buttonRowTop = 0;
    double size(double base) const { return base * scale; }
};
// `crossCells` is the tile's span across (ProductTile::crossAxisCellCount); 0 or less counts
// as the whole width.
// `large` is the flag kept from the card's making (-1: work it out from this screen).
Staggered staggered(double screenWidth, bool portrait, int crossCells, int large = -1);

} // namespace ProductCards
