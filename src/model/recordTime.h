#pragma once

#include "jsonReader.h"
#include "utils.h"

#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// Date-times and durations as the records carry them on the wire.
namespace RecordTime {

// An ISO-8601 date-time text ("T" or a space between date and time; local time when the text
// names no zone). Nothing when the text does not parse.
std::optional<QDateTime> parseDateTime(const QString &text);

// A required date-time key: missing, not text, or text that does not parse fails the read.
QDateTime readDateTime(JsonReader &reader, const QString &key);

// An optional date-time key: missing or null gives nothing; text that does not parse, or a
// value of another type, fails the read.
std::optional<QDateTime> maybeDateTime(JsonReader &reader, const QString &key);

// "yyyy-MM-dd HH:mm:ss.zzz", with a final "Z" for a UTC time (a time with an offset is written
// as UTC); a local time has no zone mark.
QString dateTimeText(const QDateTime &value);

// Whole hours (no leading zero, not wrapped at 24), two-digit minutes and seconds and six digits
// of microseconds: 8 h 30 min is "8:30:00.000000".
QString durationText(Duration value);

// An optional duration text key: missing or null gives zero; text that does not parse, or a
// value of another type, fails the read.
Duration readDuration(JsonReader &reader, const QString &key);

// Whether a time of day lies within opening hours, both ends included, the time cut to whole
// minutes and the hours taken as minutes within one day. Equal hours are open around the clock;
// a closing hour before the opening hour is open across midnight (18:00-02:00 is open at 23:00
// and at 01:00). Branches and public restaurant records both follow this rule.
bool isOpenBetween(Duration openHour, Duration closeHour, QTime at);

} // namespace RecordTime
