/*
 * Turns what is typed into a time field into "HH:mm" text and judges the result. TimeMaskValidator
 * runs mask over the whole text of an edit, so partial times pass while one refused character
 * rejects the edit. complete pads by length alone and checks no characters, so it counts on text
 * the mask let through.
 */
#include "timeText.h"

#include "extensions.h"

namespace {
// Only ASCII digits pass; QChar::isDigit would also take those of other scripts.
bool digit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}
} // namespace

std::optional<QString> TimeText::mask(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // The place is counted in the output, not the input, since one character may write two:
        // "930" grows as "09", "09:3", "09:30".
        switch (out.size()) {
        case 0:
            if (!digit(c))
                return std::nullopt;
            if (c.unicode() > '2')
                out += QLatin1Char('0');
            out += c;
            break;
        case 1:
            if (!digit(c) || (out.at(0) == QLatin1Char('2') && c.unicode() > '3'))
                return std::nullopt;
            out += c;
            break;
        case 2:
            // The colon comes with the first minute digit, or when it is typed.
            if (c == QLatin1Char(':')) {
                out += c;
            } else if (digit(c) && c.unicode() <= '5') {
                out += QLatin1Char(':');
                out += c;
            } else {
                return std::nullopt;
            }
            break;
        case 3:
            if (!digit(c) || c.unicode() > '5')
                return std::nullopt;
            out += c;
            break;
        case 4:
            if (!digit(c))
                return std::nullopt;
            out += c;
            break;
        default:
            // No sixth character.
            return std::nullopt;
        }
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
    // Writing the time back refuses text that reads as a time but is spelt otherwise.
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
    const std::optional<QString> masked = TimeText::mask(input);
    if (!masked)
        return Invalid;
    // Taken before input is replaced, so the caret moves by what the mask added: "9" with the
    // caret at 1 becomes "09" with it at 2.
    const int before = int(input.size());
    input = *masked;
    pos = std::clamp(pos + int(input.size()) - before, 0, int(input.size()));
    // Unfinished text is Acceptable too, even an empty one; isComplete judges completeness.
    return Acceptable;
}
