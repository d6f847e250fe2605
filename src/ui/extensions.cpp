/*
 * Turns numbers, texts, durations and date-times into display texts or parsed values, and works
 * out the first and last days of weeks, months and years. Much of the formatting is handed on to
 * TextFormat, so these functions mostly add suffixes, fallbacks and edge cases. Marked-up text
 * takes two steps: ExtendedString::toInlineSpan() cuts it into styled runs, and
 * RichText::fromRuns() writes such runs as HTML. Invalid dates give empty texts or invalid dates,
 * not errors.
 */
#include "extensions.h"

#include "smallUtils.h"
#include "textFormat.h"

#include <QHash>
#include <QStringList>
#include <cmath>

// ---- Numbers ----

namespace ExtendedDouble {
QString toMoney(double value)
{
    return TextFormat::money(value);
}

QString toMoneyWithCurrency(double value)
{
    return TextFormat::moneyWithCurrency(value);
}

QString toMoneyWithPercent(double value)
{
    return toMoney(value) + QLatin1Char('%');
}

// The amount in thousands: 1500 is formatted as 1.5 with the suffix added. Zero has a fixed text,
// so it does not depend on how toMoney() writes it.
QString toExpand1K(double value)
{
    if (value == 0)
        return QStringLiteral("0к");
    return toMoney(value / 1000) + QStringLiteral("к");
}

// Replaces every comma in the money text, so "1,234,567" becomes "1'234'567".
QString to3digitsTopComma(double value)
{
    return toMoney(value).replace(QLatin1Char(','), QLatin1Char('\''));
}
} // namespace ExtendedDouble

