#include "recordTime.h"

#include <QStringList>
#include <cmath>

namespace RecordTime {

std::optional<QDateTime> parseDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QDateTime value = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

QDateTime readDateTime(JsonReader &reader, const QString &key)
{
    const QString text = reader.text(key);
    if (!reader.ok())
        return {};
    const auto value = parseDateTime(text);
    if (!value) {
        reader.fail(QStringLiteral("\"%1\" is not a date-time").arg(key));
        return {};
    }
    return *value;
}

QString dateTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    static const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    if (value.timeSpec() == Qt::LocalTime)
        return value.toString(pattern);
    return value.toUTC().toString(pattern) + QLatin1Char('Z');
}

QString durationText(Duration value)
{
    const bool negative = value.count() < 0;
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

std::optional<Duration> parseDuration(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    bool ok = false;
    const double seconds = parts.last().toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    qint64 minutes = 0;
    qint64 hours = 0;
    if (parts.size() >= 2) {
        minutes = parts.at(parts.size() - 2).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (parts.size() >= 3) {
        hours = parts.at(parts.size() - 3).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    const qint64 micros = std::llround(seconds * 1e6);
    return Duration(((hours * 60) + minutes) * 60000000LL + micros);
}

Duration readDuration(JsonReader &reader, const QString &key)
{
    const auto text = reader.maybeText(key);
    if (!text)
        return Duration{0};
    const auto value = parseDuration(*text);
    if (!value) {
        reader.fail(QStringLiteral("\"%1\" is not a duration").arg(key));
        return Duration{0};
    }
    return *value;
}

} // namespace RecordTime
