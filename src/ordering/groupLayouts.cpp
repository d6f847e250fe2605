/*
 * Answers layout questions from its arguments alone, with no stored state. headerFor picks the
 * kind of header, and menuHeight turns that kind into a height, calling staggered for the grid and
 * using fixed heights for the rest. The remaining small functions work out icon, margin, colour
 * and corner details.
 */
#include "groupLayouts.h"

#include "menuStyles.h"

#include <algorithm>
#include <cmath>

namespace GroupLayouts {

Header headerFor(MenuGroupModel model, int groupCount)
{
    if (groupCount <= 0)
        return Header::none;
    switch (model) {
    case MenuGroupModel::gridText:
    case MenuGroupModel::grid:
        return Header::staggered;
    case MenuGroupModel::listText:
    case MenuGroupModel::list:
    case MenuGroupModel::listIcon:
        return Header::horizontalList;
    case MenuGroupModel::stack:
        return Header::stackTitle;
    case MenuGroupModel::fab:
        return Header::none;
    }
    return Header::none;
}

Staggered staggered(MenuGroupModel model, int groupCount, double safeWidth, double g)
{
    Staggered out;
    // At least one column, because the count is a divisor below.
    out.columns = std::max(1, MenuStyles::groupCrossAxisCount(model, safeWidth));
    out.shown = shownTiles(groupCount);
    const int n = std::clamp(groupCount, 0, 8);
    // Integer division rounded up: 7 groups in 3 columns give (7 + 2) / 3 = 3 rows.
    out.rows = (n + out.columns - 1) / out.columns;
    // What remains after the two outer gaps and those between columns: 400 wide with g 10 and 3
    // columns gives (400 - 20 - 20) / 3 = 120.
    out.tileWidth = (safeWidth - 2 * g - (out.columns - 1) * g) / out.columns;
    const double stride = out.tileWidth + g;
    // With a tile width of 120 and g 10 the stride is 130, so a gridText tile is 39 - 10 = 29 high
    // and a grid tile is square at 120.
    out.tileHeight = model == MenuGroupModel::gridText ? stride * 0.3 - g : stride - g;
    out.height = out.tileHeight * out.rows + g * (out.rows - 1) + 2 * g;
    return out;
}

double menuHeight(MenuGroupModel model, int groupCount, double safeWidth, double g)
{
    switch (headerFor(model, groupCount)) {
    case Header::none: return 0;
    case Header::staggered: return staggered(model, groupCount, safeWidth, g).height;
    case Header::horizontalList: return 64;
    case Header::stackTitle: return 56;
    }
    return 0;
}

int shownTiles(int groupCount)
{
    return std::clamp(groupCount, 0, 10);
}

double gridIconSize(bool portrait, double safeWidth)
{
    return portrait && safeWidth > 800 ? 45 : 28;
}

bool iconIsEmpty(const QString &svgUrl, const QString &serviceBase)
{
    return svgUrl.isEmpty() || svgUrl == serviceBase + QStringLiteral("images/icons/svg/");
}

double badgeInset(double radius)
{
    return 8 + radius / 10;
}

QColor colorOr(const QString &hex, const QColor &fallback)
{
    return HexColor::fromHex(hex).value_or(fallback);
}

double listLeftMargin(int index, double g)
{
    return index == 0 ? 8 : g;
}

double listRightMargin(int index, int count)
{
    return index == count - 1 ? 8 : 0;
}

double categoryRightMargin(int index, int count, double g)
{
    return index == count - 1 ? g : 0;
}

CornerRadii stackCorners(int index, int count)
{
    // A lone entry is both first and last, so it gets both radii.
    CornerRadii corners;
    if (index == 0)
        corners.topRight = 20;
    if (index == count - 1)
        corners.bottomRight = 20;
    return corners;
}

double bottomOffset(bool footerShown)
{
    return footerShown ? 92 : 24;
}

double gridNameSize(bool kiosk)
{
    return kiosk ? 15 : 12;
}

} // namespace GroupLayouts
