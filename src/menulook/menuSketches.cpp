/*
 * Works out the miniatures of the menu layouts from a tile's size, the padding and a small or
 * enlarged flag. Two tables tie tile indexes to layouts; frame gives the drawn screen, gap the
 * spacing, and the card functions lay rectangles out from the frame's top left corner. No state is
 * kept between calls. The SketchGeometry methods at the end hand the results to QML as maps, lists
 * and plain numbers, with -1 for no layout.
 */
#include "menuSketches.h"

#include <QVariantMap>
#include <algorithm>
#include <array>

namespace MenuSketches {

namespace {
// The position in the table is the tile's index, and the mixed layout follows as tile 8. The card
// counts fill whole rows: 42 cards in 3 columns make 14 rows, 52 in 4 make 13.
constexpr std::array<ProductTile, 8> productTiles{{
    {MenuModel::r2W1H1, 2, 1, 20},
    {MenuModel::list, 1, 6, 20},
    {MenuModel::r1W2H1, 1, 2, 10},
    {MenuModel::r1W1H1, 1, 1, 10},
    {MenuModel::r1W7H2, 1, 4, 20},
    {MenuModel::r3W1H1, 3, 1, 42},
    {MenuModel::r2W2H3f, 2, 0.65, 20},
    {MenuModel::r4W1H1, 4, 1, 52},
}};

// The order must match the case numbers in groupCards and groupIconSize: tile 3 is listIcon here
// and the strip of buttons there, tile 5 is fab and the single button near the lower right.
constexpr std::array<MenuGroupModel, groupTileCount> groupTiles{
    MenuGroupModel::gridText, MenuGroupModel::list, MenuGroupModel::grid,
    MenuGroupModel::listIcon, MenuGroupModel::stack, MenuGroupModel::fab};

QVariantList variants(const QList<QRectF> &rects)
{
    QVariantList out;
    out.reserve(rects.size());
    for (const QRectF &r : rects)
        out << QVariant(r);
    return out;
}
} // namespace

std::optional<ProductTile> productTile(int index)
{
    if (index < 0 || index >= int(productTiles.size()))
        return std::nullopt;
    return productTiles[size_t(index)];
}

std::optional<MenuModel> productTileLayout(int index)
{
    // The mixed layout has no entry in productTiles, so it is answered before the lookup, which
    // gives nothing for 8.
    if (index == dynamicTile)
        return MenuModel::dynamic;
    if (const auto tile = productTile(index))
        return tile->layout;
    return std::nullopt;
}

int productTileOf(MenuModel layout)
{
    for (int i = 0; i < productTileCount; ++i)
        if (productTileLayout(i) == layout)
            return i;
    return -1;
}

std::optional<MenuGroupModel> groupTileLayout(int index)
{
    if (index < 0 || index >= groupTileCount)
        return std::nullopt;
    return groupTiles[size_t(index)];
}

int groupTileOf(MenuGroupModel layout)
{
    for (int i = 0; i < groupTileCount; ++i)
        if (groupTiles[size_t(i)] == layout)
            return i;
    return -1;
}

double tileSize(double contentWidth)
{
    // The 48 is three strips of 16: left, middle and right. A width of 360 gives tiles of 156, and
    // one below 48 gives 0 instead of a negative size.
    return std::max(0.0, (contentWidth - 48) / 2);
}

double contentWidth(double windowWidth)
{
    return std::min(windowWidth, 600.0);
}

QRectF frame(double size)
{
    return QRectF(size * 0.3, size * 0.1, size * 0.4, size * 0.8);
}

double gap(double padding, bool isSmall, bool zeroGapSpecial)
{
    // Padding 6 gives a gap of 2 small and 5 enlarged; the 0.7 keeps product cards from touching
    // at padding 0.
    if (zeroGapSpecial && padding == 0)
        return 0.7;
    return isSmall ? padding / 3 : padding / 1.2;
}

double cardRadius(double radius, bool isSmall)
{
    return isSmall ? radius / 3 : radius / 1.2;
}

double buttonRadius(double radius, bool isSmall)
{
    return isSmall ? radius / 3 : radius;
}

QList<QRectF> productCards(double size, double padding, int columns, double aspectRatio, int cardCount, bool isSmall)
{
    QList<QRectF> cards;
    // Zero columns or a zero ratio would divide by zero below; such input gives no cards.
    if (columns < 1 || aspectRatio <= 0 || cardCount < 1)
        return cards;
    const double f = frame(size).width();
    const double g = gap(padding, isSmall, true);
    // The columns share what is left after the gaps at both sides and between cards. Size 100,
    // small, padding 6, 2 columns: frame 40, gap 2, width (40 - 4 - 2) / 2 = 17, cards at x 2 and
    // 21.
    const double w = (f - 2 * g - (columns - 1) * g) / columns;
    const double h = w / aspectRatio;
    cards.reserve(cardCount);
    for (int i = 0; i < cardCount; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        cards << QRectF(g + column * (w + g), g + row * (h + g), w, h);
    }
    return cards;
}

QList<QRectF> dynamicCards(double size, double padding, bool isSmall)
{
    const double g = gap(padding, isSmall, false);
    const double fullWidth = frame(size).width() - 2 * g;
    QList<QRectF> cards;
    double y = g;
    // One row of n cards each `width` wide and `height` high, g apart; the next row g below.
    auto row = [&](int n, double width, double height) {
        for (int i = 0; i < n; ++i)
            cards << QRectF(g + i * (width + g), y, width, height);
        y += height + g;
    };
    // The calls must stay in drawing order, as each row moves y on for the next. At size 100,
    // small, padding 6, the full width is 36, so the first row lies at y 2, the four small cards
    // at 40 and the third row at 49.5.
    row(1, fullWidth, fullWidth);
    const double quarter = (fullWidth - 3 * g) / 4;
    row(4, quarter, quarter);
    row(1, fullWidth, fullWidth / 2);
    const double half = (fullWidth - g) / 2;
    row(2, half, half);
    row(1, fullWidth, fullWidth / 5);
    const double third = (fullWidth - 2 * g) / 3;
    row(3, third, third);
    row(2, half, (fullWidth - g) / 1.3);
    return cards;
}

QList<QRectF> groupCards(int index, double size, double padding, bool isSmall)
{
    const QRectF fr = frame(size);
    const double f = fr.width();
    const double g = gap(padding, isSmall, false);
    const double button = isSmall ? 12 : 40;
    QList<QRectF> cards;
    switch (index) {
    case 0: {
        const double w = (f - 3 * g) / 2;
        const double h = w / 3;
        for (int i = 0; i < 6; ++i)
            cards << QRectF(g + (i % 2) * (w + g), g + (i / 2) * (h + g), w, h);
        break;
    }
    case 1: {
        const double height = isSmall ? 20 : 40;
        // These widths add up to more than one and a half frames, so the strip runs past the right
        // edge.
        const double widths[] = {f / 6, f / 3, f / 4, f / 7, f / 5, f / 2};
        double x = g;
        for (double w : widths) {
            cards << QRectF(x, g, w, height);
            x += w + g;
        }
        break;
    }
    case 2: {
        const double w = (f - 5 * g) / 4;
        for (int i = 0; i < 8; ++i)
            cards << QRectF(g + (i % 4) * (w + g), g + (i / 4) * (w + g), w, w);
        break;
    }
    case 3:
        for (int i = 0; i < 6; ++i)
            cards << QRectF(g + i * (button + g), g, button, button);
        break;
    case 4: cards << QRectF(0, fr.height() / 6, button, button); break;
    // Held a tenth of the width from the right and a sixth of the height from the bottom: at size
    // 100, small, x is 40 - 4 - 12 = 24.
    case 5: cards << QRectF(f - f / 10 - button, fr.height() - fr.height() / 6 - button, button, button); break;
    default: break;
    }
    return cards;
}

double groupIconSize(int index, double size, double padding, bool isSmall)
{
    switch (index) {
    case 0: {
        const QList<QRectF> cards = groupCards(0, size, padding, isSmall);
        return cards.isEmpty() ? 0 : cards.last().width() / 5;
    }
    case 3:
    case 4:
    case 5: return isSmall ? 6 : 16;
    default: return 0;
    }
}

} // namespace MenuSketches

