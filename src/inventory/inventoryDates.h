#pragma once

#include "isoDateText.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The three date texts of the inventory service. Dates read from it are IsoDateTime values (a
// time with a zone stays UTC and is written back with "Z"; a local time has no zone).
namespace InventoryDates {
// ISO-8601 as read and written: "2024-03-05T14:30:15.123", three more digits of microseconds
// when they are not 0, "Z" for UTC.
QString isoText(const IsoDateTime &date);
// The default date-time text of queries and row subtitles: "2024-03-05 14:30:15.123", the
// microseconds when not 0, "Z" for UTC.
QString defaultText(const IsoDateTime &date);
// The same for a date-time of the program (a local time, or a UTC one with "Z").
QString defaultText(const QDateTime &date);
// A date as the screens show it: "yyyy.MM.dd HH:mm:ss" in local time; "" for no date.
QString shownText(const std::optional<IsoDateTime> &date);
// The short date of the history's date band: "2024-5-1" (no leading zeros); "" for no date.
QString dateToString(const std::optional<IsoDateTime> &date);
// A program date-time as an IsoDateTime (local fields, or UTC ones when it is UTC).
IsoDateTime fromDateTime(const QDateTime &date);
} // namespace InventoryDates
