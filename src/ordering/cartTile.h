#pragma once

#include "branch.h"
#include "enums.h"
#include "product.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// One row of the cart sheet as the row draws it: a product of the cart with its quantity, line
// total, take-away switch and container line. Every text is formatted here; the row only lays
// them out.
struct CartRow
{
    Q_GADGET
    Q_PROPERTY(QString productId MEMBER productId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl)
    Q_PROPERTY(bool noImage MEMBER noImage)
    Q_PROPERTY(int qty MEMBER qty)
    Q_PROPERTY(QString qtyText MEMBER qtyText)
    Q_PROPERTY(QString lineTotal MEMBER lineTotal)
    Q_PROPERTY(bool showTakeAway MEMBER showTakeAway)
    Q_PROPERTY(bool toTake MEMBER toTake)
    Q_PROPERTY(bool showContainer MEMBER showContainer)
    Q_PROPERTY(int containerCount MEMBER containerCount)
    Q_PROPERTY(QString containerPrice MEMBER containerPrice)

public:
    QString productId;
    // The product's name in upper case, and its note (or its subtitle when the note is empty).
    QString name;
    QString note;
    QString imageUrl;
    bool noImage = true;
    int qty = 0;
    // The quantity in the money pattern ("1,200").
    QString qtyText;
    // The discounted price times the quantity, in the money pattern, without the currency.
    QString lineTotal;
    // The take-away switch is offered, and its state.
    bool showTakeAway = false;
    bool toTake = false;
    // The container line: shown for a product taken away in a container; the containers its
    // quantity needs and the container's unit price in the money pattern.
    bool showContainer = false;
    int containerCount = 0;
    QString containerPrice;

    bool operator==(const CartRow &) const = default;
};

// The rules of the cart row.
namespace CartTile {
// The colour of a row whose menu gives no default colour.
inline const QColor fallbackColour = QColor(0x00, 0x39, 0x4D);
// The take-away switch's colour while the product is taken away, and while it is not.
inline const QColor takeAwayOnColour = QColor(0xF4, 0x84, 0x1A);
inline const QColor takeAwayOffColour = QColor(0x00, 0x39, 0x4D);

// The row's scale: 1 outside kiosk mode; in kiosk mode 1.4 on a portrait window wider than
// 1200, else 1.1.
double scale(AppMode mode, double windowWidth, double windowHeight);
// The switch is offered for an eat-in order when the kiosk's branch takes pickup orders (the
// empty branch record outside kiosk mode does).
bool showsTakeAway(OrderType orderType, const Branch &kioskBranch);
// The kiosk's branch of the application state; the empty record until the splash loads it.
Branch kioskBranch();
// The menu's default colour (hex text), or the fallback when it does not read as a colour.
QColor colourOf(const QString &hex);
// The row of a product of the cart, read against the shared cart and menu.
CartRow rowOf(const Product &product, OrderType orderType, const Branch &kioskBranch);
} // namespace CartTile
