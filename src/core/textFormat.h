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
// Puts "," between groups of three digits, counted from the right.
QString groupThousands(const QString &digits);
// The money pattern "#,###.##", which never follows the language: 1234567.891 gives
// "1,234,567.89"; the fraction is rounded half away from zero on the stored value (2.675 gives
// "2.67"), 9.999 gives "10"; a value that rounds to zero gives "0" (never "-0"); NaN and the
// infinities give notAnAmount (never "NaN" or "∞").
QString money(double value);
inline const QString notAnAmount = QStringLiteral("—");
// The money text followed by "₮".
QString moneyWithCurrency(double value);
} // namespace TextFormat
