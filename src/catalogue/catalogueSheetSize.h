#pragma once

#include <QObject>
#include <qqmlintegration.h>

// The size of one of the catalogue's list sheets, as shares of the height its rule divides by.
struct CatalogueSheetSize
{
    double rowHeight = 64;
    // Where the list starts below the sheet's top (the header allowance) and ends above its foot
    // (the button allowance).
    double top = 0;
    double bottom = 0;
    // The size the sheet opens at, the smallest it can be dragged down to and the largest.
    double share = 0;
    double min = 0;
    double max = 0;
};

// The one height rule of the catalogue's list sheets, with each sheet's constants: (64 x rows +
// header + button + 16) divided by the window's or the safe area's height, then bounded.
class CatalogueSheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    enum Sheet { ProductGroups, ProductCategories, ProductBranches, IngredGroups, IngredIcons, ProductPicker, BranchPicker };
    Q_ENUM(Sheet)

    static CatalogueSheetSize size(Sheet sheet, int rows, double windowHeight, double safeAreaHeight);

    // The same for QML, over the window's metrics as the application state holds them.
    Q_INVOKABLE static double share(int sheet, int rows);
    Q_INVOKABLE static double minShare(int sheet, int rows);
    Q_INVOKABLE static double top(int sheet, int rows);
    Q_INVOKABLE static double bottom(int sheet, int rows);
};
