/*
 * Converts between typed text and decimals for the staff sheets, refusing doubtful input instead
 * of reading part of it.
 */
#include "staffNumbers.h"

#include "numberText.h"
#include "smallUtils.h"

#include <cmath>

namespace StaffNumbers {

std::optional<double> readDecimal(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    const qsizetype commas = t.count(QLatin1Char(','));
    const qsizetype points = t.count(QLatin1Char('.'));
    // Counted before the comma is replaced. A single comma is never a thousands separator here, so
    // "1,500" reads 1.5.
    if (commas + points > 1)
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Digits with at most one point; no sign, no exponent.
    for (const QChar c : t) {
        if (c != QLatin1Char('.') && (c.unicode() < '0' || c.unicode() > '9'))
            return std::nullopt;
    }
    // A lone point passes the character check above but holds no digit.
    if (t == QStringLiteral("."))
        return std::nullopt;
    const auto value = Utils::readReal(t);
    if (!value || !std::isfinite(*value) || *value < 0)
        return std::nullopt;
    return *value;
}

QString plainDecimal(double value)
{
    return NumberText::decimal(value);
}

QString oneDecimal(double value)
{
    // Infinity and NaN would otherwise print as words.
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    return QString::number(value, 'f', 1);
}

} // namespace StaffNumbers
