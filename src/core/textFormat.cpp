/*
 * Builds the plain text of durations, date-times and amounts, and reads whole numbers and truth
 * values back. An amount passes through several steps: money splits its magnitude into a whole
 * part and hundredths, wholeDigits prints the whole part, groupThousands sets the commas, and the
 * sign goes on last.
 */
#include "textFormat.h"

#include "smallUtils.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace {
// The exact decimal digits of a whole, non-negative double.
QString wholeDigits(double whole)
{
    // The largest double has 309 digits, so 400 characters are enough. to_chars writes no
    // terminating zero, hence the explicit length.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}
} // namespace

namespace TextFormat {
QString durationHHmm(Duration duration)
{
    using namespace std::chrono;
    const qint64 hours = duration_cast<std::chrono::hours>(duration).count();
    // 26 h 5 min is 1565 minutes in all; less 26 x 60 that leaves 5, shown as "26:05".
    const qint64 minutes = duration_cast<std::chrono::minutes>(duration).count() - hours * 60;
    return QString::number(hours).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
        + QString::number(minutes).rightJustified(2, QLatin1Char('0'));
}

qint64 toInt(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return Utils::readInteger(plain).value_or(0);
}

bool parseBool(const QString &text)
{
    return text.toLower() == QLatin1String("true");
}

QString dateTimeHHmm(const QDateTime &value)
{
    return value.toString(QStringLiteral("HH:mm"));
}

QString dateTimeyyyyMMddHHmmss(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
}

QString groupThousands(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // With seven digits the comma comes before positions 1 and 4, where 6 and 3 digits remain:
        // "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

QString money(double value)
{
    // A value that is no amount (the readers never let one through) shows as a dash rather than
    // "NaN" or "∞".
    if (!std::isfinite(value))
        return notAnAmount;
    const double magnitude = std::fabs(value);
    double whole = std::floor(magnitude);
    // The fraction as it is stored, times 100, rounded half away from zero.
    double cents = std::round((magnitude - whole) * 100);
    // Rounding can fill up the fraction: 9.999 has 99.9 hundredths, which round to 100 and carry
    // into the whole part.
    if (cents >= 100) {
        whole += 1;
        cents -= 100;
    }
    // Leaves before the sign is added, so -0.001 gives "0".
    if (whole == 0 && cents == 0)
        return QStringLiteral("0");
    QString text = groupThousands(wholeDigits(whole));
    const int c = static_cast<int>(cents);
    if (c > 0) {
        text += QLatin1Char('.');
        // A trailing zero is dropped, a leading one kept: 50 hundredths give ".5", 5 give ".05".
        if (c % 10 == 0)
            text += QString::number(c / 10);
        else
            text += QString::number(c).rightJustified(2, QLatin1Char('0'));
    }
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString moneyWithCurrency(double value)
{
    return money(value) + QStringLiteral("₮");
}
} // namespace TextFormat