namespace ExtendedInt {
// The most negative value, -9223372036854775808, has no positive counterpart in 64 signed bits.
// Adding 1 before negating gives 9223372036854775807, and the last 1 is added as unsigned. The
// sign is put back after grouping, so it never counts as a digit.
QString toMoney(qint64 value)
{
    // The magnitude as unsigned, so the most negative value does not overflow.
    const quint64 magnitude = value < 0 ? static_cast<quint64>(-(value + 1)) + 1 : static_cast<quint64>(value);
    const QString text = TextFormat::groupThousands(QString::number(magnitude));
    return value < 0 ? QLatin1Char('-') + text : text;
}

// Pads to at least two characters: 7 gives "07", while 123 and -5 stay as they are.
QString toTimeFormat(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// Both ends are included: 3 to 5 gives 3, 4, 5, and equal ends give one number.
QList<int> upTo(int from, int to)
{
    QList<int> list;
    if (to < from)
        return list;
    list.reserve(static_cast<qsizetype>(to) - from + 1);
    // The counter is 64 bits wide, because an int could not step past the largest int to end the
    // loop. The size above is widened before subtracting for a similar reason.
    for (qint64 i = from; i <= to; ++i)
        list.append(static_cast<int>(i));
    return list;
}
} // namespace ExtendedInt

namespace TimeConversion {
QString toHourTime(double hours)
{
    if (!std::isfinite(hours))
        hours = 0;
    // Rounding to whole minutes comes before the split. 1.75 hours is 105 minutes, so 1 and 45;
    // 1.999 hours rounds to 120 minutes and gives 2 and 0, where rounding the minutes last would
    // show 1 and 60. The parts stay doubles, so a huge value is not forced into an integer.
    const double totalMinutes = std::round(hours * 60);
    const double h = std::floor(totalMinutes / 60);
    const double m = totalMinutes - h * 60;
    return QString::number(h, 'f', 0) + QStringLiteral("ц : ") + QString::number(m, 'f', 0) + QStringLiteral("м");
}
} // namespace TimeConversion

// ---- Texts ----

namespace ExtendedString {
// Commas are dropped as thousands separators, so "1,234.5" reads as 1234.5. Text that cannot be
// read gives 0, which callers cannot tell from a real zero.
double toDouble(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return Utils::readReal(plain).value_or(0);
}

qint64 toInt(const QString &text)
{
    return TextFormat::toInt(text);
}

QString toMoney(const QString &text)
{
    return ExtendedDouble::toMoney(toDouble(text));
}

// Reads only the first two parts, so "08:30:45" gives 8 hours 30 minutes. Minutes are not held to
// 59: "1:90" gives 3600000000 + 5400000000 microseconds, which is two and a half hours.
std::optional<Duration> toDurationHHmm(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return std::nullopt;
    const auto hours = Utils::readInteger(parts.at(0));
    const auto minutes = Utils::readInteger(parts.at(1));
    if (!hours || !minutes)
        return std::nullopt;
    // Refuse what 64-bit microseconds cannot hold.
    if (*hours > 2500000000LL || *hours < -2500000000LL || *minutes > 150000000000LL || *minutes < -150000000000LL)
        return std::nullopt;
    return Duration{*hours * 3600000000LL + *minutes * 60000000LL};
}

bool parseBool(const QString &text)
{
    return TextFormat::parseBool(text);
}

// Only the first character changes; the rest keeps its case, so "main Street" becomes "Main
// Street".
QString toCapitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

namespace {
// Each value is a combination of bold, italic and money, which the three tests below take apart. A
// new value has to be added to each test that applies to it, or its run loses that trait.
enum class Mark { plain, bold, bolditalic, italic, money, moneybolditalic, moneybold, moneyitalic };

// The closing underscore is part of the prefix. It keeps "#bold_" from matching a word that starts
// with "#bolditalic_", so no prefix in the table is the start of another.
struct Marker
{
    QLatin1String prefix;
    Mark mark;
};

// Tested in this order; the first that starts the word decides.
constexpr Marker markers[] = {
    {QLatin1String("#bold_"), Mark::bold},
    {QLatin1String("#bolditalic_"), Mark::bolditalic},
    {QLatin1String("#italic_"), Mark::italic},
    {QLatin1String("#money_"), Mark::money},
    {QLatin1String("#moneybolditalic_"), Mark::moneybolditalic},
    {QLatin1String("#moneybold_"), Mark::moneybold},
    {QLatin1String("#moneyitalic_"), Mark::moneyitalic},
};

bool isBold(Mark m)
{
    return m == Mark::bold || m == Mark::bolditalic || m == Mark::moneybold || m == Mark::moneybolditalic;
}

bool isItalic(Mark m)
{
    return m == Mark::italic || m == Mark::bolditalic || m == Mark::moneyitalic || m == Mark::moneybolditalic;
}

bool isMoney(Mark m)
{
    return m == Mark::money || m == Mark::moneybold || m == Mark::moneyitalic || m == Mark::moneybolditalic;
}
} // namespace

QList<TextRun> toInlineSpan(const QString &text, const InlineSpanOptions &options)
{
    // Empty parts are kept, so repeated spaces survive: "a  b" gives "a", "" and "b", and the runs
    // become "a ", " " and "b".
    const QStringList words = text.split(QLatin1Char(' '));
    QList<TextRun> runs;
    runs.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words.at(i);
        Mark mark = Mark::plain;
        for (const Marker &marker : markers) {
            if (word.startsWith(marker.prefix)) {
                mark = marker.mark;
                word.remove(marker.prefix);
                // A marked run can hold several words, written with underscores: "#bold_total_sum"
                // gives a bold "total sum". The prefix has to be removed first, as it contains an
                // underscore itself and would no longer match.
                word.replace(QLatin1Char('_'), QLatin1Char(' '));
                if (isMoney(mark))
                    word = toMoney(word);
                break;
            }
        }
        TextRun run;
        // Puts back the space that split() took, for every word but the last. It is added after
        // the money conversion, so the number is parsed without it.
        run.text = i + 1 < words.size() ? word + QLatin1Char(' ') : word;
        run.weight = isBold(mark) ? options.bold : options.fontWeight;
        run.italic = isItalic(mark);
        run.fontSize = options.fontSize;
        run.letterSpacing = 0.1;
        run.lineHeight = options.lineHeight;
        runs.append(run);
    }
    return runs;
}
} // namespace ExtendedString

// ---- Durations and date-times ----

namespace ExtendedDuration {
QString toHHmm(Duration duration)
{
    return TextFormat::durationHHmm(duration);
}
} // namespace ExtendedDuration

