#pragma once

#include "enums.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <optional>
#include <qqmlintegration.h>

// The drawn miniatures of the menu's layouts: which layout each tile of the two choosers stands
// for, and where the cards of a miniature lie. Every card is placed inside the miniature's frame
// (the small screen drawn in the middle of the tile), in the frame's coordinates.
namespace MenuSketches {

// A product layout tile drawn as a grid of cards.
struct ProductTile
{
    MenuModel layout;
    int columns;
    double aspectRatio;  // width over height of one card
    int cardCount;
};

// The chooser's product tiles: 0 to 7 are grids, 8 the mixed layout (`dynamic`), which is drawn
// but cannot be chosen.
inline constexpr int productTileCount = 9;
inline constexpr int dynamicTile = 8;
std::optional<ProductTile> productTile(int index);
// The layout a product tile stands for (8: dynamic); none outside 0 to 8.
std::optional<MenuModel> productTileLayout(int index);
// The tile drawn for a layout; -1 for a layout that has no tile.
int productTileOf(MenuModel layout);

// The chooser's group tiles: 0 to 5; cells 6 and 7 stay empty.
inline constexpr int groupTileCount = 6;
inline constexpr int groupCellCount = 8;
std::optional<MenuGroupModel> groupTileLayout(int index);
int groupTileOf(MenuGroupModel layout);

// The tile size of a chooser's grid for the content width: two tiles, 16 apart, 16 around.
double tileSize(double contentWidth);
// The content width of the appearance pages: the window's width, at most 600.
double contentWidth(double windowWidth);

// The frame of a tile `size` wide: 0.4 × size by 0.8 × size, centred.
QRectF frame(double size);
// The gap around and between cards: padding / 3 on a chooser's tile, padding / 1.2 enlarged;
// a product grid drawn with a padding of 0 takes 0.7.
double gap(double padding, bool isSmall, bool zeroGapSpecial);
// The cards' corner radius: radius / 3 on a chooser's tile, radius / 1.2 enlarged.
double cardRadius(double radius, bool isSmall);
// The corner radius of the group miniatures' button cards: radius / 3 small, radius enlarged.
double buttonRadius(double radius, bool isSmall);

// The cards of a product grid miniature, row by row (those past the frame's lower edge included).
QList<QRectF> productCards(double size, double padding, int columns, double aspectRatio, int cardCount, bool isSmall);
// The seven rows of the mixed layout's miniature.
QList<QRectF> dynamicCards(double size, double padding, bool isSmall);
// The cards of group tile `index` (0 to 5); none for another index.
QList<QRectF> groupCards(int index, double size, double padding, bool isSmall);
// The size of the icon inside group tile `index`'s cards: the last card of tile 0 (a fifth of
// its width), the strip of tile 3 and the buttons of tiles 4 and 5.
double groupIconSize(int index, double size, double padding, bool isSmall);

} // namespace MenuSketches

// The same for the screens.
class SketchGeometry : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static double tileSize(double contentWidth) { return MenuSketches::tileSize(contentWidth); }
    Q_INVOKABLE static double contentWidth(double windowWidth) { return MenuSketches::contentWidth(windowWidth); }
    Q_INVOKABLE static QRectF frame(double size) { return MenuSketches::frame(size); }
    Q_INVOKABLE static double cardRadius(double radius, bool isSmall) { return MenuSketches::cardRadius(radius, isSmall); }
    Q_INVOKABLE static double buttonRadius(double radius, bool isSmall) { return MenuSketches::buttonRadius(radius, isSmall); }
    // {columns, aspectRatio, cardCount, layout}; empty for the mixed tile or outside 0 to 7.
    Q_INVOKABLE static QVariantMap productTile(int index);
    Q_INVOKABLE static int productLayoutOf(int index);
    Q_INVOKABLE static int groupLayoutOf(int index);
    Q_INVOKABLE static QVariantList productCards(double size, double padding, int columns, double aspectRatio,
                                                 int cardCount, bool isSmall);
    Q_INVOKABLE static QVariantList dynamicCards(double size, double padding, bool isSmall);
    Q_INVOKABLE static QVariantList groupCards(int index, double size, double padding, bool isSmall);
    Q_INVOKABLE static double groupIconSize(int index, double size, double padding, bool isSmall)
    {
        return MenuSketches::groupIconSize(index, size, padding, isSmall);
    }
};
