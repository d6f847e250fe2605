/*
 * Converts between QDateTime and IsoDateTime and writes dates as text for data and for display. An
 * IsoDateTime holds plain calendar and clock fields, and its isUtc flag alone says whether they
 * are UTC or local; only shownText applies that flag to shift the time.
 */
#include "inventoryDates.h"

namespace {
QString fraction(const IsoDateTime &date)
{
    // Milliseconds always take three digits, microseconds three more only when not zero: 5 ms
    // gives ".005", and 5 ms with 40 microseconds in UTC gives ".005040Z".
    QString out = QStringLiteral(".%1").arg(date.value.time().msec(), 3, 10, QLatin1Char('0'));
    if (date.microsecond != 0)
        out += QStringLiteral("%1").arg(date.microsecond, 3, 10, QLatin1Char('0'));
    if (date.isUtc)
        out += QLatin1Char('Z');
    return out;
}

QString datePart(const IsoDateTime &date)
{
    const QDate d = date.value.date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}
} // namespace

namespace InventoryDates {
QString isoText(const IsoDateTime &date)
{
    return datePart(date) + QLatin1Char('T') + date.value.time().toString(QStringLiteral("HH:mm:ss")) + fraction(date);
}

QString defaultText(const IsoDateTime &date)
{
    return datePart(date) + QLatin1Char(' ') + date.value.time().toString(QStringLiteral("HH:mm:ss")) + fraction(date);
}

IsoDateTime fromDateTime(const QDateTime &date)
{
    IsoDateTime out;
    out.isUtc = date.timeSpec() == Qt::UTC;
    const QDateTime fields = out.isUtc ? date : date.toLocalTime();
    // Stamped as UTC even for local fields, so no daylight-saving rule can alter them.
    out.value = QDateTime(fields.date(), fields.time(), Qt::UTC);
    return out;
}

QString defaultText(const QDateTime &date)
{
    return defaultText(fromDateTime(date));
}

QString dateToString(const std::optional<IsoDateTime> &date)
{
    if (!date)
        return QString(QLatin1String(""));
    const QDate d = date->value.date();
    // No padding here, unlike datePart: 5 March 2024 gives "2024-3-5".
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}
} // namespace InventoryDates

namespace InventoryDates {
QString shownText(const std::optional<IsoDateTime> &date)
{
    if (!date || !date->value.isValid())
        return QString();
    // The fields get their real time zone back before conversion: 23:30 UTC shows as 07:30 the
    // next day at UTC+8.
    const QDateTime fields(date->value.date(), date->value.time(), date->isUtc ? Qt::UTC : Qt::LocalTime);
    return fields.toLocalTime().toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
}
} // namespace InventoryDates
