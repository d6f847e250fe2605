/*
 * Provides a strip of days that runs backwards in time: row 0 is the start day and higher rows are
 * earlier. Rows are not stored; dayAt() derives each date from the start moment and the row, for
 * data(), choose() and selectedIndex() alike. A new start or count therefore resets the model,
 * while a new selection refreshes only the selected role.
 */
#include "datePicker.h"

#include "clock.h"
#include "extensions.h"
#include "utils.h"

#include <QLocale>
#include <algorithm>

DateStripModel::DateStripModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_start(Clock::now())
    , m_selected(Clock::now())
{
}

QDate DateStripModel::dayAt(const QDateTime &start, int index)
{
    // Starting on 10 March at 15:00, index 3 gives 7 March. Steps are 24 elapsed hours, and the
    // date is read in local time afterwards. The qint64 keeps the product of seconds from
    // overflowing an int on large indexes.
    return start.addSecs(-qint64(index) * 24 * 60 * 60).toLocalTime().date();
}

bool DateStripModel::sameDay(const QDateTime &a, const QDateTime &b)
{
    // Two invalid moments do not count as the same day.
    if (!a.isValid() || !b.isValid())
        return false;
    return a.toLocalTime().date() == b.toLocalTime().date();
}

QString DateStripModel::monthText(const QDate &day, const QString &language)
{
    return QLocale(language).monthName(day.month(), QLocale::ShortFormat).toUpper();
}

QString DateStripModel::weekdayText(const QDate &day, const QString &language)
{
    return ExtendedDateTime::weekdayAbbreviation(day.dayOfWeek(), language).toUpper();
}

QDateTime DateStripModel::today(int daysAhead)
{
    // The time of day is kept, and a negative count goes back.
    return Clock::now().addDays(daysAhead);
}

void DateStripModel::setStartDate(const QDateTime &start)
{
    if (start == m_start)
        return;
    beginResetModel();
    m_start = start;
    endResetModel();
    emit startDateChanged();
}

void DateStripModel::setDaysCount(int count)
{
    // A negative count becomes 0, an empty strip.
    count = std::max(0, count);
    if (count == m_count)
        return;
    beginResetModel();
    m_count = count;
    endResetModel();
    emit daysCountChanged();
}

void DateStripModel::setSelectedDate(const QDateTime &selected)
{
    // Whole moments are compared, so another hour of the same day still signals although the
    // marked row stays.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // An empty strip has no last row to name in the signal.
    if (m_count > 0)
        emit dataChanged(index(0), index(m_count - 1), {SelectedRole});
    emit selectedDateChanged();
}

void DateStripModel::choose(int row)
{
    if (row < 0 || row >= m_count)
        return;
    const QDateTime day = dayAt(m_start, row).startOfDay();
    // dateChosen goes out before the selection changes, so its handlers still read the old one. It
    // is also sent when the chosen day is already selected.
    emit dateChosen(day);
    setSelectedDate(day);
}

int DateStripModel::selectedIndex() const
{
    for (int i = 0; i < m_count; ++i) {
        if (dayAt(m_start, i) == m_selected.toLocalTime().date())
            return i;
    }
    // The selection may lie outside the strip, so callers must expect -1.
    return -1;
}

int DateStripModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant DateStripModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QDate day = dayAt(m_start, index.row());
    switch (role) {
    case DateRole:
        // Delegates get the first moment of the day, the same value that choose() sends for that
        // row.
        return day.startOfDay();
    case MonthRole:
        return monthText(day, Utils::state().langCode());
    case DayRole:
    case Qt::DisplayRole:
        return QString::number(day.day());
    case WeekdayRole:
        return weekdayText(day, Utils::state().langCode());
    case SelectedRole:
        return m_selected.isValid() && day == m_selected.toLocalTime().date();
    default:
        return {};
    }
}

QHash<int, QByteArray> DateStripModel::roleNames() const
{
    return {{DateRole, "date"}, {MonthRole, "month"}, {DayRole, "day"}, {WeekdayRole, "weekday"},
            {SelectedRole, "selected"}};
}
