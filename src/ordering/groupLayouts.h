#pragma once

#include "enums.h"
#include "smallUtils.h"

#include <QColor>
#include <QString>

// The rules of the menu's group selector, without a window: what the header shows for each
// group layout and how high it is, the staggered group grid, and the sizes, margins and colours
// of the group and category components.
namespace GroupLayouts {

// The accent of selection and cart marks when the style gives none.
inline const QColor defaultAccent = QColor(0xF4, 0x84, 0x1A);
inline const QColor nameColor = QColor(0x00, 0x39, 0x4D);

// What the menu's header shows.
enum class Header { none, staggered, horizontalList, stackTitle };
Header headerFor(MenuGroupModel model, int groupCount);

// The staggered group grid (layouts `gridText` and `grid`): the first 10 groups in rows of
// `columns` tiles, g around and between them. The height is worked out for at most 8 groups.
struct Staggered
{
    int columns = 1;
    int rows = 0;
    int shown = 0;
    double tileWidth = 0;
    double tileHeight = 0;
    double height = 0;
};
Staggered staggered(MenuGroupModel model, int groupCount, double safeWidth, double g);

// The height the header keeps for the group selector.
double menuHeight(MenuGroupModel model, int groupCount, double safeWidth, double g);

// The groups the staggered grid holds: the first 10.
int shownTiles(int groupCount);
// The grid tile's icon: 45 in a portrait window wider than 800 (safe width), else 28.
double gridIconSize(bool portrait, double safeWidth);
// A group has no icon when its address is empty or only the service's icon folder.
bool iconIsEmpty(const QString &svgUrl, const QString &serviceBase);
// The grid tile's count badge: its top and right edges this far in from the tile's.
double badgeInset(double radius);
// A hex colour of the style, or the given fallback when the style gives none.
QColor colorOr(const QString &hex, const QColor &fallback);
// The horizontal lists' chips: 8 before the first, g before the others; 8 after the last.
double listLeftMargin(int index, double g);
double listRightMargin(int index, int count);
// Categories: g after the last one only.
double categoryRightMargin(int index, int count, double g);
// The stack column's entries: the first rounds its top-right corner, the last its bottom-right.
CornerRadii stackCorners(int index, int count);
// The floating group button and the stack column keep this far from the bottom edge: 92 above
// the footer when it shows, else 24.
double bottomOffset(bool footerShown);
// The grid tile's name size: 15 in kiosk mode, 12 otherwise.
double gridNameSize(bool kiosk);

} // namespace GroupLayouts
