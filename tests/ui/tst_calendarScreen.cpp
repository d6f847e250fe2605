/*
 * Drives the day, range, date-time and time pickers and the day strip with clicks and key presses
 * in a window, and compares the answer each picker's task gives. The clock stands at 20 March
 * 2024, 15:45, so the names of the day cells and the default times are known beforehand. A picker
 * test starts the task and keeps it, waits until the items are there and have settled, acts on
 * them, and awaits the task last. The window is shared by the whole case, so overlays are closed
 * after each test.
 */
#include "fixedClock.h"
#include "datePickers.h"
#include "lang.h"
#include "screenHarness.h"
#include "testSupport.h"
#include "theme.h"
#include "utils.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

#include "vurnPlugins.h"

using TestSupport::await;

namespace {
// The strip starts hidden and only stripMarksTheSelectedDay shows it. Half of the 1000 px window
// gives the 500 px width which that test calculates with.
const QByteArray windowQml = ScreenHarness::kitWindow(1000, 900, R"(
    // The strip, as the daily sale plan shows it.
    MyCustomDate {
        objectName: "strip"
        visible: false
        x: 16
        y: 16
        monthGrid: false
        widthRatio: 0.5
        selectedDay: "2024-03-08"
    }
)");
} // namespace

// QObject has to stay the first base class, as moc requires.
class TestCalendarScreens : public QObject, public ScreenHarness
{
    Q_OBJECT

public:
    TestCalendarScreens()
        : ScreenHarness({.pictures = QStringLiteral("calendar")})
    {
    }

private:
    // The whole case runs at one instant; each test installs it again in its fresh state.
    std::unique_ptr<FixedClock> clock;

private slots:
    // Every test starts from a new application state.
    void init()
    {
        // Qt Test runs initTestCase before the first init, so the clock already exists here.
        TestSupport::freshState();
        clock->install();
    }

    void initTestCase()
    {
        TestSupport::isolate();
        // This instant comes back as the untouched end of the period in
        // periodSheetWithTheDayDialog, so changing it changes the expected values there.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 20), QTime(15, 45)));
        QVERIFY2(open(windowQml, QStringLiteral("tst_calendar")), qPrintable(failure()));
    }

    void cleanupTestCase()
    {
        // The window closes before the clock is released, so it never runs on without the fixed
        // time.
        closeWindow();
        clock.reset();
    }

    void cleanup()
    {
        // Runs after a failed test too. An overlay left open would give the next test a second
        // item of the same name, such as rangeDone.
        QVERIFY(closeOverlays());
    }

    void rangeDialogAnswersTheChosenDays()
    {
        auto task = monthDialogBetween(std::nullopt, std::nullopt);
        QVERIFY(waitFor(QStringLiteral("calendarDay_2024-03-10")));
        QVERIFY(waitSettled());
        // A sixth week: 31 March 2024 is a Sunday on the sixth row.
        QVERIFY(find(QStringLiteral("calendarDay_2024-03-31")));
        // The grid is filled past the end of March: days of the next month have cells too.
        QVERIFY(find(QStringLiteral("calendarDay_2024-04-07")));
        // The later day is tapped first, yet the answer checked below runs from 5 to 10 March: the
        // range is ordered by date, not by tap.
        click(find(QStringLiteral("calendarDay_2024-03-10")));
        click(find(QStringLiteral("calendarDay_2024-03-05")));
        save(QStringLiteral("range"));
        // The arrows page through the months and keep the range.
        click(find(QStringLiteral("calendarNext")));
        // 30 April lies beyond the few trailing days of the March grid, so finding it proves that
        // the page turned.
        QVERIFY(find(QStringLiteral("calendarDay_2024-04-30")));
        click(find(QStringLiteral("calendarPrevious")));
        click(find(QStringLiteral("rangeDone")));
        const auto answer = await(std::move(task), 3000);
        // The outer optional is empty when the task did not finish in 3000 ms, the inner one when
        // the dialog closed without a choice.
        QVERIFY(answer && answer->has_value());
        QCOMPARE((*answer)->start, QDate(2024, 3, 5));
        QCOMPARE((*answer)->end, QDate(2024, 3, 10));
    }

