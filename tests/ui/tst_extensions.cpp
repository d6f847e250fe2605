/*
 * Checks the helpers that turn numbers, texts, durations and dates into display text and back, up
 * to styled runs, rich text and the QML Format object. Qt Test calls the private slots in turn; a
 * slot with a twin ending in _data runs once per row of the table its twin fills and reads the
 * cells by column name. The language is shared state that the weekday in a date pattern depends
 * on, so it is set again before each run. A failed comparison leaves the slot at once, so later
 * checks may rely on earlier ones. A hand-written main prepares the platform before the
 * application object exists.
 */
#include "extensions.h"
#include "testSupport.h"
#include "lang.h"
#include "localZone.h"
#include "utils.h"
#include "vurnPlugins.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

using namespace std::chrono_literals;

// Table cells are stored by meta type, so the optional needs one before durationHHmm_data can use
// it as a column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<Duration>)

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The fields are read in the zone in force when this is called, so a test that changes the zone
// must do so before its first call. Leaving out the time gives midnight, which the month and year
// getters are compared with.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

// "text|weight|i" per run, "i" for italic and "-" for upright, to compare whole lists at once.
QStringList describe(const QList<TextRun> &runs)
{
    QStringList out;
    for (const TextRun &r : runs)
        out << QStringLiteral("%1|%2|%3").arg(r.text).arg(r.weight).arg(r.italic ? QStringLiteral("i") : QStringLiteral("-"));
    return out;
}
} // namespace

