/*
 * Turns a preset index, a picked range of days or a pair of clock times into a local start and
 * end. For presets and ranges, QDate arithmetic finds the first and last calendar day, and
 * dayStart and dayEnd then put the times on them. No period is kept here: the caller passes in the
 * current moment and stores the result.
 */
#include "reportPresets.h"

#include "extensions.h"

namespace ReportPresets {

const QStringList &keys()
{
    // The order must match the Index enum, because labelKey looks a key up by that number.
    static const QStringList list{QStringLiteral("all_day"),    QStringLiteral("today"),
                                  QStringLiteral("yesterday"),  QStringLiteral("this_7_days"),
                                  QStringLiteral("prev_7_days"), QStringLiteral("this_month"),
                                  QStringLiteral("prev_month"), QStringLiteral("this_year"),
                                  QStringLiteral("prev_year")};
    return list;
}

QString labelKey(int index, bool custom)
{
    if (custom)
        return QStringLiteral("custom");
    return keys().value(index, keys().first());
}

QDateTime dayStart(QDate day)
{
    return day.startOfDay();
}

QDateTime dayEnd(QDate day)
{
    return QDateTime(day, QTime(23, 59, 59), Qt::LocalTime);
}

std::optional<ReportPeriod> periodOf(int index, const QDateTime &now)
{
    const QDate day = now.toLocalTime().date();
    // dayOfWeek counts Monday as 1 and Sunday as 7: a Wednesday steps back 2 days, a Sunday 6.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    const QDate firstOfMonth(day.year(), day.month(), 1);
    switch (index) {
    case today:
        return ReportPeriod{dayStart(day), dayEnd(day)};
    case yesterday:
        return ReportPeriod{dayStart(day.addDays(-1)), dayEnd(day.addDays(-1))};
    case this7Days:
        return ReportPeriod{dayStart(monday), dayEnd(monday.addDays(6))};
    case prev7Days:
        return ReportPeriod{dayStart(monday.addDays(-7)), dayEnd(monday.addDays(-1))};
    case thisMonth:
        // The day before the next month's first is the last day whatever the month's length: 1
        // February 2024 goes to 1 March, then back to 29 February.
        return ReportPeriod{dayStart(firstOfMonth), dayEnd(firstOfMonth.addMonths(1).addDays(-1))};
    case prevMonth:
        return ReportPeriod{dayStart(firstOfMonth.addMonths(-1)), dayEnd(firstOfMonth.addDays(-1))};
    case thisYear:
        return ReportPeriod{dayStart(QDate(day.year(), 1, 1)), dayEnd(QDate(day.year(), 12, 31))};
    case prevYear:
        return ReportPeriod{dayStart(QDate(day.year() - 1, 1, 1)), dayEnd(QDate(day.year() - 1, 12, 31))};
    default:
        return std::nullopt;
    }
}

ReportPeriod pickedDays(QDate first, QDate last)
{
    if (last < first)
        std::swap(first, last);
    return {dayStart(first), dayEnd(last)};
}

ReportPeriod withTimes(const ReportPeriod &period, QTime start, QTime end, bool *corrected)
{
    ReportPeriod out{ExtendedDateTime::onWallClock(period.start.date(), QTime(start.hour(), start.minute())),
                     ExtendedDateTime::onWallClock(period.end.date(), QTime(end.hour(), end.minute()))};
    // Equal ends pass unchanged; 10:00 to 09:30 on one day becomes 10:00 to 11:00.
    const bool before = out.end < out.start;
    if (before)
        out.end = out.start.addSecs(3600);
    if (corrected)
        *corrected = before;
    return out;
}

} // namespace ReportPresets