    void timeSheetSavesTheTypedTimes()
    {
        // The closing hour comes before the opening hour in this call: 22 fills closeTimeInput and
        // 9 fills openTimeInput.
        auto task = startAndEndTimePickerModal(std::chrono::hours(22), std::chrono::hours(9), QStringLiteral("Opening hours"));
        QQuickItem *close = waitFor(QStringLiteral("closeTimeInput"));
        QVERIFY(close);
        QVERIFY(waitSettled());
        QCOMPARE(textOf(QStringLiteral("openTimeInput")), QStringLiteral("09:00"));
        QCOMPARE(close->property("text").toString(), QStringLiteral("22:00"));
        click(find(QStringLiteral("closeTimeClear")));
        // Typed keys go to the item with the focus, so typing has to wait until the clear button
        // has handed it over.
        QTRY_VERIFY(close->hasActiveFocus());
        // The mask refuses the 9 that would make the hour 29 at once, and puts the colon in.
        type(QStringLiteral("29130"));
        // The keys in turn: 2 is taken, 9 is dropped, then 1, 3 and 0 follow, which reads 21:30.
        QCOMPARE(close->property("text").toString(), QStringLiteral("21:30"));
        save(QStringLiteral("time-sheet"));
        click(find(QStringLiteral("timeRangeSave")));
        const auto answer = await(std::move(task), 3000);
        QVERIFY(answer && answer->has_value());
        QCOMPARE((*answer)->start, QStringLiteral("09:00"));
        QCOMPARE((*answer)->end, QStringLiteral("21:30"));
    }

    void timeSheetRefusesAnUnreadableTime()
    {
        auto task = startAndEndTimePickerModal(std::chrono::hours(22), std::chrono::hours(9), QStringLiteral("Opening hours"));
        QVERIFY(waitFor(QStringLiteral("openTimeInput")));
        QVERIFY(waitSettled());
        click(find(QStringLiteral("openTimeClear")));
        // An hour alone is refused on saving here, while the date-time sheet completes a lone "17"
        // to 17:00.
        type(QStringLiteral("12"));
        click(find(QStringLiteral("timeRangeSave")));
        QVERIFY(waitFor(QStringLiteral("alertNote")));
        QCOMPARE(textOf(QStringLiteral("alertNote")), Lang::get(QStringLiteral("field_incorrect_value")));
        save(QStringLiteral("time-sheet-refused"));
        // The sheet stays open under the message.
        QVERIFY(find(QStringLiteral("timeRangeSave")));
        // The refused save left the task waiting. Closing the sheet ends it with an empty answer,
        // so this has to come before the await.
        QVERIFY(closeOverlays());
        const auto answer = await(std::move(task), 3000);
        QVERIFY(answer && !answer->has_value());
    }

    void dateTimeSheetRegistersAPeriod()
    {
        auto task = startAndEndDatePickerModal();
        QVERIFY(waitFor(QStringLiteral("startDateTap")));
        QVERIFY(waitSettled());
        // One dialog fills both dates, whichever of the two fields opened it.
        click(find(QStringLiteral("endDateTap")));
        QVERIFY(waitFor(QStringLiteral("calendarDay_2024-03-10")));
        QVERIFY(waitSettled());
        click(find(QStringLiteral("calendarDay_2024-03-10")));
        click(find(QStringLiteral("calendarDay_2024-03-05")));
        click(find(QStringLiteral("rangeDone")));
        // The fields are read only after the range dialog has gone.
        QTRY_VERIFY(!find(QStringLiteral("rangeDone")));
        QCOMPARE(textOf(QStringLiteral("startDateInput")), QStringLiteral("2024-03-05"));
        QCOMPARE(textOf(QStringLiteral("endDateInput")), QStringLiteral("2024-03-10"));

        click(find(QStringLiteral("startTimeInput")));
        type(QStringLiteral("0830"));
        // Five characters hand the focus to the end time; leaving "17" there completes it.
        QTRY_VERIFY(find(QStringLiteral("endTimeInput")));
        QTRY_VERIFY(find(QStringLiteral("endTimeInput"))->hasActiveFocus());
        // An hour that cannot be is refused as it is typed, not at "Бүртгэх".
        type(QStringLiteral("29"));
        QCOMPARE(textOf(QStringLiteral("endTimeInput")), QStringLiteral("2"));
        // The 2 has to go first: with it in place, the next digits would continue the hour 2
        // instead of starting 17.
        QTest::keyClick(window, Qt::Key_Backspace);
        QCOMPARE(textOf(QStringLiteral("endTimeInput")), QString());
        type(QStringLiteral("17"));
        save(QStringLiteral("date-time-sheet"));
        click(find(QStringLiteral("dateTimeRegister")));
        const auto answer = await(std::move(task), 3000);
        QVERIFY(answer && answer->has_value());
        QCOMPARE((*answer)->start, QStringLiteral("2024-03-05 08:30"));
        QCOMPARE((*answer)->end, QStringLiteral("2024-03-10 17:00"));
    }