QVariantMap SketchGeometry::productTile(int index)
{
    const auto tile = MenuSketches::productTile(index);
    if (!tile)
        return {};
    return {{QStringLiteral("columns"), tile->columns},
            {QStringLiteral("aspectRatio"), tile->aspectRatio},
            {QStringLiteral("cardCount"), tile->cardCount},
            {QStringLiteral("layout"), int(tile->layout)}};
}

int SketchGeometry::productLayoutOf(int index)
{
    const auto layout = MenuSketches::productTileLayout(index);
    return layout ? int(*layout) : -1;
}

int SketchGeometry::groupLayoutOf(int index)
{
    const auto layout = MenuSketches::groupTileLayout(index);
    return layout ? int(*layout) : -1;
}

QVariantList SketchGeometry::productCards(double size, double padding, int columns, double aspectRatio, int cardCount,
                                          bool isSmall)
{
    return MenuSketches::variants(MenuSketches::productCards(size, padding, columns, aspectRatio, cardCount, isSmall));
}

QVariantList SketchGeometry::dynamicCards(double size, double padding, bool isSmall)
{
    return MenuSketches::variants(MenuSketches::dynamicCards(size, padding, isSmall));
}

QVariantList SketchGeometry::groupCards(int index, double size, double padding, bool isSmall)
{
    return MenuSketches::variants(MenuSketches::groupCards(index, size, padding, isSmall));
}
