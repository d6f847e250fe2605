#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The service's ISO-8601 date-times, read leniently the way the service writes them:
// "2024-03-05", "2024-03-05T14:30", "2024-03-05 14:30:15.123456", "20240305T143015Z",
// "2024-03-05T14:30:15+08:00". Fields past their range roll over (month 13 is January of the
// next year). A time with "Z" or an offset is a UTC time (the offset taken off); one without is
// a local time kept with its own fields.
struct IsoDateTime
{
    QDateTime value;      // the fields, held as UTC so that no local-time rule shifts them
    int microsecond = 0;  // 0 to 999, beyond the milliseconds of value
    bool isUtc = false;

    static std::optional<IsoDateTime> parse(const QString &text);

    // "yyyy-MM-dd HH:mm:ss.zzz", the microseconds' three digits when not 0, and "Z" for UTC.
    QString standardText() const;
};
