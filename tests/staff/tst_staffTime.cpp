/*
 * Checks the time arithmetic behind the attendance pages with tables of cases: how typed or pasted
 * text becomes a time, how an arrival and a departure become moments on a day or on a sheet, and
 * how sums, lengths and the chooser's height come out. Each function ending in _data fills the
 * table for the test of the same name, which then runs once per row. Two rules return throughout
 * the placements: a departure that is not later than the arrival falls on the next day, and a
 * departure of 00:00 means that none was entered.
 */
#include "attendanceItem.h"
#include "attendanceLogsModel.h"
#include "staffChooser.h"
#include "staffTime.h"
#include "timeText.h"
#include "localZone.h"
#include "testSupport.h"

#include <QtTest>

namespace {
// Without a zone a QDateTime is in local time, so the expected moments are read in the same zone
// as the placed ones, whatever machine runs the test.
QDateTime at(const QDate &day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute));
}

// Two days in a row: a shift that passes midnight starts on day0 and ends on day1.
const QDate day0(2024, 5, 3);
const QDate day1(2024, 5, 4);
} // namespace

// The time rules of the attendance screens, without a window or a service.
class TestStaffTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // An edit of a time field, typed (the field's text after one key) or pasted (a whole text
    // over the field): the field shows the edit as the kit's time mask writes it, or keeps its text
    // when a character of the edit is refused. The field's validator and the editor's text agree.
    void fieldEdits_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("shown");

        QTest::newRow("typed: a digit") << "1" << "12" << "12";
        QTest::newRow("typed: a minute brings the colon") << "12" << "123" << "12:3";
        // No hour starts with a digit above 2, so 7 can only mean 07 and gets its zero at once. A
        // 1 or a 2 has to wait for a second digit.
        QTest::newRow("typed: a lone hour above 2") << "" << "7" << "07";
        QTest::newRow("typed: 9 after 2 is refused") << "2" << "29" << "2";
        // The key need not come at the end of the text: here the 9 lands between the 1 and the 2,
        // and the field goes back to 12:30 as a whole.
        QTest::newRow("typed: 9 put into an hour is refused") << "12:30" << "192:30" << "12:30";
        QTest::newRow("typed: minute 7 is refused") << "12:" << "12:7" << "12:";
        QTest::newRow("typed: a letter is refused") << "08:4" << "08:4x" << "08:4";
        QTest::newRow("pasted: 29:30 is refused") << "" << "29:30" << "";
        QTest::newRow("pasted: 29:30 over a time is refused") << "08:15" << "29:30" << "08:15";
        // The last hour is 23, so midnight can be written only as 00:00. The same limit refuses a
        // typed 4 after a 2 below.
        QTest::newRow("pasted: 24:00 is refused") << "00:00" << "24:00" << "00:00";
        QTest::newRow("pasted: a refused first character") << "" << "x930" << "";
        QTest::newRow("pasted: a refused first character over a time") << "08:15" << "x930" << "08:15";
        QTest::newRow("typed: 4 after 2 is refused") << "2" << "24" << "2";
        QTest::newRow("typed: 3 after 2") << "2" << "23" << "23";
        QTest::newRow("pasted: 23:59") << "00:00" << "23:59" << "23:59";
        QTest::newRow("pasted: a valid time") << "00:00" << "21:45" << "21:45";
        QTest::newRow("pasted: a valid time without its colon") << "" << "0930" << "09:30";
    }
    void fieldEdits()
    {
        QFETCH(QString, before);
        QFETCH(QString, edited);
        QFETCH(QString, shown);

        // The field: a refused edit is undone, an accepted one is written as the validator puts it.
        TimeMaskValidator validator;
        // validate() takes the text by reference and may rewrite it, as it does when 123 becomes
        // 12:3. It works on a copy so that `edited` reaches the model below unchanged.
        QString input = edited;
        int pos = int(input.size());
        const QValidator::State state = validator.validate(input, pos);
        // The rewritten text counts only when the state is not Invalid. For 2 edited to 29 the
        // state is Invalid, so the field is expected to keep its 2.
        QCOMPARE(state == QValidator::Invalid ? before : input, shown);

        // The editor's arrival text, set from the field.
        TimeRegistrationModel model;
        model.setArrivalText(before);
        // Each starting text must pass the mask unchanged, even an unfinished one such as 12: or
        // 08:4. Otherwise the next check could not tell a refused edit from a text that was never
        // taken.
        QCOMPARE(model.arrivalText(), before);
        model.setArrivalText(edited);
        // A refused edit leaves the text set two lines above, which is why `before` has to be set
        // first.
        QCOMPARE(model.arrivalText(), shown);
    }

    void dayPlacement_data()
    {
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QString>("departure");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");

        QTest::newRow("day shift") << "09:00" << "17:30" << at(day0, 9, 0) << at(day0, 17, 30);
        QTest::newRow("night shift") << "22:00" << "06:00" << at(day0, 22, 0) << at(day1, 6, 0);
        // Equal times give a shift of a full 24 hours, not one of no length.
        QTest::newRow("departure equal to arrival") << "10:00" << "10:00" << at(day0, 10, 0) << at(day1, 10, 0);
        // 00:00 is what an untouched field holds, so it gives an invalid moment on its own side
        // only; the other side is still placed.
        QTest::newRow("departure not entered") << "09:00" << "00:00" << at(day0, 9, 0) << QDateTime();
        QTest::newRow("arrival not entered") << "00:00" << "17:00" << QDateTime() << at(day0, 17, 0);
        QTest::newRow("neither") << "00:00" << "00:00" << QDateTime() << QDateTime();
    }
    void dayPlacement()
    {
        QFETCH(QString, arrival);
        QFETCH(QString, departure);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const StaffTime::Placed placed = StaffTime::placeOnDay(day0, arrival, departure);
        QCOMPARE(placed.start, start);
        QCOMPARE(placed.end, end);
        // With one side not entered there is no order to check.
        if (placed.start.isValid() && placed.end.isValid())
            QVERIFY(placed.end > placed.start);
    }

    // A shift on a day whose clock skips an hour keeps its wall-clock times; a time the clock
    // skips is the first moment after the gap.
    void dayPlacementOnASummerTimeChange_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QString>("departure");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        // Days from `day` to the date of the end: 0 for a shift within the day, 1 for one that
        // passes midnight.
        QTest::addColumn<int>("endDays");
        // Santiago's clock goes from 00:00 to 01:00 on 5 September 2027: that day has no midnight.
        const QDate santiago(2027, 9, 5);
        QTest::newRow("a day without midnight") << QByteArray("America/Santiago") << santiago << "09:00" << "17:30"
                                                << QTime(9, 0) << QTime(17, 30) << 0;
        // The shift starts on 4 September at 22:00 and ends on the 5th at 06:00. That is eight
        // hours on the clock but seven in real time, so adding a fixed length to the start would
        // end it at 07:00.
        QTest::newRow("a night shift into it") << QByteArray("America/Santiago") << santiago.addDays(-1) << "22:00"
                                               << "06:00" << QTime(22, 0) << QTime(6, 0) << 1;
        // 00:30 lies in the gap from 00:00 to 01:00, so the shift starts at 01:00, still on the
        // same day.
        QTest::newRow("a time the clock skips") << QByteArray("America/Santiago") << santiago << "00:30" << "08:00"
                                                << QTime(1, 0) << QTime(8, 0) << 0;
        // Berlin's clock goes from 02:00 to 03:00 on 28 March 2027.
        QTest::newRow("a skipped hour within the day") << QByteArray("Europe/Berlin") << QDate(2027, 3, 28) << "02:30"
                                                       << "10:00" << QTime(3, 0) << QTime(10, 0) << 0;
    }
    void dayPlacementOnASummerTimeChange()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(QString, arrival);
        QFETCH(QString, departure);
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(int, endDays);
        // The zone has to be in force before the placement, because a local date-time gets its
        // gaps from the zone of the moment, and it must stay so while the results are read.
        const LocalZone local(zone);
        const StaffTime::Placed placed = StaffTime::placeOnDay(day, arrival, departure);
        QVERIFY(placed.start.isValid());
        QVERIFY(placed.end.isValid());
        // Date and time are compared apart, so the expectation does not depend on how QDateTime
        // itself settles a time that the clock skips.
        QCOMPARE(placed.start.date(), day);
        QCOMPARE(placed.start.time(), start);
        QCOMPARE(placed.end.date(), day.addDays(endDays));
        QCOMPARE(placed.end.time(), end);
        QVERIFY(placed.end > placed.start);
    }

    // The sheet's own start and end decide on which day a time falls, so the same kind of entry is
    // tried on a sheet within one day and on one that runs from 20:00 to 08:00 the next morning.
    void sheetPlacement_data()
    {
        QTest::addColumn<QDateTime>("sheetStart");
        QTest::addColumn<QDateTime>("sheetEnd");
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QString>("departure");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");

        const QDateTime sameStart = at(day0, 8, 0);
        const QDateTime sameEnd = at(day0, 23, 0);
        const QDateTime twoStart = at(day0, 20, 0);
        const QDateTime twoEnd = at(day1, 8, 0);

        // A sheet within one day.
        QTest::newRow("same day, morning to morning") << sameStart << sameEnd << "08:00" << "11:30" << at(day0, 8, 0) << at(day0, 11, 30);
        QTest::newRow("same day, morning to afternoon") << sameStart << sameEnd << "09:00" << "17:30" << at(day0, 9, 0) << at(day0, 17, 30);
        // The sheet ends at 23:00 but the shift runs on to 02:00 the next day: the sheet's end
        // does not cut a shift short.
        QTest::newRow("same day, evening to night") << sameStart << sameEnd << "18:00" << "02:00" << at(day0, 18, 0) << at(day1, 2, 0);
        QTest::newRow("same day, afternoon to evening") << sameStart << sameEnd << "13:00" << "22:15" << at(day0, 13, 0) << at(day0, 22, 15);
        QTest::newRow("same day, departure before arrival before noon") << sameStart << sameEnd << "09:00" << "03:00" << at(day0, 9, 0) << at(day1, 3, 0);
        QTest::newRow("same day, departure before arrival after noon") << sameStart << sameEnd << "20:00" << "13:00" << at(day0, 20, 0) << at(day1, 13, 0);
        // A sheet over two days.
        QTest::newRow("two days, departure hour below arrival's") << twoStart << twoEnd << "09:00" << "03:00" << at(day0, 9, 0) << at(day1, 3, 0);
        // On a sheet over midnight 01:00 belongs to the second day, so the whole shift moves to
        // day1 although its departure is later than its arrival.
        QTest::newRow("two days, both after midnight") << twoStart << twoEnd << "01:00" << "07:00" << at(day1, 1, 0) << at(day1, 7, 0);
        // The hours lie outside the sheet's 20:00 to 08:00, yet the shift is kept and stays on the
        // first day.
        QTest::newRow("two days, morning to afternoon") << twoStart << twoEnd << "10:00" << "14:00" << at(day0, 10, 0) << at(day0, 14, 0);
        QTest::newRow("two days, night shift") << twoStart << twoEnd << "22:00" << "06:00" << at(day0, 22, 0) << at(day1, 6, 0);
        QTest::newRow("two days, evening") << twoStart << twoEnd << "20:00" << "23:30" << at(day0, 20, 0) << at(day0, 23, 30);
        // Fields left empty.
        QTest::newRow("arrival at midnight") << twoStart << twoEnd << "00:00" << "06:00" << at(day1, 0, 0) << at(day1, 6, 0);
        // The two fields differ here: an arrival of 00:00 on a two-day sheet is the midnight that
        // begins day1, as in the row above, while a departure of 00:00 still gives no end. In
        // dayPlacement both count as not entered.
        QTest::newRow("departure not entered") << twoStart << twoEnd << "22:00" << "00:00" << at(day0, 22, 0) << QDateTime();
    }
    void sheetPlacement()
    {
        QFETCH(QDateTime, sheetStart);
        QFETCH(QDateTime, sheetEnd);
        QFETCH(QString, arrival);
        QFETCH(QString, departure);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const StaffTime::Placed placed = StaffTime::placeOnSheet(sheetStart, sheetEnd, arrival, departure);
        QCOMPARE(placed.start, start);
        QCOMPARE(placed.end, end);
    }

    void totals()
    {
        QList<AttendanceItem> items(3);
        items[0].salary = 67500;
        items[0].workedTime = 9;
        items[1].salary = 24000.5;
        items[1].workedTime = 6;
        // This item gets no salary, and its default adds nothing: 67500 + 24000.5 = 91500.5. Its
        // time does count: 9 + 6 + 8.25 = 23.25.
        items[2].workedTime = 8.25;
        QCOMPARE(StaffTime::salaryTotal(items), 91500.5);
        QCOMPARE(StaffTime::workedTotal(items), 23.25);
        QCOMPARE(StaffTime::salaryTotal({}), 0.0);
    }

    void lengthText_data()
    {
        // Hours and minutes are each padded with a space to two places, which keeps lengths
        // aligned under each other. 605 minutes are 10 hours and 5 minutes, so two spaces stand
        // before the 5: the separator and the padding.
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("8 h 30") << qint64(510) << QString::fromUtf8(" 8ц 30м");
        QTest::newRow("1 h 30") << qint64(90) << QString::fromUtf8(" 1ц 30м");
        QTest::newRow("10 h 5") << qint64(605) << QString::fromUtf8("10ц  5м");
    }
    void lengthText()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(StaffTime::lengthText(minutes), text);
    }

    void chooserHeight_data()
    {
        // The height does not grow steadily. None and six fit (count + 1) × 56, which gives 56 and
        // 7 × 56 = 392; at seven it drops to 5 × 56 = 280 and is still that at twenty.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::newRow("none") << 0 << 56;
        QTest::newRow("six") << 6 << 392;
        QTest::newRow("seven") << 7 << 280;
        QTest::newRow("twenty") << 20 << 280;
    }
    void chooserHeight()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        QCOMPARE(StaffChooser::listHeight(count), height);
    }
};

QTEST_MAIN(TestStaffTime)
#include "tst_staffTime.moc"
