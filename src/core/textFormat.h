#pragma once

#include "utils.h"

#include <QDateTime>
#include <QString>

// The plain text forms that records need as well as screens. The screens' formatting kit
// (ExtendedString, ExtendedDuration, ExtendedDateTime) calls these, so both read alike.
namespace TextFormat {
// Whole hours (not wrapped at 24) ":" the minutes left over, each at least two digits:
// 90 min gives "01:30".
QString durationHHmm(Duration duration);
// "," removed, then a whole number (sign, white space around); "12.5" and other unreadable
// texts give 0.
qint64 toInt(const QString &text);
// True only for "true" in any case.
bool parseBool(const QString &text);
// "HH:mm" of a date-time.
QString dateTimeHHmm(const QDateTime &value);
// "yyyy.MM.dd HH:mm:ss" of a date-time.
QString dateTimeyyyyMMddHHmmss(const QDateTime &value);
} // namespace TextFormat
