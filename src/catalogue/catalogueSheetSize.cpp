/*
 * Turns a sheet's kind and row count into the shares of the screen it opens at and can be dragged
 * between. size() picks allowances and bounds by sheet, then divides the wanted height by the
 * window's or the safe area's. The QML calls reach it through current(), which supplies the
 * metrics.
 */
#include "catalogueSheetSize.h"

#include "screenMetrics.h"

#include <algorithm>

CatalogueSheetSize CatalogueSheets::size(Sheet sheet, int rows, double windowHeight, double safeAreaHeight)
{
    CatalogueSheetSize out;
    double upper = 0.95;
    double lower = 0;
    bool byWindow = false;
    // The groups and categories sheets count at least one row and shrink by their own rule.
    bool ordered = false;
    int counted = std::max(rows, 0);
    switch (sheet) {
    case ProductGroups:
        out.top = 100;
        out.bottom = 88;
        byWindow = ordered = true;
        break;
    case ProductCategories:
        out.top = rows > 0 ? 100 : 120;
        out.bottom = 88;
        byWindow = ordered = true;
        break;
    case ProductBranches:
        out.top = 76;
        out.bottom = rows > 0 ? 0 : 88;
        break;
    case IngredGroups:
    case IngredIcons:
        out.top = 76;
        upper = 0.9;
        break;
    case ProductPicker:
        out.top = 124;
        out.bottom = 88;
        break;
    case BranchPicker:
        out.top = 100;
        out.bottom = 88;
        break;
    }
    if (ordered) {
        counted = std::max(counted, 1);
        lower = 0.3;
    }
    const double height = byWindow ? windowHeight : safeAreaHeight;
    // Three groups in a window 800 high: (64 x 3 + 100 + 88 + 16) / 800 = 0.495. A height of 0 or
    // less cannot divide, so it gives the upper bound.
    double share = height > 0 ? (out.rowHeight * counted + out.top + out.bottom + 16) / height : upper;
    share = std::max(std::min(share, upper), lower);
    out.share = share;
    // A share of 0.495 gives about 0.327. At 0.4 or less the result is 0.3, also the lowest share
    // here, so the minimum stays within the opening size.
    if (ordered)
        out.min = share > 0.4 ? share * 0.66 : 0.3;
    else
        out.min = share / 3 * 2;
    // The categories sheet can be dragged above its opening size; the others open at their
    // largest.
    out.max = sheet == ProductCategories ? 0.95 : share;
    return out;
}

namespace {
CatalogueSheetSize current(int sheet, int rows)
{
    const ScreenMetrics &m = ScreenMetrics::current();
    return CatalogueSheets::size(CatalogueSheets::Sheet(sheet), rows, m.height, m.safeHeight());
}
} // namespace

double CatalogueSheets::share(int sheet, int rows) { return current(sheet, rows).share; }
double CatalogueSheets::minShare(int sheet, int rows) { return current(sheet, rows).min; }
double CatalogueSheets::top(int sheet, int rows) { return current(sheet, rows).top; }
double CatalogueSheets::bottom(int sheet, int rows) { return current(sheet, rows).bottom; }
