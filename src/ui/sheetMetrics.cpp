/*
 * Computes sheet heights as shares of the safe area, and the text scale of the sheet header from
 * the window and the kiosk mode.
 */
#include "sheetMetrics.h"

#include "utils.h"

double SheetMetrics::modalSize(double rowHeight, int rows, double top, double bottom, double cap, double safeAreaHeight)
{
    // Without a usable height the division below has no meaning, so the sheet gets its cap.
    if (safeAreaHeight <= 0)
        return cap;
    // Ten rows of 56 with 60 above and 20 below need 656 with the extra 16; in a height of 800
    // that is 0.82.
    const double f = (rowHeight * rows + top + bottom + 16) / safeAreaHeight;
    return f > cap ? cap : f;
}

ListSheetSize SheetMetrics::listSheetSize(double rowHeight, int rows, double top, double bottom, double cap,
                                          double safeAreaHeight)
{
    const double f = modalSize(rowHeight, rows, top, bottom, cap, safeAreaHeight);
    return {.initial = f, .max = f, .min = minModalSize(f)};
}

double SheetMetrics::appBarScale(bool kiosk, double windowWidth, double windowHeight)
{
    if (!kiosk)
        return 1;
    const bool portrait = windowHeight > windowWidth;
    return portrait && windowWidth > 800 ? 1.4 : 1.1;
}

double SheetMetrics::currentAppBarScale(double windowWidth, double windowHeight)
{
    return appBarScale(isKioskMode(), windowWidth, windowHeight);
}

bool SheetMetrics::isKioskMode()
{
    return Utils::state().appMode() == AppMode::kiosk;
}
