#pragma once

// The size rules of the menu's footer and of its product area, in logical pixels. "portrait"
// is a window at least as high as wide; the screen width is the window's width; the safe width
// is the width less the side insets.
namespace MenuFooter {
// The scale of the footer's texts and buttons: 1 outside kiosk mode; on a kiosk 2.5 in portrait
// on a screen wider than 1200, else 1.5.
double scale(bool kioskMode, bool portrait, double screenWidth);
// The height of the strip of cart products: 56 outside kiosk mode; on a kiosk 100 in portrait
// on a screen wider than 1200, else 72.
double productsHeight(bool kioskMode, bool portrait, double screenWidth);
// The payment row: 24 x scale + 40, and 80 more in landscape.
double payHeight(double scale, bool portrait);
// Wide windows (a safe width of 1000 or more) put the strip beside the payment row.
bool isRow(double safeWidth);
// How far the product area's bottom edge is raised while the footer shows: the payment row in
// a wide window; else the strip above it for a signed-in member and the payment row alone
// (the sign-in button) for a guest.
double height(bool isRow, bool loggedIn, double payHeight, double productsHeight);
// The size factor of each strip tile: on a kiosk 1.5 in landscape, else 2 on a screen wider than
// 1200, else 1.5; 1.2 outside kiosk mode.
double tileFactor(bool kioskMode, bool portrait, double screenWidth);
// Each strip tile is 80 x scale wide.
double tileWidth(double scale);
} // namespace MenuFooter
