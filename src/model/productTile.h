#pragma once

#include "enums.h"
#include "smallUtils.h"


struct Product;

// What a product tile's size depends on: the window's width and orientation and whether the
// installation runs full screen.
struct TileContext
{
    double screenWidth = 0;
    bool portrait = false;
    bool fullScreen = false;

    static TileContext of(const ScreenMetrics &screen, bool fullScreen);
    // The current window (ScreenMetrics::current()) and the installation's full-screen flag.
    static TileContext current();
};

// Cells of the menu's staggered grid that a product tile spans. The grid is 120 cells wide
// (the ordering screen chooses how many cells make a column).
namespace ProductTile {
// Whether the window is full screen (the application state's flag, which follows the window).
bool isFullScreen();

// Columns: 120 for the one-per-row layouts, 60, 40 or 30 for two, three or four per row; a
// staggered tile gets 120 / n, n the screen width / 180 (full screen) or / 200, truncated.
int crossAxisCellCount(MenuModel model, const TileContext &context);
// Rows; a staggered tile gets its column span × 1.3 in portrait, × 1.4 in landscape when
// some product of the category has a subtitle (`anySubtitle`), × 1.2 otherwise, truncated.
int mainAxisCellCount(MenuModel model, const TileContext &context, bool anySubtitle);

int crossAxisCellCount(const Product &product, const TileContext &context = TileContext::current());
int mainAxisCellCount(const Product &product, bool anySubtitle, const TileContext &context = TileContext::current());
} // namespace ProductTile
