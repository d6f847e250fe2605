/*
 * Turns a quantity line into the JSON of its quantity update and into the text and colour of its
 * count difference, both computed from countDifference(). Free functions beside it build a
 * variant's subtitle and size the choice sheet. Nothing here changes the line.
 */
#include "parentItemModel.h"

#include "inventoryJson.h"
#include "lang.h"
#include "numberText.h"

#include <QJsonArray>
#include <algorithm>

OrderedJson ParentItemModel::toUpdateQtyJson() const
{
    return OrderedJson::object()
        .add(QStringLiteral("oid"), InventoryJson::textOrNull(oid))
        .add(QStringLiteral("qty"), InventoryJson::numberOrNull(qty))
        .add(QStringLiteral("PropertiesToUpdate"), QJsonArray{QStringLiteral("qty")});
}

double ParentItemModel::countDifference() const
{
    // A balance of 5 with 2 counted gives 3, so a positive result means less was counted than the
    // balance holds.
    return balance.value_or(0) - qty.value_or(0);
}

QString ParentItemModel::countDifferenceText() const
{
    const double difference = countDifference();
    // -0.0 (a difference of nothing) reads as 0.0.
    const double shown = difference == 0 ? 0.0 : difference;
    return QLatin1Char('(') + (shown > 0 ? QStringLiteral("+") : QString()) + NumberText::decimal(shown) + QLatin1Char(')');
}

QColor ParentItemModel::countDifferenceColor() const
{
    const double difference = countDifference();
    if (difference > 0)
        return QColor::fromRgba(0xFF1D9577u);
    if (difference < 0)
        return QColor::fromRgba(0xFFED714Eu);
    return QColor();
}

QString getColorSizeSubTitle(std::optional<double> size, const std::optional<QString> &color,
                             std::optional<IMeasureType> measure)
{
    QString out = Lang::get(QStringLiteral("inventory_size")) + QStringLiteral(": ");
    if (size)
        out += NumberText::decimal(*size);
    // No measure and the unit measure differ here: the first still prints the unit symbol, the
    // second prints nothing.
    if (!measure)
        out += measureSymbol(IMeasureType::unit);
    else if (*measure != IMeasureType::unit)
        out += measureSymbol(*measure);
    if (color && !color->isEmpty())
        out += QStringLiteral(", ") + Lang::get(QStringLiteral("inventory_color")) + QStringLiteral(": ") + *color;
    return out;
}

double choiceSheetHeightShare(int itemCount, double safeAreaHeight)
{
    if (safeAreaHeight <= 0)
        return 0.9;
    // With 4 items and a height of 800 this is (288 + 172) / 800 = 0.575; a negative count is
    // taken as 0.
    return std::min(0.9, (72.0 * std::max(0, itemCount) + 76 + 80 + 16) / safeAreaHeight);
}

double choiceSheetMinShare(int itemCount, double safeAreaHeight)
{
    return choiceSheetHeightShare(itemCount, safeAreaHeight) * 2.0 / 3.0;
}