namespace ExtendedDateTime {
QString toHHmm(const QDateTime &value) { return TextFormat::dateTimeHHmm(value); }
// An invalid date-time gives an empty text here, as QDateTime::toString() does, and so do the
// other patterns passed straight to it.
QString toHHmmss(const QDateTime &value) { return value.toString(QStringLiteral("HH:mm:ss")); }
QString toyyyyMMdd(const QDateTime &value) { return value.toString(QStringLiteral("yyyy.MM.dd")); }
QString toyyyyMMddHHmmss(const QDateTime &value) { return TextFormat::dateTimeyyyyMMddHHmmss(value); }
QString toMMddHHmm(const QDateTime &value) { return value.toString(QStringLiteral("MM.dd HH:mm")); }
QString toyyyyMMddMidline(const QDateTime &value) { return value.toString(QStringLiteral("yyyy-MM-dd")); }
QString toyyyyMMddHHmmMidline(const QDateTime &value) { return value.toString(QStringLiteral("yyyy-MM-dd HH:mm")); }
QString toMMddHHmmSlash(const QDateTime &value) { return value.toString(QStringLiteral("MM-dd | HH:mm")); }

QString weekdayAbbreviation(int dayOfWeek, const QString &language)
{
    // Monday first, as each language abbreviates weekdays in dates.
    static const QHash<QString, QStringList> names{
        {QStringLiteral("en"), {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
                                QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")}},
        {QStringLiteral("mn"), {QStringLiteral("Да"), QStringLiteral("Мя"), QStringLiteral("Лх"), QStringLiteral("Пү"),
                                QStringLiteral("Ба"), QStringLiteral("Бя"), QStringLiteral("Ня")}},
        {QStringLiteral("zh"), {QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"), QStringLiteral("周四"),
                                QStringLiteral("周五"), QStringLiteral("周六"), QStringLiteral("周日")}},
        {QStringLiteral("es"), {QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mié"), QStringLiteral("jue"),
                                QStringLiteral("vie"), QStringLiteral("sáb"), QStringLiteral("dom")}},
        {QStringLiteral("fr"), {QStringLiteral("lun."), QStringLiteral("mar."), QStringLiteral("mer."), QStringLiteral("jeu."),
                                QStringLiteral("ven."), QStringLiteral("sam."), QStringLiteral("dim.")}},
        {QStringLiteral("it"), {QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mer"), QStringLiteral("gio"),
                                QStringLiteral("ven"), QStringLiteral("sab"), QStringLiteral("dom")}},
        {QStringLiteral("ja"), {QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"), QStringLiteral("木"),
                                QStringLiteral("金"), QStringLiteral("土"), QStringLiteral("日")}},
        {QStringLiteral("kk"), {QStringLiteral("дс"), QStringLiteral("сс"), QStringLiteral("ср"), QStringLiteral("бс"),
                                QStringLiteral("жм"), QStringLiteral("сб"), QStringLiteral("жс")}},
        {QStringLiteral("ko"), {QStringLiteral("월"), QStringLiteral("화"), QStringLiteral("수"), QStringLiteral("목"),
                                QStringLiteral("금"), QStringLiteral("토"), QStringLiteral("일")}},
        {QStringLiteral("ru"), {QStringLiteral("пн"), QStringLiteral("вт"), QStringLiteral("ср"), QStringLiteral("чт"),
                                QStringLiteral("пт"), QStringLiteral("сб"), QStringLiteral("вс")}},
    };
    // Days are numbered as in QDate, 1 for Monday to 7 for Sunday. An invalid QDate reports 0 and
    // ends here with an empty text.
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    const auto found = names.constFind(language);
    // An unlisted language falls back to English, so day 3 in "de" gives "Wed". The choice
    // produces a temporary list, which the const reference keeps alive to the end of the function.
    const QStringList &list = found != names.cend() ? *found : names.value(QStringLiteral("en"));
    return list.at(dayOfWeek - 1);
}

// For 17 May 2024 at 14:05 in "en" this gives "2024-05-17 (Fri) 14:05". The weekday is joined in
// as text and not placed in the format string, where its letters could be read as date fields.
QString toyyyyMMddHHmmE(const QDateTime &value, const QString &language)
{
    if (!value.isValid())
        return QString();
    const QString code = language.isEmpty() ? Utils::state().langCode() : language;
    return value.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" (")
        + weekdayAbbreviation(value.date().dayOfWeek(), code) + QStringLiteral(") ")
        + value.toString(QStringLiteral("HH:mm"));
}

namespace {
// The start of a local day (00:00, or its first moment when summer time skips its midnight);
// month 0 is December of the year before.
QDateTime localDate(int year, int month, int day)
{
    if (month < 1) {
        year -= 1;
        month += 12;
    }
    return QDate(year, month, day).startOfDay();
}
} // namespace

// Weeks start on Monday. Friday 17 May 2024 has day number 5, so 4 days are taken off, giving
// Monday 13 May. The time of day is kept, unlike in the month and year functions, which return the
// start of a day.
QDateTime thisWeekFirstDay(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    return value.addDays(-(value.date().dayOfWeek() - 1));
}

// Adding days to an invalid date-time leaves it invalid, so the check in thisWeekFirstDay() covers
// this function too.
QDateTime thisWeekLastDay(const QDateTime &value)
{
    return thisWeekFirstDay(value).addDays(6);
}

QDateTime lastWeekFistDay(const QDateTime &value)
{
    return thisWeekFirstDay(value).addDays(-7);
}

QDateTime thisMonthFirstDay(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    return localDate(value.date().year(), value.date().month(), 1);
}

QDateTime lastMonthFirstDay(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    // In January the month passed is 0, which localDate() turns into December of the year before:
    // January 2024 gives 1 December 2023.
    return localDate(value.date().year(), value.date().month() - 1, 1);
}

QDateTime lastMonthLastDay(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    // Steps back one day from the first of this month, so month lengths and leap years need no
    // table: any day in March 2024 gives 29 February.
    return thisMonthFirstDay(value).date().addDays(-1).startOfDay();
}

// When the clock skips the wanted time and Qt reports the moment as invalid, later minutes are
// tried one by one. If 02:00 to 03:00 is skipped, 02:30 ends at 03:00 on the 30th try. An invalid
// day skips the loop and comes back as an invalid moment.
QDateTime onWallClock(QDate day, QTime time)
{
    QDateTime moment(day, time);
    // A gap is an hour or two at the most; a day's last minutes never fall in one that ends the
    // next day.
    for (int minutes = 1; !moment.isValid() && day.isValid() && time.isValid() && minutes <= 3 * 60; ++minutes)
        moment = QDateTime(day, time.addSecs(minutes * 60));
    return moment;
}

QDateTime thisYearFirstDay(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    return localDate(value.date().year(), 1, 1);
}

// This is the start of 31 December, not its last moment, so any later time on that day compares as
// after it.
QDateTime thisYearLastDay(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    return localDate(value.date().year(), 12, 31);
}

QDateTime lastYearFirstDay(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    return localDate(value.date().year() - 1, 1, 1);
}

QDateTime lastYearLastDay(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    return localDate(value.date().year() - 1, 12, 31);
}
} // namespace ExtendedDateTime

// ---- Rich text ----

namespace RichText {
QString fromRuns(const QList<TextRun> &runs)
{
    // Without pre-wrap, HTML would merge repeated spaces, and the runs carry their word spacing as
    // trailing spaces.
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap;\">");
    for (const TextRun &run : runs) {
        html += QStringLiteral("<span style=\"font-weight:%1; font-style:%2; font-size:%3px; letter-spacing:%4px; "
                               "line-height:%5px;\">")
                    .arg(run.weight)
                    .arg(run.italic ? QStringLiteral("italic") : QStringLiteral("normal"))
                    .arg(run.fontSize)
                    .arg(run.letterSpacing)
                    .arg(run.lineHeight);
        // The text is escaped so that "<" and "&" show as characters. It is appended outside the
        // arg() chain, so a "%1" in the text is not taken for a placeholder.
        html += run.text.toHtmlEscaped();
        html += QStringLiteral("</span>");
    }
    html += QStringLiteral("</span>");
    return html;
}
} // namespace RichText
