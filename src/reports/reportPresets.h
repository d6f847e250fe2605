#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <optional>

// A report period: from a start to an end, both local date-times.
struct ReportPeriod
{
    QDateTime start;
    QDateTime end;
    bool operator==(const ReportPeriod &) const = default;
};

// The period presets of the report screen, in the order the preset sheet lists them. Days are
// calendar days of local time (a day with a clock change is still one day), a week runs from
// Monday to Sunday, and every period ends at 23:59:59 of its last day.
namespace ReportPresets {

enum Index { allDay, today, yesterday, this7Days, prev7Days, thisMonth, prevMonth, thisYear, prevYear };

// The nine translation keys, index 0 first.
const QStringList &keys();
// The key shown for a period: the preset's key, or "custom" for a period chosen by hand.
QString labelKey(int index, bool custom);

// 00:00:00 (the first moment, when summer time skips the midnight) and 23:59:59 of a day, local
// time.
QDateTime dayStart(QDate day);
QDateTime dayEnd(QDate day);

// The period of a preset on the day of `now`; none for "all_day" (it keeps the period in
// effect) and for an index outside the list.
std::optional<ReportPeriod> periodOf(int index, const QDateTime &now);

// A range of days picked in the calendar: from the start of its first day to the end of its last.
ReportPeriod pickedDays(QDate first, QDate last);

// The period after a time of day was chosen for both ends: each end keeps its day and takes its
// time (seconds 0). An end before the start becomes the start plus one hour; `corrected` tells so.
ReportPeriod withTimes(const ReportPeriod &period, QTime start, QTime end, bool *corrected = nullptr);

} // namespace ReportPresets
