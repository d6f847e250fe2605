#include "numberText.h"

#include <QLocale>
#include <cmath>

namespace NumberText {

QString decimal(double value)
{
    // Handled first, since the ".0" step below would otherwise be added to these non-numbers.
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    // Whole values come without a point: 8 is "8" here and leaves as "8.0".
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace NumberText
