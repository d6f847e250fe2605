/*
 * Turns the hour and minute texts of a shift into moments on real days, and sums and formats shift
 * values. Both placing functions read their texts through at(), which relies on read(); they
 * differ in how they pick the day. The functions hold no state.
 */
#include "staffTime.h"

#include "extensions.h"

namespace {
QDateTime at(const QDate &day, const QString &text)
{
    // "25:30" is 1530 minutes: one whole day is added and the remaining 90 minutes give 01:30.
    const StaffTime::HourMinute t = StaffTime::read(text);
    // Hours past 23 carry over into the next day. A time is read on the wall clock of its day;
    // one that the clock skips (a summer-time change) is the first moment after the gap.
    const qint64 minutes = qint64(t.hour) * 60 + t.minute;
    return ExtendedDateTime::onWallClock(day.addDays(minutes / (24 * 60)),
                                         QTime(0, 0).addSecs(int(minutes % (24 * 60)) * 60));
}
} // namespace

namespace StaffTime {

HourMinute read(const QString &text)
{
    // Position 2 is skipped as the separator, so "08:30" gives 8 and 30.
    return {int(ExtendedString::toInt(text.left(2))), int(ExtendedString::toInt(text.mid(3)))};
}

Placed placeOnDay(const QDate &day, const QString &arrival, const QString &departure)
{
    Placed placed;
    if (arrival != noTime)
        placed.start = at(day, arrival);
    if (departure != noTime)
        placed.end = at(day, departure);
    // 22:00 to 06:00 ends the next morning, and equal times make a full day. With either end
    // missing there is nothing to compare.
    if (placed.start.isValid() && placed.end.isValid() && placed.end <= placed.start)
        placed.end = placed.end.addDays(1);
    return placed;
}

Placed placeOnSheet(const QDateTime &sheetStart, const QDateTime &sheetEnd, const QString &arrival,
                    const QString &departure)
{
    const QDate day0 = sheetStart.date();
    const QDate day1 = day0.addDays(1);
    const bool twoDays = sheetEnd.isValid() && sheetEnd.date() != day0;
    // Only the hours choose the days; minutes count first in the final comparison.
    const int b = read(arrival).hour;
    const int d = read(departure).hour;
    QDate startDay = day0;
    QDate endDay = day0;
    // 20:00 to 02:00 ends on day 1, even when the sheet covers one day.
    if (b >= 12 && d < 12) {
        endDay = day1;
    } else if (twoDays && b < 12 && d < 12) {
        // On a two-day sheet 09:00 to 02:00 spans both days, while 01:00 to 05:00 lies wholly on
        // day 1.
        if (d < b) {
            endDay = day1;
        } else {
            startDay = day1;
            endDay = day1;
        }
    }
    Placed placed;
    placed.start = at(startDay, arrival);
    if (departure != noTime) {
        placed.end = at(endDay, departure);
        // Catches what the hours miss: 14:30 to 14:10 passes the branches above on one day and
        // ends a day later here.
        if (placed.end <= placed.start)
            placed.end = placed.end.addDays(1);
    }
    return placed;
}

double salaryTotal(const QList<AttendanceItem> &items)
{
    double total = 0;
    for (const AttendanceItem &item : items)
        total += item.salary;
    return total;
}

double workedTotal(const QList<AttendanceItem> &items)
{
    double total = 0;
    for (const AttendanceItem &item : items)
        total += item.workedTime;
    return total;
}

QString fieldText(const QDateTime &value)
{
    return value.isValid() ? value.toString(QStringLiteral("HH:mm")) : noTime;
}

QString lengthText(qint64 minutes)
{
    // The padding is a minimum width, so 6000 minutes still show all three digits of 100 hours.
    const QString hours = QString::number(minutes / 60).rightJustified(2, QLatin1Char(' '));
    const QString rest = QString::number(minutes % 60).rightJustified(2, QLatin1Char(' '));
    return hours + QStringLiteral("ц ") + rest + QStringLiteral("м");
}

} // namespace StaffTime
