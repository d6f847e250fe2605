/*
 * Derives columns and card width from the window: 1000 gives 3 columns of (1000 - 32) / 3, about
 * 322.7.
 */
#include "chefOrderCss.h"

#include <algorithm>
#include <cmath>

int ChefOrderCss::crossAxisCount(double width)
{
    if (!std::isfinite(width) || width < 300)
        return 1;
    return std::max(1, int(width / 300));
}

double ChefOrderCss::width(double windowWidth)
{
    const int columns = crossAxisCount(windowWidth);
    return std::max(0.0, (windowWidth - whiteSpace(windowWidth)) / columns);
}
