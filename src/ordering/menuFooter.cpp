/*
 * Computes the footer's sizes without any state; the caller passes the results of scale(),
 * payHeight(), productsHeight() and isRow() on to the functions that build on them.
 */
#include "menuFooter.h"

namespace MenuFooter {
namespace {
constexpr double wideScreen = 1200;
}

double scale(bool kioskMode, bool portrait, double screenWidth)
{
    if (!kioskMode)
        return 1;
    // The comparison is strict: a portrait kiosk exactly 1200 wide still gets 1.5.
    return portrait && screenWidth > wideScreen ? 2.5 : 1.5;
}

double productsHeight(bool kioskMode, bool portrait, double screenWidth)
{
    if (!kioskMode)
        return 56;
    return portrait && screenWidth > wideScreen ? 100 : 72;
}

double payHeight(double scale, bool portrait)
{
    // At scale 1.5 this gives 76 in portrait and 156 in landscape.
    return 24 * scale + 24 + 16 + (portrait ? 0 : 80);
}

bool isRow(double safeWidth)
{
    return safeWidth / 2 >= 500;
}

double height(bool isRow, bool loggedIn, double payHeight, double productsHeight)
{
    if (isRow || !loggedIn)
        return payHeight;
    return payHeight + productsHeight;
}

double tileFactor(bool kioskMode, bool portrait, double screenWidth)
{
    if (!kioskMode)
        return 1.2;
    if (!portrait)
        return 1.5;
    return screenWidth > wideScreen ? 2 : 1.5;
}

double tileWidth(double scale)
{
    return 80 * scale;
}
} // namespace MenuFooter