    void periodSheetWithTheDayDialog()
    {
        auto task = chooseStartEndDate();
        QQuickItem *start = waitFor(QStringLiteral("periodStart"));
        QVERIFY(start);
        QVERIFY(waitSettled());
        save(QStringLiteral("period-sheet"));
        // The search is limited to the start row, so a tile of the same name elsewhere is not hit.
        click(find(QStringLiteral("tileTap"), start));
        QVERIFY(waitFor(QStringLiteral("dateDialogYes")));
        QVERIFY(waitSettled());
        click(find(QStringLiteral("calendarDay_2024-03-05")));
        // The row shows the tapped day at once, and the dialog marks it.
        QTRY_VERIFY(find(QStringLiteral("periodDate"), start));
        QTRY_COMPARE(find(QStringLiteral("periodDate"), start)->property("text").toString(), QStringLiteral("2024.03.05"));
        save(QStringLiteral("date-dialog"));
        click(find(QStringLiteral("dateDialogYes")));
        QTRY_VERIFY(!find(QStringLiteral("dateDialogYes")));
        click(find(QStringLiteral("periodDone")));
        const auto answer = await(std::move(task), 3000);
        QVERIFY(answer && answer->has_value());
        // A chosen day starts at midnight, while the untouched end keeps the current time of the
        // fixed clock, minutes included.
        QCOMPARE((*answer)->start, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QCOMPARE((*answer)->end, QDateTime(QDate(2024, 3, 20), QTime(15, 45)));
    }

    void stripMarksTheSelectedDay()
    {
        QQuickItem *strip = window->findChild<QQuickItem *>(QStringLiteral("strip"));
        QVERIFY(strip);
        strip->setVisible(true);
        QVERIFY(find(QStringLiteral("calendarDay_2024-03-08"), strip));
        // Unlike the month grid, the strip holds no days of the next month.
        QVERIFY(!find(QStringLiteral("calendarDay_2024-04-01"), strip));
        // Seven cells share 500 px with six gaps of 1 px: 494 / 7 is about 70.57. Two rows then
        // make the height about 141.14 + 59 = 200.14.
        const double cell = (500.0 - 6) / 7;
        QCOMPARE(strip->height(), 2 * cell + 1 + 2 + 56);
        // The strip scrolls sideways to the second week, where the 8th is marked.
        QVERIFY(find(QStringLiteral("calendarCells"), strip));
        // Seven cells, each with its gap, are 7 * 71.57 = 501 px, so this moves the strip by
        // exactly one week.
        find(QStringLiteral("calendarCells"), strip)->setProperty("contentX", 7 * (cell + 1));
        QVERIFY(find(QStringLiteral("calendarDay_2024-03-08"), strip));
        QCOMPARE(find(QStringLiteral("calendarDay_2024-03-08"), strip)->property("color").value<QColor>(), QColor(0xEF972C));
        QVERIFY(find(QStringLiteral("calendarDay_2024-03-09"), strip));
        // The neighbouring day keeps the plain colour, which shows that the mark is on the
        // selected day and not on the whole week.
        QCOMPARE(find(QStringLiteral("calendarDay_2024-03-09"), strip)->property("color").value<QColor>(), Theme::instance()->onBackground());
        save(QStringLiteral("strip"));
    }
};

// The main function makes a GUI application, which the window needs. The moc output is included
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestCalendarScreens)
#include "tst_calendarScreen.moc"