class TestExtensions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and, for a function with a table, before each
    // row, so nothing a row changes reaches the next one.
    void init()
    {
        TestSupport::freshState();
        // Comes after freshState, so Mongolian is what the test starts with whatever state that
        // call leaves. weekdayOfPattern switches the language for its own row and relies on this
        // line to undo it.
        Utils::state().setLangCode(QStringLiteral("mn"));
    }

    // Each row gives an amount and its text without a suffix; money() derives the texts of three
    // sister functions from the same cell. The rules are two decimals at most, no trailing zeros,
    // commas between groups of three, and no minus sign on a zero.
    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("hundreds") << 123.0 << "123";
        QTest::newRow("thousand") << 1000.0 << "1,000";
        QTest::newRow("thousand and a half") << 1000.5 << "1,000.5";
        QTest::newRow("fraction rounds away") << 1000.004 << "1,000";
        QTest::newRow("half a cent rounds up") << 0.005 << "0.01";
        // The nearest double to 2.675 is slightly below it, about 2.67499999999999982, so rounding
        // the stored value gives 2.67. The 0.005 of the row above is stored slightly above the
        // half and goes up.
        QTest::newRow("stored value below the half") << 2.675 << "2.67";
        QTest::newRow("carry into the integer") << 9.999 << "10";
        // Grouping has to follow rounding: 999.999 becomes 1000.00 first and only then gets its
        // comma. Grouping the unrounded integer part, 999, would miss it.
        QTest::newRow("carry into a new group") << 999.999 << "1,000";
        QTest::newRow("trailing zero dropped") << 12.50 << "12.5";
        QTest::newRow("zeros and point dropped") << 12.00 << "12";
        QTest::newRow("leading zero kept") << 0.5 << "0.5";
        QTest::newRow("small cents") << 0.07 << "0.07";
        QTest::newRow("a sale") << 62500.0 << "62,500";
        QTest::newRow("millions") << 1234567.891 << "1,234,567.89";
        QTest::newRow("negative") << -1234.5 << "-1,234.5";
        // The sign has to be decided after rounding: -0.001 rounds to zero and loses its minus,
        // while -0.005 in the next row reaches a cent and keeps it.
        QTest::newRow("negative rounding to zero") << -0.001 << "0";
        QTest::newRow("negative rounding to a cent") << -0.005 << "-0.01";
        // 10 to the power 21 is exact as a double but far above the 64-bit limit of about 9.2 ×
        // 10^18, so the integer part cannot go through a qint64 on its way to text.
        QTest::newRow("beyond 64 bits") << 1e21 << "1,000,000,000,000,000,000,000";
        // What no amount is: never "NaN", "∞" or "-0".
        QTest::newRow("not a number") << notANumber << "—";
        QTest::newRow("infinity") << inf << "—";
        QTest::newRow("negative infinity") << -inf << "—";

    }
    void money()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(ExtendedDouble::toMoney(value), expected);
        // The suffix follows whatever toMoney gives, the dash included, so the row for NaN expects
        // "—₮" here and "—%" below.
        QCOMPARE(ExtendedDouble::toMoneyWithCurrency(value), expected + QStringLiteral("₮"));
        QCOMPARE(ExtendedDouble::toMoneyWithPercent(value), expected + QStringLiteral("%"));
        // Only the group separator differs from toMoney; the decimal point stays. The copy is
        // needed because replace changes the string it is called on.
        QCOMPARE(ExtendedDouble::to3digitsTopComma(value), QString(expected).replace(QLatin1Char(','), QLatin1Char('\'')));
    }

    // Literal results for the derived functions, so they are also checked without the string
    // building that money() does.
    void moneyDerived()
    {
        QCOMPARE(ExtendedDouble::toMoneyWithCurrency(0), QStringLiteral("0₮"));
        QCOMPARE(ExtendedDouble::toMoneyWithCurrency(-0.001), QStringLiteral("0₮"));
        QCOMPARE(ExtendedDouble::toMoneyWithCurrency(12500), QStringLiteral("12,500₮"));
        QCOMPARE(ExtendedDouble::toMoneyWithCurrency(-3.5), QStringLiteral("-3.5₮"));
        QCOMPARE(ExtendedDouble::to3digitsTopComma(1234567.5), QStringLiteral("1'234'567.5"));
    }

    // The value is divided by 1000 and then follows the money rules: 250 gives 0.25, and 2500000
    // gives 2,500 with its comma. The suffix is the Cyrillic letter к, which a Latin k would not
    // equal.
    void expand1K_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0к";
        QTest::newRow("negative zero") << -0.0 << "0к";
        QTest::newRow("1500") << 1500.0 << "1.5к";
        QTest::newRow("250") << 250.0 << "0.25к";
        // 999 / 1000 is 0.999, which rounds at two decimals to 1.00 and loses its zeros.
        QTest::newRow("999 carries") << 999.0 << "1к";
        QTest::newRow("negative") << -1500.0 << "-1.5к";
        QTest::newRow("tiny negative") << -0.001 << "0к";
        QTest::newRow("millions") << 2500000.0 << "2,500к";
    }
    void expand1K()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(ExtendedDouble::toExpand1K(value), expected);
    }

    void integers()
    {
        QCOMPARE(ExtendedInt::toMoney(1234567), QStringLiteral("1,234,567"));
        QCOMPARE(ExtendedInt::toMoney(0), QStringLiteral("0"));
        QCOMPARE(ExtendedInt::toMoney(-1000), QStringLiteral("-1,000"));
        // The smallest qint64 has no positive counterpart in the same type, so a formatter that
        // negates first and then writes the digits would overflow on it.
        QCOMPARE(ExtendedInt::toMoney(std::numeric_limits<qint64>::min()), QStringLiteral("-9,223,372,036,854,775,808"));
        // Exact where a double would not be.
        QCOMPARE(ExtendedInt::toMoney(9007199254740993LL), QStringLiteral("9,007,199,254,740,993"));

        // Two digits are a minimum width: shorter numbers get a leading zero, and 123 is not cut.
        QCOMPARE(ExtendedInt::toTimeFormat(5), QStringLiteral("05"));
        QCOMPARE(ExtendedInt::toTimeFormat(0), QStringLiteral("00"));
        QCOMPARE(ExtendedInt::toTimeFormat(12), QStringLiteral("12"));
        QCOMPARE(ExtendedInt::toTimeFormat(123), QStringLiteral("123"));

        // Both ends belong to the list, so equal bounds give one element, and a start above the
        // end gives an empty list.
        QCOMPARE(ExtendedInt::upTo(3, 3), QList<int>{3});
        QCOMPARE(ExtendedInt::upTo(3, 2), QList<int>{});
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        QCOMPARE(ExtendedInt::upTo(-1, 2), (QList<int>{-1, 0, 1, 2}));
        // The upper bound is the largest int. A loop that steps an int past the bound before
        // testing it would overflow here instead of stopping after two elements.
        QCOMPARE(ExtendedInt::upTo(std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()).size(), 2);
    }

    // Hours are turned into whole minutes first and then split by 60. Hours are not wrapped at 24,
    // so 25.75 stays 25 hours and 45 minutes.
    void hourTime_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half") << 1.5 << "1ц : 30м";
        QTest::newRow("whole") << 2.0 << "2ц : 0м";
        // 1.999 × 60 is 119.94, rounded to 120 minutes, hence 2 hours and 0 minutes. Splitting
        // before rounding would give 1 hour and 60 minutes.
        QTest::newRow("minutes rounded first") << 1.999 << "2ц : 0м";
        QTest::newRow("zero") << 0.0 << "0ц : 0м";
        QTest::newRow("quarter") << 0.25 << "0ц : 15м";
        QTest::newRow("day and more") << 25.75 << "25ц : 45м";
        // -1.5 hours are -90 minutes. The hour is rounded down to -2 and the minutes stay between
        // 0 and 59: -2 × 60 + 30 = -90.
        QTest::newRow("negative rounds down") << -1.5 << "-2ц : 30м";
        QTest::newRow("not a number") << notANumber << "0ц : 0м";
    }
    void hourTime()
    {
        QFETCH(double, hours);
        QFETCH(QString, expected);
        QCOMPARE(TimeConversion::toHourTime(hours), expected);
    }

    // One text is read both as an integer and as a double. Commas are ignored, white space at the
    // ends is allowed, and a text that does not parse as a whole gives 0.
    void textToNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("asInt");
        QTest::addColumn<double>("asDouble");
        QTest::newRow("grouped") << "1,234" << qint64(1234) << 1234.0;
        // The integer reader does not cut off a fraction: 12.5 is no integer, so the result is 0
        // and not 12. The exponent row below follows the same rule.
        QTest::newRow("fraction") << "12.5" << qint64(0) << 12.5;
        QTest::newRow("empty") << "" << qint64(0) << 0.0;
        QTest::newRow("grouped fraction") << "1,234.56" << qint64(0) << 1234.56;
        QTest::newRow("white space and sign") << " -42 " << qint64(-42) << -42.0;
        QTest::newRow("plus sign") << "+5" << qint64(5) << 5.0;
        QTest::newRow("exponent") << "1e3" << qint64(0) << 1000.0;
        QTest::newRow("letters") << "abc" << qint64(0) << 0.0;
        QTest::newRow("trailing letters") << "12abc" << qint64(0) << 0.0;
        QTest::newRow("space inside") << "12 500" << qint64(0) << 0.0;
        // Twenty nines exceed the qint64 range, so the integer is 0 and not a clipped maximum. The
        // double has no such limit and rounds to 1e20.
        QTest::newRow("integer overflow") << "99999999999999999999" << qint64(0) << 1e20;
        // The word reads as 0, so no NaN gets into later arithmetic by way of a typed text.
        QTest::newRow("not a number word") << "NaN" << qint64(0) << 0.0;
    }
    void textToNumber()
    {
        QFETCH(QString, text);
        QFETCH(qint64, asInt);
        QFETCH(double, asDouble);
        QCOMPARE(ExtendedString::toInt(text), asInt);
        QCOMPARE(ExtendedString::toDouble(text), asDouble);
    }

    void textMoneyAndWords()
    {
        QCOMPARE(ExtendedString::toMoney(QStringLiteral("1234.5")), QStringLiteral("1,234.5"));
        QCOMPARE(ExtendedString::toMoney(QStringLiteral("1,234.50")), QStringLiteral("1,234.5"));
        QCOMPARE(ExtendedString::toMoney(QStringLiteral("abc")), QStringLiteral("0"));

        // Only the word "true" counts, in either case shown. Unlike the number readers, this one
        // does not trim, so a leading space makes it false.
        QVERIFY(ExtendedString::parseBool(QStringLiteral("TRUE")));
        QVERIFY(ExtendedString::parseBool(QStringLiteral("true")));
        QVERIFY(!ExtendedString::parseBool(QStringLiteral("yes")));
        QVERIFY(!ExtendedString::parseBool(QStringLiteral(" true")));
        QVERIFY(!ExtendedString::parseBool(QString()));

        // Only the first letter changes, Cyrillic ones included; the rest stays as typed, so "bAT"
        // becomes "BAT" and not "Bat". An empty text has no first letter and comes back empty.
        QCOMPARE(ExtendedString::toCapitalize(QStringLiteral("bat")), QStringLiteral("Bat"));
        QCOMPARE(ExtendedString::toCapitalize(QStringLiteral("өлзий бат")), QStringLiteral("Өлзий бат"));
        QCOMPARE(ExtendedString::toCapitalize(QStringLiteral("bAT")), QStringLiteral("BAT"));
        QCOMPARE(ExtendedString::toCapitalize(QString()), QString());
    }

    // The parser wants digits on both sides of the colon. It does not limit hours to a day, so
    // 24:30 is a valid duration of 1470 minutes, and an empty optional stands for text it rejects.
    void durationHHmm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Duration>>("expected");
        QTest::newRow("hours and minutes") << "7:05" << std::optional<Duration>(7h + 5min);
        QTest::newRow("midnight") << "00:00" << std::optional<Duration>(0min);
        QTest::newRow("past a day") << "24:30" << std::optional<Duration>(24h + 30min);
        QTest::newRow("no colon") << "7" << std::optional<Duration>();
        QTest::newRow("empty minutes") << "7:" << std::optional<Duration>();
        QTest::newRow("letters") << "a:05" << std::optional<Duration>();
        QTest::newRow("fraction") << "7:05.5" << std::optional<Duration>();
        QTest::newRow("empty") << "" << std::optional<Duration>();
    }
    void durationHHmm()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<Duration>, expected);
        const auto got = ExtendedString::toDurationHHmm(text);
        QCOMPARE(got.has_value(), expected.has_value());
        // The presence check above has already ended the test on a mismatch, so both optionals
        // hold a value here and may be dereferenced.
        if (expected)
            QCOMPARE(got->count(), expected->count());
    }

    // Callers accept a time text only when it comes back unchanged.
    void durationRoundTrip()
    {
        QCOMPARE(ExtendedDuration::toHHmm(*ExtendedString::toDurationHHmm(QStringLiteral("07:05"))), QStringLiteral("07:05"));
        // This text does parse, but toHHmm writes two digits for each part, so the single digits
        // cannot come back.
        QVERIFY(ExtendedDuration::toHHmm(*ExtendedString::toDurationHHmm(QStringLiteral("7:5"))) != QStringLiteral("7:5"));
        // 75 minutes are accepted by the parser, while toHHmm carries full hours and keeps its
        // minutes below 60. The changed text is how a caller notices the odd input.
        QVERIFY(ExtendedDuration::toHHmm(*ExtendedString::toDurationHHmm(QStringLiteral("07:75"))) != QStringLiteral("07:75"));
    }

    // Hours are padded to two digits but may grow beyond them: 100 × 60 minutes give 100:00, with
    // no wrap to days.
    void durationToHHmm_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("90 minutes") << qint64(90) << "01:30";
        QTest::newRow("25 hours") << qint64(25 * 60) << "25:00";
        QTest::newRow("100 hours") << qint64(100 * 60) << "100:00";
    }
    void durationToHHmm()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, expected);
        QCOMPARE(ExtendedDuration::toHHmm(std::chrono::minutes(minutes)), expected);
        // Seconds do not make a minute.
        QCOMPARE(ExtendedDuration::toHHmm(std::chrono::minutes(minutes) + 59s), expected);
    }

    // Month, day, hour, minute and second all differ, so a pattern that swaps two fields cannot
    // pass. The 5 seconds and the 07:03 at the end check the padding.
    void datePatterns()
    {
        const QDateTime v = at(2026, 12, 16, 10, 30, 5);
        QCOMPARE(ExtendedDateTime::toHHmm(v), QStringLiteral("10:30"));
        QCOMPARE(ExtendedDateTime::toHHmmss(v), QStringLiteral("10:30:05"));
        QCOMPARE(ExtendedDateTime::toyyyyMMdd(v), QStringLiteral("2026.12.16"));
        QCOMPARE(ExtendedDateTime::toyyyyMMddHHmmss(v), QStringLiteral("2026.12.16 10:30:05"));
        QCOMPARE(ExtendedDateTime::toMMddHHmm(v), QStringLiteral("12.16 10:30"));
        QCOMPARE(ExtendedDateTime::toyyyyMMddMidline(v), QStringLiteral("2026-12-16"));
        QCOMPARE(ExtendedDateTime::toyyyyMMddHHmmMidline(v), QStringLiteral("2026-12-16 10:30"));
        QCOMPARE(ExtendedDateTime::toMMddHHmmSlash(v), QStringLiteral("12-16 | 10:30"));
        QCOMPARE(ExtendedDateTime::toHHmm(at(2026, 1, 2, 7, 3)), QStringLiteral("07:03"));
    }

    // 16 December 2026 is a Wednesday. The digits and their order are the same in each language;
    // only the abbreviation in brackets changes, and an unknown or empty code takes the English
    // one.
    void weekdayOfPattern_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en") << "en" << "2026-12-16 (Wed) 10:30";
        QTest::newRow("mn") << "mn" << "2026-12-16 (Лх) 10:30";
        QTest::newRow("ru") << "ru" << "2026-12-16 (ср) 10:30";
        QTest::newRow("ja") << "ja" << "2026-12-16 (水) 10:30";
        QTest::newRow("zh") << "zh" << "2026-12-16 (周三) 10:30";
        QTest::newRow("unknown falls back to English") << "xx" << "2026-12-16 (Wed) 10:30";
        QTest::newRow("no language falls back to English") << "" << "2026-12-16 (Wed) 10:30";
    }
    void weekdayOfPattern()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        // The pattern follows the current language.
        Utils::state().setLangCode(language);
        QCOMPARE(ExtendedDateTime::toyyyyMMddHHmmE(at(2026, 12, 16, 10, 30)), expected);
    }

    // Walks the language list itself, so a language added there without weekday names fails here.
    void everyLanguageHasWeekdays()
    {
        for (const QString &code : Lang::languages()) {
            QSet<QString> names;
            for (int day = 1; day <= 7; ++day) {
                const QString name = ExtendedDateTime::weekdayAbbreviation(day, code);
                QVERIFY2(!name.isEmpty(), qPrintable(code));
                // A language without names of its own could still return the English fallback and
                // pass the check for empty text. Comparing with English on each day exposes that.
                if (code != QLatin1String("en"))
                    QVERIFY2(name != ExtendedDateTime::weekdayAbbreviation(day, QStringLiteral("en")), qPrintable(code));
                names.insert(name);
            }
            // The set drops duplicates, so fewer than seven entries mean that two days share one
            // abbreviation.
            QVERIFY2(names.size() == 7, qPrintable(code));
        }
        // Days run from 1 to 7; the neighbours on both sides give empty text.
        QVERIFY(ExtendedDateTime::weekdayAbbreviation(0, QStringLiteral("en")).isEmpty());
        QVERIFY(ExtendedDateTime::weekdayAbbreviation(8, QStringLiteral("en")).isEmpty());
    }

    // Weeks start on Monday, and the getters move only the date and keep the time of day. From
    // Wednesday the 16th it is two days back to the 14th, six days on from there to the 20th, and
    // seven days back to the 7th.
    void weekGetters_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("last");
        QTest::addColumn<QDateTime>("lastWeekFirst");
        QTest::newRow("Wednesday") << at(2026, 12, 16, 10, 30) << at(2026, 12, 14, 10, 30) << at(2026, 12, 20, 10, 30)
                                   << at(2026, 12, 7, 10, 30);
        QTest::newRow("Monday is its own first day") << at(2026, 12, 14, 8, 0) << at(2026, 12, 14, 8, 0)
                                                     << at(2026, 12, 20, 8, 0) << at(2026, 12, 7, 8, 0);
        // Sunday closes the week begun on the 14th. A week counted from Sunday would give the 20th
        // as first day.
        QTest::newRow("Sunday") << at(2026, 12, 20, 23, 59) << at(2026, 12, 14, 23, 59) << at(2026, 12, 20, 23, 59)
                                << at(2026, 12, 7, 23, 59);
        // 1 January 2026 is a Thursday, so its Monday lies three days back, in the previous year.
        QTest::newRow("week across the new year") << at(2026, 1, 1, 12, 0) << at(2025, 12, 29, 12, 0)
                                                  << at(2026, 1, 4, 12, 0) << at(2025, 12, 22, 12, 0);
    }
    void weekGetters()
    {
        QFETCH(QDateTime, value);
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, last);
        QFETCH(QDateTime, lastWeekFirst);
        QCOMPARE(ExtendedDateTime::thisWeekFirstDay(value), first);
        QCOMPARE(ExtendedDateTime::thisWeekLastDay(value), last);
        QCOMPARE(ExtendedDateTime::lastWeekFistDay(value), lastWeekFirst);
    }

    // Unlike the week getters, these drop the time of day and give midnight, for last days too.
    // The year column is enough for the four year getters, whose dates monthAndYearGetters builds
    // from it.
    void monthAndYearGetters_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QDateTime>("thisMonthFirst");
        QTest::addColumn<QDateTime>("lastMonthFirst");
        QTest::addColumn<QDateTime>("lastMonthLast");
        QTest::addColumn<int>("year");
        QTest::newRow("Wednesday in December") << at(2026, 12, 16, 10, 30) << at(2026, 12, 1) << at(2026, 11, 1)
                                               << at(2026, 11, 30) << 2026;
        // In January the previous month is December of the year before, so both month and year
        // have to step back.
        QTest::newRow("first of January") << at(2026, 1, 1, 0, 0) << at(2026, 1, 1) << at(2025, 12, 1) << at(2025, 12, 31)
                                          << 2026;
        QTest::newRow("middle of January") << at(2026, 1, 15, 9, 0) << at(2026, 1, 1) << at(2025, 12, 1)
                                           << at(2025, 12, 31) << 2026;
        QTest::newRow("last of January") << at(2026, 1, 31, 23, 59, 59) << at(2026, 1, 1) << at(2025, 12, 1)
                                         << at(2025, 12, 31) << 2026;
        // The last day of the previous month depends on the year: the day before 1 March 2028 is
        // 29 February.
        QTest::newRow("March of a leap year") << at(2028, 3, 10) << at(2028, 3, 1) << at(2028, 2, 1) << at(2028, 2, 29)
                                              << 2028;
    }
    void monthAndYearGetters()
    {
        QFETCH(QDateTime, value);
        QFETCH(QDateTime, thisMonthFirst);
        QFETCH(QDateTime, lastMonthFirst);
        QFETCH(QDateTime, lastMonthLast);
        QFETCH(int, year);
        QCOMPARE(ExtendedDateTime::thisMonthFirstDay(value), thisMonthFirst);
        QCOMPARE(ExtendedDateTime::lastMonthFirstDay(value), lastMonthFirst);
        QCOMPARE(ExtendedDateTime::lastMonthLastDay(value), lastMonthLast);
        QCOMPARE(ExtendedDateTime::thisYearFirstDay(value), at(year, 1, 1));
        QCOMPARE(ExtendedDateTime::thisYearLastDay(value), at(year, 12, 31));
        QCOMPARE(ExtendedDateTime::lastYearFirstDay(value), at(year - 1, 1, 1));
        QCOMPARE(ExtendedDateTime::lastYearLastDay(value), at(year - 1, 12, 31));
    }

    // Paraguay moved its clocks from 00:00 to 01:00 on Sunday 2023-10-01: October starts at its
    // first day's first moment, and the day before it at midnight.
    void monthGettersWithoutMidnight()
    {
        // Has to come before the first date is built, because the local times below are read in
        // the zone then in force. The object is not used again by name; it has to live until the
        // end of the test.
        const LocalZone asuncion("America/Asuncion");
        const QDateTime firstOfOctober(QDate(2023, 10, 1), QTime(1, 0));
        QCOMPARE(ExtendedDateTime::thisMonthFirstDay(at(2023, 10, 15, 9, 0)), firstOfOctober);
        QCOMPARE(ExtendedDateTime::lastMonthFirstDay(at(2023, 11, 10, 9, 0)), firstOfOctober);
        // Going back 24 hours or one calendar day from 1 October 01:00 would not give midnight of
        // 30 September, so the last day needs a start of its own.
        QCOMPARE(ExtendedDateTime::lastMonthLastDay(at(2023, 10, 15, 9, 0)), at(2023, 9, 30));
        QCOMPARE(ExtendedDateTime::lastMonthLastDay(at(2023, 11, 10, 9, 0)), at(2023, 10, 31));
    }

    // An invalid date stays invalid through the getters, and the pattern gives empty text instead
    // of empty brackets and separators.
    void invalidDateTime()
    {
        QVERIFY(!ExtendedDateTime::thisWeekFirstDay(QDateTime()).isValid());
        QVERIFY(!ExtendedDateTime::lastMonthLastDay(QDateTime()).isValid());
        QCOMPARE(ExtendedDateTime::toyyyyMMddHHmmE(QDateTime()), QString());
    }

    // The text is split at single spaces, and each word becomes a run. A marker at the start of a
    // word sets its style and is removed, and the underscores left in that word become spaces.
    // Each run but the last gets a trailing space, so "#bold_now_please" gives "now please " at
    // weight 700.
    void inlineSpan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("runs");
        QTest::newRow("mixed") << "Pay #bold_now_please #money_12500 today"
                               << QStringList{"Pay |400|-", "now please |700|-", "12,500 |400|-", "today|400|-"};
        QTest::newRow("repeated words keep their spaces") << "a b a" << QStringList{"a |400|-", "b |400|-", "a|400|-"};
        // Splitting "a  b" gives "a", an empty word and "b". Keeping the empty word, with its
        // trailing space, preserves the double space.
        QTest::newRow("two spaces give an empty word") << "a  b" << QStringList{"a |400|-", " |400|-", "b|400|-"};
        QTest::newRow("marker alone") << "#bold_" << QStringList{"|700|-"};
        // The marker counts only at the start of a word. Here the word stays as typed, underscore
        // included.
        QTest::newRow("marker inside is plain") << "x#bold_y" << QStringList{"x#bold_y|400|-"};
        QTest::newRow("bold italic") << "#bolditalic_Grand_total" << QStringList{"Grand total|700|i"};
        QTest::newRow("italic") << "#italic_note" << QStringList{"note|400|i"};
        QTest::newRow("money bold") << "#moneybold_1000" << QStringList{"1,000|700|-"};
        // The underscore is part of the marker, so "#money_" does not match the start of this word
        // and the longer marker can be told apart from the shorter ones.
        QTest::newRow("money bold italic") << "#moneybolditalic_1500.5" << QStringList{"1,500.5|700|i"};
        QTest::newRow("money italic") << "#moneyitalic_2" << QStringList{"2|400|i"};
        // The second underscore becomes a space, and "12 500" with a space inside reads as 0, just
        // as in textToNumber_data.
        QTest::newRow("money with a space reads 0") << "#money_12_500" << QStringList{"0|400|-"};
        QTest::newRow("every marker occurrence removed") << "#bold_a#bold_b" << QStringList{"ab|700|-"};
        // Empty text still gives one run with empty text, not an empty list.
        QTest::newRow("empty text") << "" << QStringList{"|400|-"};
    }
    void inlineSpan()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, runs);
        QCOMPARE(describe(ExtendedString::toInlineSpan(text)), runs);
    }

    void inlineSpanOptions()
    {
        // A read notification: bold 500, other words 300; the terms screen's size and height.
        const auto runs = ExtendedString::toInlineSpan(QStringLiteral("#bold_New order"), {500, 12, 300, 16});
        // The four values in the braces are, in order, the bold weight, the font size, the weight
        // of other words and the line height.
        QCOMPARE(describe(runs), (QStringList{"New |500|-", "order|300|-"}));
        for (const TextRun &r : runs) {
            QCOMPARE(r.fontSize, 12.0);
            QCOMPARE(r.lineHeight, 16.0);
            // Letter spacing is not among the four values passed, and each run still carries 0.1.
            QCOMPARE(r.letterSpacing, 0.1);
        }
    }

    // Parses the generated HTML back with QTextDocument, so the test checks what a reader would
    // see and not the exact mark-up.
    void richTextKeepsTextAndStyles()
    {
        // The sample has what HTML would change without escaping: a double space that would
        // collapse, a tag that would vanish, and "&amp;" that would show as a bare ampersand.
        const QString html = RichText::fromRuns(
            ExtendedString::toInlineSpan(QStringLiteral("Pay  #bold_now <b>&amp; #italic_x")));
        QTextDocument doc;
        doc.setHtml(html);
        // Spaces are kept as typed and mark-up in the text stays text.
        QCOMPARE(doc.toPlainText(), QStringLiteral("Pay  now <b>&amp; x"));

        // Walks the fragments of the first text block. The document joins neighbours of equal
        // format, so the run "Pay " and the blank run after it may share one fragment.
        QHash<QString, QTextCharFormat> formats;
        for (auto it = doc.begin().begin(); !it.atEnd(); ++it)
            formats.insert(it.fragment().text(), it.fragment().charFormat());
        // Looks for a fragment containing the text, since a fragment can be longer than the word.
        // The hash has no fixed order, so each part asked for must occur in one fragment only, as
        // "now", "Pay" and "x" do.
        const auto formatOf = [&](const QString &part) {
            for (auto f = formats.cbegin(); f != formats.cend(); ++f)
                if (f.key().contains(part))
                    return f.value();
            return QTextCharFormat();
        };
        QCOMPARE(formatOf(QStringLiteral("now")).fontWeight(), 700);
        QCOMPARE(formatOf(QStringLiteral("Pay")).fontWeight(), 400);
        QVERIFY(formatOf(QStringLiteral("x")).fontItalic());
        QVERIFY(!formatOf(QStringLiteral("now")).fontItalic());
        // 16 pixels is the size used when no options are passed; the second document below passes
        // 12.
        QCOMPARE(formatOf(QStringLiteral("Pay")).font().pixelSize(), 16);

        // The light weights of a read notification and a smaller size survive too.
        QTextDocument light;
        light.setHtml(RichText::fromRuns(ExtendedString::toInlineSpan(QStringLiteral("x"), {500, 12, 300, 16})));
        const QTextCharFormat f = light.begin().begin().fragment().charFormat();
        QCOMPARE(f.fontWeight(), 300);
        QCOMPARE(f.font().pixelSize(), 12);
    }

    // Calls the helpers as QML does, through the Format object, and reads the results back as
    // properties. This covers the import and the argument conversion, which the C++ calls above do
    // not touch.
    void formatFromQml()
    {
        QQmlEngine engine;
        // Lets the engine find the Vurn.Ui module among the compiled-in resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // JavaScript months count from 0, so month 11 in the sample is December. The integer
        // result is stored in a real property.
        component.setData(R"(
            import QtQml
            import Vurn.Ui
            QtObject {
                property string money: Format.toMoneyWithCurrency(12500)
                property string kilo: Format.toExpand1K(1500)
                property string minutes: Format.minutesToHHmm(90)
                property string dated: Format.toyyyyMMddHHmmE(new Date(2026, 11, 16, 10, 30), "mn")
                property real parsed: Format.toDouble("1,234.5")
                property real whole: Format.toInt("12.5")
                property string rich: Format.inlineRichText("#bold_Hi there")
            }
        )",
                          QUrl(QStringLiteral("qrc:/formatTest.qml")));
        // create() hands over ownership and returns null when the QML fails to load, in which case
        // errorString tells why. Being declared after the engine, the object is destroyed before
        // it.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("money").toString(), QStringLiteral("12,500₮"));
        QCOMPARE(object->property("kilo").toString(), QStringLiteral("1.5к"));
        QCOMPARE(object->property("minutes").toString(), QStringLiteral("01:30"));
        QCOMPARE(object->property("dated").toString(), QStringLiteral("2026-12-16 (Лх) 10:30"));
        QCOMPARE(object->property("parsed").toDouble(), 1234.5);
        // The rule of the integer reader holds through QML too: "12.5" gives 0, not 12.
        QCOMPARE(object->property("whole").toDouble(), 0.0);
        QVERIFY(object->property("rich").toString().contains(QStringLiteral("font-weight:700")));
    }
};

// Written out instead of using the QTEST_MAIN macro, because the platform variable must be set
// before the application object is built.
int main(int argc, char **argv)
{
    // Rich text needs fonts; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication picks its platform while it is constructed, so setting the variable later would
    // have no effect. A value already set from outside is kept.
    QApplication app(argc, argv);
    TestExtensions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_extensions.moc"
