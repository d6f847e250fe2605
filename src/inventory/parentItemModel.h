#pragma once

#include "inventoryEnums.h"
#include "orderedJson.h"

#include <QColor>
#include <QString>
#include <optional>

// A quantity-bearing line of the inventory: a line of a balance or stock count, of a stock
// document, or an ingredient of a technology card. Its fields are named after the lines' JSON;
// each kind of line reads and writes its own JSON.
struct ParentItemModel
{
    std::optional<QString> oid;        // the line's id; none before it is saved
    std::optional<QString> materialId; // the material (or variant)
    std::optional<QString> name;       // the material's name as shown
    std::optional<IMeasureType> measure;
    std::optional<double> size;        // a variant's size
    std::optional<double> qty;         // the quantity (the counted quantity of a count)
    std::optional<double> price;       // the unit price (stock documents)
    std::optional<double> balance;     // the balance the service holds (counts)
    std::optional<QString> color;      // a variant's colour

    // The partial update of the quantity: {"oid", "qty", "PropertiesToUpdate": ["qty"]}.
    OrderedJson toUpdateQtyJson() const;

    // A count line's difference: balance less counted quantity, each missing one as 0.
    double countDifference() const;
    // "(+3.0)", "(-2.0)", "(0.0)": the title's suffix on a count line.
    QString countDifferenceText() const;
    // Green (0xFF1D9577) above 0, orange (0xFFED714E) below 0, and an invalid colour (the plain
    // text colour) at 0.
    QColor countDifferenceColor() const;
};

// The subtitle of a material variant: "Хэмжээ: " (translated), the size as a number text
// ("2.5"), the unit's symbol with no blank before it (none for unit, "ш" for no measure), then,
// with a colour that is not empty, ", Өнгө: " (translated) and the colour.
QString getColorSizeSubTitle(std::optional<double> size, const std::optional<QString> &color,
                             std::optional<IMeasureType> measure);

// The inventory choice sheet's opening height as a share of the safe-area height: (72 × items
// + 76 + 80 + 16) ÷ that height, at most 0.9. The sheet drags down to two thirds of it.
double choiceSheetHeightShare(int itemCount, double safeAreaHeight);
double choiceSheetMinShare(int itemCount, double safeAreaHeight);
