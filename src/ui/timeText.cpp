#include "timeText.h"

#include "extensions.h"

namespace {
bool fits(QChar c, QChar place)
{
    if (!c.isDigit() || c.unicode() > '9')
        return false;
    switch (place.unicode()) {
    case 'h':
        return c <= QLatin1Char('2');
    case 'm':
        return c <= QLatin1Char('5');
    default:
        return true;
    }
}
} // namespace

QString TimeText::mask(const QString &text)
{
    static const QString places = QStringLiteral("ht:ms");
    QString out;
    for (const QChar c : text) {
        if (out.size() >= maxLength)
            break;
        const QChar place = places.at(out.size());
        if (place == QLatin1Char(':')) {
            // The colon comes with the first minute digit, or when it is typed.
            if (c == QLatin1Char(':')) {
                out += c;
            } else if (fits(c, QLatin1Char('m'))) {
                out += QLatin1Char(':');
                out += c;
            }
            continue;
        }
        if (fits(c, place))
            out += c;
    }
    return out;
}

QString TimeText::complete(const QString &text)
{
    switch (text.size()) {
    case 0:
        return QStringLiteral("00:00");
    case 1:
        return QLatin1Char('0') + text + QStringLiteral(":00");
    case 2:
        return text + QStringLiteral(":00");
    case 3:
        return text + QStringLiteral("00");
    case 4:
        return text.left(3) + QLatin1Char('0') + text.right(1);
    default:
        return text;
    }
}

bool TimeText::isComplete(const QString &text)
{
    if (text.isEmpty())
        return false;
    const auto duration = ExtendedString::toDurationHHmm(text);
    return duration && *duration >= Duration::zero() && *duration < std::chrono::hours(24)
           && ExtendedDuration::toHHmm(*duration) == text;
}

bool TimeText::isReadable(const QString &text)
{
    return ExtendedString::toDurationHHmm(text).has_value();
}

QString TimeText::toHHmm(Duration duration)
{
    return ExtendedDuration::toHHmm(duration);
}

QValidator::State TimeMaskValidator::validate(QString &input, int &pos) const
{
    const int before = int(input.size());
    input = TimeText::mask(input);
    pos = std::clamp(pos + int(input.size()) - before, 0, int(input.size()));
    return Acceptable;
}
