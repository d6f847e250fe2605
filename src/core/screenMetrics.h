#pragma once

// The size of the program's window and its safe area, in logical pixels. The root window
// writes the current values into the application state (AppState::setScreenMetrics) whenever
// it resizes; everything else only reads them.
struct ScreenMetrics
{
    double width = 1280;
    double height = 800;
    double insetLeft = 0;
    double insetTop = 0;
    double insetRight = 0;
    double insetBottom = 0;

    double safeWidth() const { return width - insetLeft - insetRight; }
    double safeHeight() const { return height - insetTop - insetBottom; }
    // Portrait when the window is not wider than it is high.
    bool isPortrait() const { return width <= height; }

    bool operator==(const ScreenMetrics &) const = default;

    // The current window's metrics, as the application state holds them.
    static const ScreenMetrics &current();
};
