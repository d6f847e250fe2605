/*
 * Checks a month calendar model and the range and time forms that take its taps, without opening a
 * window. Static helpers such as the grid, strip, size and time mask functions are compared
 * directly with tables, while models and forms are driven through setters, taps and save calls and
 * observed through signal spies and recorded messages. The tests share one fixed clock, so the
 * month a fresh model or form opens on is known in advance; a test that needs another instant
 * fixes it before building its objects. Answers travel as text with "---" between the two ends,
 * and the tests parse some of them back.
 */
#include "calendarModel.h"
#include "fixedClock.h"
#include "datePickers.h"
#include "lang.h"
#include "localZone.h"
#include "testSupport.h"
#include "timeText.h"
#include "utils.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {
[[maybe_unused]] QDate day(const QString &key)
{
    return QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
}

// Finds a day by its "yyyy-MM-dd" key among the rows now shown, so the result holds only until the
// shown month or the layout changes. A day outside the shown cells gives -1. In the March 2024
// grid, row 7 is 26 February, so 10 March is row 20.
int rowOf(const CalendarModel &model, const QString &key)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.data(model.index(row), CalendarModel::DayRole).toString() == key)
            return row;
    return -1;
}

// Each true adds 1 to the sum. Rows whose value for the role is missing count as 0, because an
// invalid QVariant converts to false.
int countRole(const CalendarModel &model, int role)
{
    int n = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        n += model.data(model.index(row), role).toBool();
    return n;
}

// The calendar's range taps as "day/role" texts.
QStringList rangeSignals(const QSignalSpy &spy)
{
    // Keeps the order of emission, so a comparison checks both which signals came and in what
    // sequence. The role is 1 for a start and 2 for an end.
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toString() + QLatin1Char('/') + args.at(1).toString();
    return out;
}
} // namespace

// QtTest calls initTestCase() once, then init() before each test and again before each row of a
// data-driven test, and cleanupTestCase() at the end, wherever they stand in the class. A slot
// named like a test with "_data" added fills the table whose rows that test then fetches by column
// name; the fetched type must match the column's type.
class TestCalendar : public QObject
{
    Q_OBJECT

private:
    // The whole case runs at one instant; each test installs it again in its fresh state.
    std::unique_ptr<FixedClock> clock;

private slots:
    // Every test starts from a new application state.
    void init()
    {
        // The clock is installed after the state is renewed, so that the new state runs on the
        // fixed instant. The pointer is already set here because initTestCase() has run.
        TestSupport::freshState();
        clock->install();
    }

    void initTestCase()
    {
        TestSupport::isolate();
        // 15 March 2024 makes March 2024 the month that new models show. The row lookups, expected
        // counts and day keys of the tests that do not fix another instant depend on it, so
        // changing this date means recalculating them.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    }

    void cleanupTestCase() { clock.reset(); }

    // The rows cover each weekday a month can start on. "leading" is the number of days shown
    // before the first of the month in a week that starts on Monday, and "firstCell" is the first
    // of the month less that many days: 1 March 2024 is a Friday, so 4 days lead and the grid
    // starts on 26 February.
    void gridShowsEveryDayOfTheMonth_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("leading");
        QTest::addColumn<QDate>("firstCell");
        QTest::newRow("Monday, 31 days") << QDate(2024, 1, 1) << 0 << QDate(2024, 1, 1);
        QTest::newRow("Tuesday") << QDate(2024, 10, 1) << 1 << QDate(2024, 9, 30);
        QTest::newRow("Wednesday") << QDate(2024, 5, 1) << 2 << QDate(2024, 4, 29);
        QTest::newRow("Thursday, leap February") << QDate(2024, 2, 1) << 3 << QDate(2024, 1, 29);
        QTest::newRow("Friday") << QDate(2024, 3, 1) << 4 << QDate(2024, 2, 26);
        QTest::newRow("Saturday, 30 days") << QDate(2024, 6, 1) << 5 << QDate(2024, 5, 27);
        // 6 leading days and 30 days of the month need 36 cells, one more than five weeks hold, so
        // the last day falls in the sixth week.
        QTest::newRow("Sunday, 30 days, sixth week") << QDate(2024, 9, 1) << 6 << QDate(2024, 8, 26);
        QTest::newRow("Saturday, 31 days, sixth week") << QDate(2025, 3, 1) << 5 << QDate(2025, 2, 24);
        QTest::newRow("Sunday, 31 days, sixth week") << QDate(2024, 12, 1) << 6 << QDate(2024, 11, 25);
        // The opposite extreme: the month fills exactly four weeks and the last 14 cells all
        // belong to March.
        QTest::newRow("February of 28 days from Monday") << QDate(2021, 2, 1) << 0 << QDate(2021, 2, 1);
        // The month is given by a day in its middle, so the grid has to work from the first of the
        // month and not from the date passed in. The leading days also belong to the previous
        // year.
        QTest::newRow("across the year, from Sunday") << QDate(2023, 1, 15) << 6 << QDate(2022, 12, 26);
    }

