#pragma once

#include "utils.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// Turning numbers, texts, durations and date-times into display or request text and back.
// Every amount on screen goes through the money pattern "#,###.##", which never follows the
// language: "," groups thousands, "." separates at most two fraction digits, digits are ASCII.

// One styled run of rich text. The colour is the text item's own (the theme's outline colour).
struct TextRun
{
    QString text;
    int weight = 400;
    bool italic = false;
    double fontSize = 16;
    double letterSpacing = 0.1;
    // In logical pixels, not a factor of the size.
    double lineHeight = 24;

    bool operator==(const TextRun &) const = default;
};

namespace ExtendedDouble {
// 1234567.891 gives "1,234,567.89"; the fraction is rounded half away from zero on the stored
// value (2.675 gives "2.67"), 9.999 gives "10"; a value that rounds to zero gives "0";
// NaN and the infinities give "—" (TextFormat::notAnAmount).
QString toMoney(double value);
// The money text followed by "₮".
QString toMoneyWithCurrency(double value);
// The money text followed by "%".
QString toMoneyWithPercent(double value);
// Thousands: 1500 gives "1.5к", zero gives "0к".
QString toExpand1K(double value);
// The money text with "'" in place of ",".
QString to3digitsTopComma(double value);
} // namespace ExtendedDouble

namespace ExtendedInt {
// The integer in the money pattern, exactly: 1234567 gives "1,234,567".
QString toMoney(qint64 value);
// The decimal text left-filled with "0" to at least two characters.
QString toTimeFormat(qint64 value);
// The integers from `from` up to and including `to`; empty when `to` is smaller.
QList<int> upTo(int from, int to);
} // namespace ExtendedInt

namespace TimeConversion {
// Hours as "hц : mм" of the total minutes rounded half away from zero: 1.5 gives "1ц : 30м",
// 1.999 gives "2ц : 0м". A value that is not a number or infinite counts as 0.
QString toHourTime(double hours);
} // namespace TimeConversion

namespace ExtendedString {
// "," removed, then a decimal real (sign, digits, fraction, exponent, white space around);
// an empty or unreadable text gives 0.
double toDouble(const QString &text);
// "," removed, then a whole number (sign, white space around); "12.5" and other unreadable
// texts give 0.
qint64 toInt(const QString &text);
// toDouble of the text in the money pattern.
QString toMoney(const QString &text);
// "h:m" as hours and minutes; nothing when the text is not two integers around ":".
std::optional<Duration> toDurationHHmm(const QString &text);
// True only for "true" in any case.
bool parseBool(const QString &text);
// The first character in upper case, the rest unchanged.
QString toCapitalize(const QString &text);

struct InlineSpanOptions
{
    int bold = 700;       // the weight of bold words
    double fontSize = 16;
    int fontWeight = 400; // the weight of the other words
    double lineHeight = 24;
};
// The runs of the inline mark-up: words (split at each " ") marked "#bold_", "#bolditalic_",
// "#italic_", "#money_", "#moneybolditalic_", "#moneybold_" or "#moneyitalic_" get their
// style, "_" inside them becomes a space, money words are shown in the money pattern.
QList<TextRun> toInlineSpan(const QString &text, const InlineSpanOptions &options = {});
} // namespace ExtendedString

namespace ExtendedDuration {
// Whole hours (not wrapped at 24) ":" the minutes left over: 90 min gives "01:30".
QString toHHmm(Duration duration);
} // namespace ExtendedDuration

namespace ExtendedDateTime {
QString toHHmm(const QDateTime &value);                  // "HH:mm"
QString toHHmmss(const QDateTime &value);                // "HH:mm:ss"
QString toyyyyMMdd(const QDateTime &value);              // "yyyy.MM.dd"
QString toyyyyMMddHHmmss(const QDateTime &value);        // "yyyy.MM.dd HH:mm:ss"
QString toMMddHHmm(const QDateTime &value);              // "MM.dd HH:mm"
QString toyyyyMMddMidline(const QDateTime &value);       // "yyyy-MM-dd"
QString toyyyyMMddHHmmMidline(const QDateTime &value);   // "yyyy-MM-dd HH:mm"
QString toMMddHHmmSlash(const QDateTime &value);         // "MM-dd | HH:mm"
// "yyyy-MM-dd (E) HH:mm", E the weekday's abbreviation in the language (Utils::state().langCode()
// when none is given; English for a language without a table).
QString toyyyyMMddHHmmE(const QDateTime &value, const QString &language = QString());
// The abbreviated name of a weekday (1 Monday ... 7 Sunday) in a language.
QString weekdayAbbreviation(int dayOfWeek, const QString &language);

// Period boundaries of the report presets. The week getters keep the time of day; the
// others are the starts of local days (00:00, or the first moment of a day whose midnight
// summer time skips).
QDateTime thisWeekFirstDay(const QDateTime &value);
QDateTime thisWeekLastDay(const QDateTime &value);
QDateTime lastWeekFistDay(const QDateTime &value);
QDateTime thisMonthFirstDay(const QDateTime &value);
QDateTime lastMonthFirstDay(const QDateTime &value);
QDateTime lastMonthLastDay(const QDateTime &value);
QDateTime thisYearFirstDay(const QDateTime &value);
QDateTime thisYearLastDay(const QDateTime &value);
QDateTime lastYearFirstDay(const QDateTime &value);
QDateTime lastYearLastDay(const QDateTime &value);
// The local moment a wall clock shows `time` on `day`; a time the clock skips (a summer-time
// change) is the first moment after the gap.
QDateTime onWallClock(QDate day, QTime time);
} // namespace ExtendedDateTime

namespace RichText {
// The runs as Qt rich text for a Text item with textFormat Text.RichText: one <span> per run
// with its weight, style, size, letter spacing and line height; spaces are kept as typed.
QString fromRuns(const QList<TextRun> &runs);
} // namespace RichText
