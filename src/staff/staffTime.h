#pragma once

#include "attendanceItem.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The time rules of the attendance screens: where a shift's ends fall and the sums of a list of
// shifts. The fields' mask and completion are the kit's (TimeText).
namespace StaffTime {

// The text of an empty time field.
inline const QString noTime = QStringLiteral("00:00");

// A field's text read leniently: the hour from its first two characters, the minute from the
// fourth on (unreadable parts give 0).
struct HourMinute
{
    int hour = 0;
    int minute = 0;
};
HourMinute read(const QString &text);

// Where a shift's arrival and departure fall; an invalid end is no time.
struct Placed
{
    QDateTime start;
    QDateTime end;
    bool operator==(const Placed &) const = default;
};

// The one-day registration: both times on the shown day; "00:00" is no time. A departure at or
// before the arrival falls on the next day (a night shift).
Placed placeOnDay(const QDate &day, const QString &arrival, const QString &departure);

// A shift on an attendance sheet. Day 0 is the sheet's first day, day 1 the next. The arrival
// falls on day 1 only on a sheet over two days when both times are before noon and the departure
// is not before the arrival; the departure falls on day 1 after an arrival from noon on, or, on a
// two-day sheet, after an arrival that it precedes; a departure that would still be at or before
// the arrival moves one day on. An arrival of "00:00" is midnight; a departure of "00:00" is no
// time.
Placed placeOnSheet(const QDateTime &sheetStart, const QDateTime &sheetEnd, const QString &arrival,
                    const QString &departure);

// The sum of the shifts' salaries, in list order from 0.
double salaryTotal(const QList<AttendanceItem> &items);
// The sum of the shifts' worked hours.
double workedTotal(const QList<AttendanceItem> &items);
// A shift's end as the editor's field shows it: "HH:mm", or "00:00" for none.
QString fieldText(const QDateTime &value);
// A sheet's length from whole minutes: the hours and the minutes, each padded to two places with
// spaces, as " 8ц 30м".
QString lengthText(qint64 minutes);

} // namespace StaffTime
