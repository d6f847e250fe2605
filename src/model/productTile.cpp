/*
 * Works out how many grid cells a product tile spans in width and height. Fixed layouts take their
 * spans from two switch tables, while the staggered layout computes them from the TileContext. The
 * Product overloads pass on only the product's model, and without a given context they take a
 * fresh one for that call.
 */
#include "productTile.h"

#include "product.h"
#include "utils.h"

#include <algorithm>

TileContext TileContext::of(const ScreenMetrics &screen, bool fullScreen)
{
    return {Utils::getScreenWidth(screen), Utils::isPortrait(screen), fullScreen};
}

TileContext TileContext::current()
{
    return of(ScreenMetrics::current(), ProductTile::isFullScreen());
}

namespace ProductTile {

bool isFullScreen()
{
    return Utils::state().isFullScreen();
}

namespace {
int staggeredColumns(const TileContext &context)
{
    // A 1280 wide window gives 6 tiles per row and a span of 20. In full screen it gives 7 tiles
    // and 120 / 7 = 17, which fills 119 of the 120 cells.
    const int perRow = static_cast<int>(context.screenWidth / (context.fullScreen ? 180.0 : 200.0));
    // A window narrower than one tile (never the case above the minimum window size) still
    // gets one tile per row instead of a division by zero.
    return 120 / std::max(perRow, 1);
}
} // namespace

int crossAxisCellCount(MenuModel model, const TileContext &context)
{
    switch (model) {
    case MenuModel::r1W1H1:
    case MenuModel::r1W2H1:
    case MenuModel::r1W3H1:
    case MenuModel::r1W7H2:
    case MenuModel::simple:
    case MenuModel::dynamic:
    case MenuModel::list:
        return 120;
    case MenuModel::r2W1H1:
    case MenuModel::r2W2H3f:
    case MenuModel::r2W2H3h:
        return 60;
    case MenuModel::r3W1H1:
    case MenuModel::r3W2H3:
        return 40;
    case MenuModel::r4W1H1:
        return 30;
    case MenuModel::staggered:
        return staggeredColumns(context);
    }
    // Reached only by a value that is none of the enumerators; it gets a full row.
    return 120;
}

int mainAxisCellCount(MenuModel model, const TileContext &context, bool anySubtitle)
{
    // Together with the column span this sets the tile's shape: r2W2H3f is 60 by 90 cells, a ratio
    // of 2 to 3.
    switch (model) {
    case MenuModel::r1W1H1: return 120;
    case MenuModel::r1W2H1: return 60;
    case MenuModel::r1W3H1: return 20;
    case MenuModel::r1W7H2: return 36;
    case MenuModel::r2W1H1: return 60;
    case MenuModel::r2W2H3f: return 90;
    case MenuModel::r2W2H3h: return 90;
    case MenuModel::r3W1H1: return 40;
    case MenuModel::r3W2H3: return 60;
    case MenuModel::r4W1H1: return 30;
    case MenuModel::simple: return 120;
    case MenuModel::dynamic: return 120;
    case MenuModel::list: return 28;
    case MenuModel::staggered: {
        // Portrait ignores anySubtitle. A span of 17 gives 22 rows in portrait, and in landscape
        // 23 with a subtitle or 20 without.
        const double factor = context.portrait ? 1.3 : (anySubtitle ? 1.4 : 1.2);
        return static_cast<int>(staggeredColumns(context) * factor);
    }
    }
    return 120;
}

int crossAxisCellCount(const Product &product, const TileContext &context)
{
    return crossAxisCellCount(product.model, context);
}

int mainAxisCellCount(const Product &product, bool anySubtitle, const TileContext &context)
{
    return mainAxisCellCount(product.model, context, anySubtitle);
}

} // namespace ProductTile