    void gridShowsEveryDayOfTheMonth()
    {
        QFETCH(QDate, month);
        QFETCH(int, leading);
        QFETCH(QDate, firstCell);
        const QList<CalendarCell> cells = CalendarModel::gridCells(month);
        // One row of 7 weekday names and 42 day cells, whatever the length of the month. Day cell
        // p is therefore always at index 7 + p.
        QCOMPARE(cells.size(), 49);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(cells.at(i).label, CalendarModel::weekdays().at(i));
            // A name cell carries no valid date, which is what separates it from a day cell.
            // Saturday and Sunday are at 5 and 6.
            QVERIFY(cells.at(i).weekdayName && !cells.at(i).date.isValid());
            QCOMPARE(cells.at(i).weekend, i >= 5);
        }
        // Six whole weeks of consecutive days, each labelled with its day number.
        QCOMPARE(cells.at(7).date, firstCell);
        QCOMPARE(cells.at(7).date.dayOfWeek(), 1);
        int inMonth = 0;
        for (int p = 0; p < 42; ++p) {
            const CalendarCell &cell = cells.at(7 + p);
            QCOMPARE(cell.date, firstCell.addDays(p));
            QCOMPARE(cell.label, QString::number(cell.date.day()));
            QVERIFY(!cell.weekdayName);
            // Comparing the month number alone is enough, since 42 consecutive days can't reach
            // the same month of another year.
            QCOMPARE(cell.inShownMonth, cell.date.month() == month.month());
            // Before the first day of the month has been counted, a cell outside the month must be
            // one of the leading ones. Once inMonth is above 0, cells outside the month are
            // trailing days and need no such check.
            if (cell.inShownMonth)
                ++inMonth;
            else if (inMonth == 0)
                QVERIFY(p < leading);
        }
        QCOMPARE(inMonth, month.daysInMonth());
        // Together with the count above, these two positions pin the month to one unbroken block.
        // For March 2024 the first is at 7 + 4 = 11 and the last at 11 + 31 - 1 = 41.
        QCOMPARE(cells.at(7 + leading).date, QDate(month.year(), month.month(), 1));
        QCOMPARE(cells.at(7 + leading + month.daysInMonth() - 1).date,
                 QDate(month.year(), month.month(), month.daysInMonth()));
        // Leading days count back from the last day of the previous month.
        if (leading > 0)
            QCOMPARE(cells.at(7).date.day(), QDate(month.year(), month.month(), 1).addDays(-1).day() - leading + 1);
    }

    // The strip is a single row without name cells or trailing days, so its length is the leading
    // days plus the days of the month: 6 + 31 = 37 for December 2024 and 3 + 29 = 32 for February
    // 2024.
    void stripShowsTheLeadingDaysAndTheMonth_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("columns");
        QTest::newRow("from Monday") << QDate(2021, 2, 10) << 28;
        QTest::newRow("from Sunday, 31 days") << QDate(2024, 12, 1) << 37;
        QTest::newRow("from Thursday, 29 days") << QDate(2024, 2, 1) << 32;
    }

    void stripShowsTheLeadingDaysAndTheMonth()
    {
        QFETCH(QDate, month);
        QFETCH(int, columns);
        const QList<CalendarCell> cells = CalendarModel::stripCells(month);
        QCOMPARE(cells.size(), columns);
        for (int p = 0; p < cells.size(); ++p) {
            // The two checks differ in source: the first takes the name from the position, the
            // second from the date. They agree only if the strip starts on a Monday and skips no
            // day.
            QCOMPARE(cells.at(p).columnName, CalendarModel::weekdays().at(p % 7));
            QCOMPARE(cells.at(p).columnName, CalendarModel::weekdays().at(cells.at(p).date.dayOfWeek() - 1));
        }
        QCOMPARE(cells.last().date, QDate(month.year(), month.month(), month.daysInMonth()));
    }

    void modelPassesTheTesterWhileItChanges()
    {
        CalendarModel model;
        // The tester listens to the model's signals and checks its consistency at each change, so
        // it has to be attached before the first change. In QtTest mode a violation fails the
        // test, even where no comparison below would notice it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 49);
        model.setIsBetween(true);
        // The tap changes roles without changing the rows, while the month and layout switches
        // below change the number of rows. The tester has to see both kinds of change.
        model.tap(rowOf(model, QStringLiteral("2024-03-10")));
        model.showNextMonth();
        model.setMonthGrid(false);
        QCOMPARE(model.rowCount(), 30); // April 2024 starts on a Monday
        model.setSelectedDay(QStringLiteral("2024-04-02"));
        model.showPreviousMonth();
        // March 2024 has 4 leading days in front of its 31.
        QCOMPARE(model.rowCount(), 4 + 31);
        model.setMonthGrid(true);
        QCOMPARE(model.cellCount(), 49);
    }

    void arrowsMoveByWholeMonths()
    {
        // The last day of a long month is the hard case for month steps, as February has no 31st.
        // The shown month is held as its first day, so two steps forward give 1 February and 1
        // March with nothing cut short. The instant is fixed before the model is built because the
        // model opens on the clock's month.
        clock->fix(QDateTime(QDate(2024, 1, 31), QTime(23, 10)));
        Utils::state().setLangCode(QStringLiteral("en"));
        CalendarModel model;
        QCOMPARE(model.shownMonthDate(), QDate(2024, 1, 1));
        QCOMPARE(model.title(), QStringLiteral("Jan 2024"));
        model.showNextMonth();
        QCOMPARE(model.shownMonthDate(), QDate(2024, 2, 1));
        model.showNextMonth();
        QCOMPARE(model.shownMonthDate(), QDate(2024, 3, 1));
        model.showPreviousMonth();
        QCOMPARE(model.shownMonthDate(), QDate(2024, 2, 1));
        // Goes back to the month of the fixed clock from whichever month is shown, here February.
        model.showCurrentMonth();
        QCOMPARE(model.shownMonthDate(), QDate(2024, 1, 1));
        // The static title takes the language as an argument, so these two checks do not depend on
        // the "en" set above for title().
        QCOMPARE(CalendarModel::monthTitle(QDate(2024, 1, 1), QStringLiteral("zh")), QStringLiteral("2024年1月"));
        QVERIFY(CalendarModel::monthTitle(QDate(2024, 1, 1), QStringLiteral("mn")).startsWith(QStringLiteral("2024 оны")));
        // The language and the instant are shared with the other tests, so both are put back.
        Utils::state().setLangCode(QStringLiteral("mn"));
        clock->fix(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    }

    void singleModeMarksOnlyTheSelectedDay()
    {
        CalendarModel model; // March 2024: 26–29 February and 1–7 April are shown too
        QSignalSpy tapped(&model, &CalendarModel::dayTapped);
        // 1 April is shown in the March grid as a trailing day, and 1 March is there too. Only the
        // first may be marked, so the match has to be by the whole date and not by the day number.
        model.setSelectedDay(QStringLiteral("2024-04-01"));
        QCOMPARE(countRole(model, CalendarModel::MarkedRole), 1);
        QVERIFY(model.data(model.index(rowOf(model, QStringLiteral("2024-04-01"))), CalendarModel::MarkedRole).toBool());
        QVERIFY(!model.data(model.index(rowOf(model, QStringLiteral("2024-03-01"))), CalendarModel::MarkedRole).toBool());
        model.tap(rowOf(model, QStringLiteral("2024-02-27")));
        // Row 3 is in the row of weekday names. The spy still holds one signal afterwards, so such
        // a tap is not reported at all.
        model.tap(3); // "Thu": no date
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.at(0).at(0).toString(), QStringLiteral("2024-02-27"));
        // The caller marks the day; the calendar keeps no selection of its own.
        QCOMPARE(model.selectedDay(), QStringLiteral("2024-04-01"));
    }

    // "between" counts the days strictly inside the range: 11 to 14 March gives 4. The tapped keys
    // must lie in the March 2024 grid, from 26 February to 7 April, or rowOf() finds no row for
    // them.
    void rangeTaps_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("between");
        QTest::newRow("start") << QStringList{"2024-03-10"} << QStringList{"2024-03-10/1"} << "2024-03-10" << "" << 0;
        QTest::newRow("start and end") << QStringList{"2024-03-10", "2024-03-15"}
                                       << QStringList{"2024-03-10/1", "2024-03-15/2"} << "2024-03-10" << "2024-03-15" << 4;
        // The model keeps the ends in the order they were tapped and still shades the days between
        // them. Putting them in order is left to the answer of the range choice.
        QTest::newRow("end before the start") << QStringList{"2024-03-10", "2024-03-05"}
                                              << QStringList{"2024-03-10/1", "2024-03-05/2"} << "2024-03-10" << "2024-03-05" << 4;
        QTest::newRow("same day") << QStringList{"2024-03-10", "2024-03-10"}
                                  << QStringList{"2024-03-10/1", "2024-03-10/2"} << "2024-03-10" << "2024-03-10" << 0;
        // With both ends set, the third tap sends two signals: the new start with role 1, then an
        // empty day with role 2 that clears the old end. A listener that ignored the second would
        // keep 15 March as the end.
        QTest::newRow("third tap starts again")
            << QStringList{"2024-03-10", "2024-03-15", "2024-03-20"}
            << QStringList{"2024-03-10/1", "2024-03-15/2", "2024-03-20/1", "/2"} << "2024-03-20" << "" << 0;
        // 29 February, the 31 days of March and 1 April make 33.
        QTest::newRow("across months") << QStringList{"2024-02-28", "2024-04-02"}
                                       << QStringList{"2024-02-28/1", "2024-04-02/2"} << "2024-02-28" << "2024-04-02" << 33;
    }

    void rangeTaps()
    {
        QFETCH(QStringList, taps);
        QFETCH(QStringList, reported);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, between);
        CalendarModel model;
        model.setIsBetween(true);
        QSignalSpy spy(&model, &CalendarModel::rangeTapped);
        for (const QString &key : taps)
            model.tap(rowOf(model, key));
        model.tap(0); // a weekday name changes nothing
        QCOMPARE(rangeSignals(spy), reported);
        QCOMPARE(model.startDay(), start);
        QCOMPARE(model.endDay(), end);
        // A range on a single day marks one cell, not two, so an end equal to the start adds
        // nothing.
        QCOMPARE(countRole(model, CalendarModel::MarkedRole), (start.isEmpty() ? 0 : 1) + (end.isEmpty() || end == start ? 0 : 1));
        QCOMPARE(countRole(model, CalendarModel::BetweenRole), between);
    }

    // "oneDayRange" decides what a start without an end means: the day is answered as both ends
    // when it is true, and the answer is empty when it is false.
    void rangeDialogAnswers_data()
    {
        QTest::addColumn<QString>("opensWithStart");
        QTest::addColumn<QString>("opensWithEnd");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<bool>("oneDayRange");
        QTest::addColumn<QString>("answer");
        QTest::newRow("nothing chosen") << "" << "" << QStringList{} << true << "";
        QTest::newRow("only a start: one day") << "" << "" << QStringList{"2024-03-10"} << true << "2024-03-10---2024-03-10";
        QTest::newRow("only a start, no one-day range") << "" << "" << QStringList{"2024-03-10"} << false << "";
        QTest::newRow("earlier end is swapped") << "" << "" << QStringList{"2024-03-10", "2024-03-05"} << true
                                                << "2024-03-05---2024-03-10";
        QTest::newRow("third tap: a new start") << "" << "" << QStringList{"2024-03-10", "2024-03-12", "2024-03-20"} << true
                                                << "2024-03-20---2024-03-20";
        QTest::newRow("opened range kept") << "2024-03-01" << "2024-03-09" << QStringList{} << true << "2024-03-01---2024-03-09";
        // The opening range already has both ends, so the first tap acts like a third one: 18
        // March becomes the start and the end is cleared. 16 March is then the end, and the answer
        // swaps the two.
        QTest::newRow("opened range, tap restarts") << "2024-03-01" << "2024-03-09" << QStringList{"2024-03-18", "2024-03-16"}
                                                    << true << "2024-03-16---2024-03-18";
    }

    void rangeDialogAnswers()
    {
        QFETCH(QString, opensWithStart);
        QFETCH(QString, opensWithEnd);
        QFETCH(QStringList, taps);
        QFETCH(bool, oneDayRange);
        QFETCH(QString, answer);
        // The dialog's calendar and its range, wired as the dialog wires them.
        CalendarModel model;
        // The opening range is given to the model and to the choice separately, and before they
        // are connected. From then on the choice learns of changes through rangeTapped alone, so
        // the model needs range mode before the first tap.
        model.setIsBetween(true);
        model.setStartDay(opensWithStart);
        model.setEndDay(opensWithEnd);
        RangeChoice choice;
        // The property is set by name. A misspelt or renamed property would still compile and
        // would only create a dynamic property, so the string has to follow any change in the
        // class.
        choice.setProperty("oneDayRange", oneDayRange);
        choice.setStartDay(opensWithStart);
        choice.setEndDay(opensWithEnd);
        connect(&model, &CalendarModel::rangeTapped, &choice, &RangeChoice::take);
        for (const QString &key : taps)
            model.tap(rowOf(model, key));
        QCOMPARE(choice.answer(), answer);
        const auto parsed = RangeChoice::parseAnswer(answer);
        // An empty answer must parse to no value, and any other answer in the table to a range
        // whose ends are in order.
        QCOMPARE(parsed.has_value(), !answer.isEmpty());
        if (parsed)
            QVERIFY(parsed->start <= parsed->end);
    }

    void sizes()
    {
        // Seven columns have six gaps of 1 between them, so a width of 600 leaves 594 / 7, about
        // 84.86, for each cell.
        const double s = (600.0 - 6) / 7;
        QCOMPARE(CalendarModel::cellSize(600), s);
        QCOMPARE(CalendarModel::rows(49), 7);
        QCOMPARE(CalendarModel::rows(14), 2);
        // The gaps between rows number one less than the rows: 6 for seven rows and 1 for two. The
        // other terms, 2 and 56, do not change with the rows. For 49 cells the height is 594 + 64
        // = 658.
        QCOMPARE(CalendarModel::naturalHeight(600, 49), 7 * s + 6 + 2 + 56);
        QCOMPARE(CalendarModel::naturalHeight(600, 14), 2 * s + 1 + 2 + 56);
        // Capped at the safe height less 200; a tall window keeps the natural height.
        QCOMPARE(CalendarModel::height(600, 49, 760), 560.0);
        // Here the cap would be 1200 - 200 = 1000, above the natural 658, so it has no effect. In
        // the case before it, 760 - 200 = 560 is the smaller value.
        QCOMPARE(CalendarModel::height(600, 49, 1200), 7 * s + 64);
        // Each pair of widths stands on both sides of a limit: 400 still gets the smaller font and
        // 500 still gets the wider ratio, so the limits themselves belong to the lower side.
        QCOMPARE(CalendarModel::dayFontSize(401), 18.0);
        QCOMPARE(CalendarModel::dayFontSize(400), 16.0);
        QCOMPARE(CalendarModel::rangeWidthRatio(501), 0.6);
        QCOMPARE(CalendarModel::rangeWidthRatio(500), 0.8);
        QCOMPARE(CalendarModel::singleWidthRatio(1000), 0.4);
    }

    // The one rule of every time field. An edit with a character its place refuses is refused
    // whole ("refused"): the field keeps the text it had.
    void timeRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("masked");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("complete");
        QTest::newRow("empty") << "" << false << "" << "00:00" << false << false;
        // No hour starts with 3 to 9, so such a digit is taken as the whole hour and gets its zero
        // at once. A lone 1 stays as typed, because a second digit may follow.
        QTest::newRow("a lone hour digit above 2") << "3" << false << "03" << "03:00" << false << false;
        QTest::newRow("a lone hour digit 7") << "7" << false << "07" << "07:00" << false << false;
        QTest::newRow("one digit") << "1" << false << "1" << "01:00" << false << false;
        QTest::newRow("hour 12") << "12" << false << "12" << "12:00" << false << false;
        QTest::newRow("hour 12 and colon") << "12:" << false << "12:" << "12:00" << false << false;
        // The colon is put in only when a minute digit needs it: "12" stays "12". A single minute
        // digit is completed with a zero in front, so "12:3" becomes "12:03" and not "12:30".
        QTest::newRow("the colon comes with a minute") << "123" << false << "12:3" << "12:03" << true << false;
        QTest::newRow("12:30") << "1230" << false << "12:30" << "12:30" << true << true;
        QTest::newRow("two digits") << "08" << false << "08" << "08:00" << false << false;
        QTest::newRow("hours and colon") << "08:" << false << "08:" << "08:00" << false << false;
        QTest::newRow("colon put in") << "083" << false << "08:3" << "08:03" << true << false;
        QTest::newRow("whole") << "0930" << false << "09:30" << "09:30" << true << true;
        QTest::newRow("typed colon kept") << "09:30" << false << "09:30" << "09:30" << true << true;
        QTest::newRow("a short hour with its colon") << "8:45" << false << "08:45" << "08:45" << true << true;
        QTest::newRow("2 then 3") << "23" << false << "23" << "23:00" << false << false;
        QTest::newRow("last minute of the day") << "2359" << false << "23:59" << "23:59" << true << true;
        QTest::newRow("23:59 typed with its colon") << "23:59" << false << "23:59" << "23:59" << true << true;
        // The second hour digit depends on the first: after a 2 only 0 to 3 can stand.
        QTest::newRow("2 then 4") << "24" << true << "" << "" << false << false;
        QTest::newRow("24:00") << "24:00" << true << "" << "" << false << false;
        QTest::newRow("2400") << "2400" << true << "" << "" << false << false;
        QTest::newRow("29:30") << "29:30" << true << "" << "" << false << false;
        QTest::newRow("2959") << "2959" << true << "" << "" << false << false;
        QTest::newRow("a refused first character") << "x930" << true << "" << "" << false << false;
        QTest::newRow("a colon first") << ":30" << true << "" << "" << false << false;
        QTest::newRow("a letter for the second hour digit") << "1x" << true << "" << "" << false << false;
        QTest::newRow("minute tens above 5") << "0860" << true << "" << "" << false << false;
        QTest::newRow("minutes from 60") << "1275" << true << "" << "" << false << false;
        QTest::newRow("a second colon") << "12::" << true << "" << "" << false << false;
        QTest::newRow("a letter for the last digit") << "08:4x" << true << "" << "" << false << false;
        QTest::newRow("a sixth character") << "123456" << true << "" << "" << false << false;
        QTest::newRow("letters among digits") << "a1b2c" << true << "" << "" << false << false;
        QTest::newRow("a letter first, then digits") << "a1b2" << true << "" << "" << false << false;
    }

    void timeRules()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, masked);
        QFETCH(QString, completed);
        QFETCH(bool, readable);
        QFETCH(bool, complete);

        // The field's validator refuses the same edits, and rewrites the others the same way with
        // the cursor after them.
        TimeMaskValidator validator;
        QString input = typed;
        int pos = int(typed.size());
        const QValidator::State state = validator.validate(input, pos);
        // A refused edit has no masked text to examine, so the row ends here.
        if (refused) {
            QCOMPARE(TimeText::mask(typed), std::optional<QString>());
            QCOMPARE(state, QValidator::Invalid);
            return;
        }
        // An empty field is a value holding an empty text, while a refusal is no value at all.
        // Comparing optionals keeps the two apart.
        QCOMPARE(TimeText::mask(typed), std::optional<QString>(masked));
        QCOMPARE(TimeText::complete(masked), completed);
        QCOMPARE(TimeText::isReadable(masked), readable);
        QCOMPARE(TimeText::isComplete(masked), complete);
        // Whatever the mask lets stand completes to a time of the day.
        QVERIFY(TimeText::isComplete(TimeText::complete(masked)));
        QCOMPARE(state, QValidator::Acceptable);
        QCOMPARE(input, masked);
        // The cursor has to move with the characters put in: "083" is passed with position 3 and
        // comes back as "08:3" with position 4.
        QCOMPARE(pos, int(masked.size()));
    }

    // Every hour of the day stands in a time field.
    void timeMaskKeepsEveryHourOfTheDay()
    {
        for (int hour = 0; hour < 24; ++hour) {
            const QString text = QStringLiteral("%1:15").arg(hour, 2, 10, QLatin1Char('0'));
            QCOMPARE(TimeText::mask(text), std::optional<QString>(text));
        }
    }

    void timeSheetAnswer_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("answer");
        QTest::newRow("unchanged") << "09:00" << "22:00" << "09:00---22:00";
        QTest::newRow("changed") << "08:30" << "21:15" << "08:30---21:15";
        // An emptied field falls back to the time it opened with, and so do "25:00", "24:00" and
        // "12:3" below. Note that "12:3" is not completed to 12:03 here.
        QTest::newRow("closing emptied") << "09:00" << "" << "09:00---22:00";
        QTest::newRow("25:00") << "25:00" << "22:00" << "09:00---22:00";
        QTest::newRow("24:00") << "09:00" << "24:00" << "09:00---22:00";
        QTest::newRow("12:3") << "12:3" << "22:00" << "09:00---22:00";
        // Hours without a minute digit do not fall back: the whole save is refused with a message.
        QTest::newRow("only hours refused") << "09:00" << "12" << "";
        QTest::newRow("hours and colon refused") << "12:" << "22:00" << "";
    }

    void timeSheetAnswer()
    {
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QString, answer);
        TestSupport::RecordingDialogs dialogs;
        TimeRangeForm form;
        form.setProperty("openInitial", TimeText::toHHmm(std::chrono::hours(9)));
        form.setProperty("closeInitial", TimeText::toHHmm(std::chrono::hours(22)));
        // Texts are set straight on the form, without a validator in between, so values that a
        // field's mask refuses, such as "25:00", reach save() too.
        form.setProperty("openText", open);
        form.setProperty("closeText", close);
        QSignalSpy finished(&form, &TimeRangeForm::finished);
        form.save();
        // An empty expected answer stands for a refusal: one message and no finished signal, so
        // the sheet has not reported a result.
        if (answer.isEmpty()) {
            QCOMPARE(finished.size(), 0);
            QCOMPARE(dialogs.infos, QStringList{Lang::get(QStringLiteral("field_incorrect_value"))});
        } else {
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.at(0).at(0).toString(), answer);
            QVERIFY(dialogs.infos.isEmpty());
        }
    }

    void dateTimeSheetAnswer_data()
    {
        QTest::addColumn<QString>("startDate");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("whole") << "2024-03-05" << "08:30" << "2024-03-10" << "17:00"
                               << "2024-03-05 08:30---2024-03-10 17:00" << "";
        // Each side is the date, a space and the time, and the space stays when the date is empty.
        // That is why the answer begins with a space and has another after the dashes.
        QTest::newRow("no dates: empty date parts") << "" << "08:00" << "" << "17:00" << " 08:00--- 17:00" << "";
        QTest::newRow("same moment") << "2024-03-05" << "08:00" << "2024-03-05" << "08:00"
                                     << "2024-03-05 08:00---2024-03-05 08:00" << "";
        QTest::newRow("incomplete start time") << "2024-03-05" << "08:3" << "2024-03-10" << "17:00" << ""
                                               << "field_incorrect_value";
        QTest::newRow("empty end time") << "" << "08:00" << "" << "" << "" << "field_incorrect_value";
        // On the same day the times decide, and on different days the dates do. Equal moments are
        // accepted, as the row "same moment" shows.
        QTest::newRow("start after end on one day") << "2024-03-05" << "18:00" << "2024-03-05" << "09:00" << ""
                                                    << "start_after_end";
        QTest::newRow("start day after end day") << "2024-03-11" << "08:00" << "2024-03-10" << "17:00" << ""
                                                 << "start_after_end";
    }

    void dateTimeSheetAnswer()
    {
        QFETCH(QString, startDate);
        QFETCH(QString, startTime);
        QFETCH(QString, endDate);
        QFETCH(QString, endTime);
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        // The static function returns either an answer or the key of a message, with the other one
        // empty. The form is then given the same values and must reach the same result.
        const auto outcome = DateTimeRangeForm::answerFor(startDate, startTime, endDate, endTime);
        QCOMPARE(outcome.answer, answer);
        QCOMPARE(outcome.refusal, refusal);

        // Through the form: a refusal is a message and no answer.
        TestSupport::RecordingDialogs dialogs;
        DateTimeRangeForm form;
        if (!startDate.isEmpty())
            form.takeRange(startDate + QStringLiteral("---") + endDate);
        form.setStartTime(startTime);
        form.setEndTime(endTime);
        QSignalSpy finished(&form, &DateTimeRangeForm::finished);
        form.save();
        QCOMPARE(finished.size(), refusal.isEmpty() ? 1 : 0);
        QCOMPARE(dialogs.infos, refusal.isEmpty() ? QStringList() : QStringList{Lang::get(refusal)});
    }

    void dateTimeSheetFields()
    {
        DateTimeRangeForm form;
        QSignalSpy focus(&form, &DateTimeRangeForm::endTimeFocusWanted);
        // A start time left after one digit, two digits, or a minute digit is completed.
        for (const auto &[typed, completed] : {std::pair{"1", "01:00"}, std::pair{"08", "08:00"}, std::pair{"08:3", "08:03"}}) {
            form.setStartTime(QString::fromLatin1(typed));
            form.completeStartTime();
            QCOMPARE(form.startTime(), QString::fromLatin1(completed));
        }
        // Only typing the fifth character moves the focus on; completing does not count.
        QCOMPARE(focus.size(), 0);
        // After the loop the field already holds five characters. It is set back to four first, so
        // that the next text is the one that adds the fifth.
        form.setStartTime(QStringLiteral("08:3"));
        form.setStartTime(QStringLiteral("08:30"));
        QCOMPARE(focus.size(), 1);
        // The end time has not been set in this test, so completing it starts from an empty text.
        form.completeEndTime();
        QCOMPARE(form.endTime(), QStringLiteral("00:00"));

        // The range dialog fills both dates, start first; a range without an end changes nothing.
        form.takeRange(QStringLiteral("2024-03-05---2024-03-10"));
        QCOMPARE(form.startDate(), QStringLiteral("2024-03-05"));
        QCOMPARE(form.endDate(), QStringLiteral("2024-03-10"));
        form.takeRange(QString());
        QCOMPARE(form.startDate(), QStringLiteral("2024-03-05"));
    }

    void periodSheet()
    {
        clock->fix(QDateTime(QDate(2024, 3, 20), QTime(15, 45)));
        TestSupport::RecordingDialogs dialogs;
        PeriodForm form;
        // A new form runs from the start of the current month to the present minute, which is why
        // the end carries 15:45. Once a day is taken for an end, the time becomes the start of
        // that day, as the parsed period below shows.
        QCOMPARE(form.start(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        QCOMPARE(form.end(), QDateTime(QDate(2024, 3, 20), QTime(15, 45)));
        QCOMPARE(form.startText(), QStringLiteral("2024.03.01"));
        QCOMPARE(form.endText(), QStringLiteral("2024.03.20"));

        // "yes" keeps the tapped day; each tap shows at once.
        form.beginEdit(PeriodForm::startField);
        // A taken day changes the form at once, but endEdit() decides whether it stays.
        // beginEdit() has to come first, because it marks the choice to which a cancelled edit
        // returns.
        form.takeDay(QDate(2024, 3, 4));
        QCOMPARE(form.startText(), QStringLiteral("2024.03.04"));
        form.takeDay(QDate(2024, 3, 5));
        form.endEdit(DialogAnswer::yes);
        QCOMPARE(form.startText(), QStringLiteral("2024.03.05"));

        // "no" and a dismissal go back to the previous choice, not to the first of the month.
        for (const DialogAnswer answer : {DialogAnswer::no, DialogAnswer::none}) {
            form.beginEdit(PeriodForm::startField);
            form.takeDay(QDate(2024, 3, 7));
            QCOMPARE(form.startText(), QStringLiteral("2024.03.07"));
            form.endEdit(answer);
            QCOMPARE(form.start(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        }

        // A start after the end is refused with a message.
        QSignalSpy finished(&form, &PeriodForm::finished);
        form.beginEdit(PeriodForm::endField);
        // The start is 5 March by now, so an end on 2 March comes before it. The edit itself is
        // accepted, and the order is checked only in done().
        form.takeDay(QDate(2024, 3, 2));
        form.endEdit(DialogAnswer::yes);
        form.done();
        QCOMPARE(finished.size(), 0);
        QCOMPARE(dialogs.infos, QStringList{Lang::get(QStringLiteral("start_after_end"))});

        // The refused form stays usable: correcting the end and calling done() again gives the one
        // finished signal.
        form.beginEdit(PeriodForm::endField);
        form.takeDay(QDate(2024, 3, 12));
        form.endEdit(DialogAnswer::yes);
        form.done();
        QCOMPARE(finished.size(), 1);
        const auto period = PeriodForm::parseAnswer(finished.at(0).at(0).toString());
        QVERIFY(period);
        QCOMPARE(period->start, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QCOMPARE(period->end, QDateTime(QDate(2024, 3, 12), QTime(0, 0)));
        QVERIFY(!PeriodForm::parseAnswer(QString()));
        clock->fix(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    }

    // Paraguay moved its clocks from 00:00 to 01:00 on 2023-10-01: a period from that day starts
    // at its first moment.
    void periodFromADayWithoutMidnight()
    {
        // A failed comparison returns from the test at once, so the clock is restored by a guard
        // and not by a last line. The guard is declared before the zone object and therefore runs
        // after that object is destroyed.
        const auto back = qScopeGuard([this] { clock->fix(QDateTime(QDate(2024, 3, 15), QTime(10, 30))); });
        // The date-times below are built in local time, so the zone has to be set before them. In
        // another zone 00:00 would exist on that day and the case would test nothing.
        const LocalZone asuncion("America/Asuncion");
        clock->fix(QDateTime(QDate(2023, 10, 15), QTime(9, 0)));
        // The expected moment is written as 01:00 because 00:00 does not exist there on 1 October.
        // The same value is expected three ways: as the default start, as a tapped start and as a
        // tapped end.
        const QDateTime firstOfOctober(QDate(2023, 10, 1), QTime(1, 0));
        PeriodForm form;
        QCOMPARE(form.start(), firstOfOctober);
        QCOMPARE(form.startText(), QStringLiteral("2023.10.01"));
        form.beginEdit(PeriodForm::startField);
        form.takeDay(QDate(2023, 10, 1));
        form.endEdit(DialogAnswer::yes);
        QCOMPARE(form.start(), firstOfOctober);
        form.beginEdit(PeriodForm::endField);
        form.takeDay(QDate(2023, 10, 1));
        form.endEdit(DialogAnswer::yes);
        QCOMPARE(form.end(), firstOfOctober);
        QSignalSpy finished(&form, &PeriodForm::finished);
        // Both ends are the same moment, which is a valid period, and it has to survive being
        // written as text and parsed back.
        form.done();
        QCOMPARE(finished.size(), 1);
        const auto period = PeriodForm::parseAnswer(finished.at(0).at(0).toString());
        QVERIFY(period);
        QCOMPARE(period->start, firstOfOctober);
        QCOMPARE(period->end, firstOfOctober);
    }
};

// Runs the tests with a QCoreApplication only, so nothing tested here may need a window. The moc
// file is included below because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
