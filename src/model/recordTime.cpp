/*
 * Converts date-times and durations between wire text and values, and decides whether a time falls
 * within opening hours. The reader functions record a bad value in the JsonReader and return a
 * placeholder, so callers must check the reader's report before using the result. The text
 * functions write what the parsing side expects, with the zone mark deciding between UTC and local
 * time.
 */
#include "recordTime.h"

#include "isoDateText.h"
#include "smallUtils.h"

#include <QStringList>
#include <chrono>
#include <cmath>

namespace RecordTime {

std::optional<QDateTime> parseDateTime(const QString &text)
{
    const auto parsed = IsoDateTime::parse(text.trimmed());
    if (!parsed)
        return std::nullopt;
    // A UTC value passes through unchanged; only the other case is rebuilt below, where 10:00 in
    // the text becomes 10:00 on this device's clock.
    if (parsed->isUtc)
        return parsed->value;
    // A text without a zone is a local time with its own fields.
    return QDateTime(parsed->value.date(), parsed->value.time(), Qt::LocalTime);
}

QDateTime readDateTime(JsonReader &reader, const QString &key)
{
    const QString text = reader.text(key);
    // A reader that has already failed is left alone, so no date-time complaint is added about
    // text that was never read.
    if (!reader.ok())
        return {};
    const auto value = parseDateTime(text);
    if (!value) {
        reader.fail(QStringLiteral("\"%1\" is not a date-time").arg(key));
        return {};
    }
    return *value;
}

std::optional<QDateTime> maybeDateTime(JsonReader &reader, const QString &key)
{
    const auto text = reader.maybeText(key);
    // A value of the wrong type also ends here; only the reader's state tells it from a missing
    // key.
    if (!text)
        return std::nullopt;
    const auto value = parseDateTime(*text);
    if (!value) {
        reader.fail(QStringLiteral("\"%1\" is not a date-time").arg(key));
        return std::nullopt;
    }
    return value;
}

QString dateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    static const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    if (value.timeSpec() == Qt::LocalTime)
        return value.toString(pattern);
    // A time with an offset is shifted before the mark is added: 10:00 at +08:00 is written as
    // 02:00 with "Z".
    return value.toUTC().toString(pattern) + QLatin1Char('Z');
}

QString durationText(Duration value)
{
    const bool negative = value.count() < 0;
    // The sign is taken off first so that every part below is non-negative. Minus 90.5 seconds
    // becomes "-0:01:30.500000".
    const qint64 total = negative ? -value.count() : value.count();
    const qint64 micros = total % 1000000;
    const qint64 seconds = (total / 1000000) % 60;
    const qint64 minutes = (total / 60000000) % 60;
    const qint64 hours = total / 3600000000LL;
    return QStringLiteral("%1%2:%3:%4.%5")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(micros, 6, 10, QLatin1Char('0'));
}

Duration readDuration(JsonReader &reader, const QString &key)
{
    const auto text = reader.maybeText(key);
    // Zero stands for a missing key and also for a failed read.
    if (!text)
        return Duration{0};
    const auto value = Utils::parseDuration(text->trimmed());
    if (!value) {
        reader.fail(QStringLiteral("\"%1\" is not a duration").arg(key));
        return Duration{0};
    }
    return *value;
}

namespace {
// Minutes since midnight, within one day.
int minuteOfDay(Duration d)
{
    constexpr qint64 day = 24 * 60;
    // The remainder keeps the sign of a negative duration, so a day is added back: -30 minutes
    // becomes 1410, and 26 hours becomes 120.
    const qint64 m = std::chrono::duration_cast<std::chrono::minutes>(d).count() % day;
    return int(m < 0 ? m + day : m);
}
} // namespace

bool isOpenBetween(Duration openHour, Duration closeHour, QTime at)
{
    const int open = minuteOfDay(openHour);
    const int close = minuteOfDay(closeHour);
    // Seconds are dropped, so a closing hour of 22:00 still counts as open at 22:00:59.
    const int now = at.hour() * 60 + at.minute();
    if (open == close)
        return true;
    if (open < close)
        return open <= now && now <= close;
    // Open across midnight: from the opening hour to the end of the day, and from the start of
    // the next day to the closing hour.
    return now >= open || now <= close;
}

} // namespace RecordTime
