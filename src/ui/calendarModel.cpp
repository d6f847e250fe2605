/*
 * Builds the cells of one month as list rows and keeps the day marks over them. A change of month
 * or layout replaces the cells in a model reset, while a change of selection, range or mode leaves
 * them alone and refreshes just the mark roles. Marks are not stored in the cells: data() works
 * them out from the current selection or range when a view asks. Taps in range mode change the
 * model itself, whereas in single mode they are only reported.
 */
#include "calendarModel.h"

#include "clock.h"
#include "utils.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {
// A month is held as its first day, so two dates in the same month compare equal after this step.
QDate firstOfMonth(QDate date)
{
    return QDate(date.year(), date.month(), 1);
}

// The day cells from the first day of the grid: `leading` days of the previous month first.
CalendarCell dayCell(QDate date, QDate month)
{
    CalendarCell cell;
    cell.label = QString::number(date.day());
    cell.date = date;
    cell.inShownMonth = date.year() == month.year() && date.month() == month.month();
    return cell;
}
} // namespace

const QStringList &CalendarModel::weekdays()
{
    // The order matters: both cell builders index this list from Monday and treat positions 5 and
    // 6 as the weekend.
    static const QStringList names{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                   QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                                   QStringLiteral("Sun")};
    return names;
}

CalendarModel::CalendarModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_month(firstOfMonth(Clock::now().date()))
{
    // The cells are filled directly, without reset signals, as no view can be attached yet. The
    // grid matches the initial value of m_monthGrid.
    m_cells = gridCells(m_month);
}

int CalendarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

QVariant CalendarModel::data(const QModelIndex &index, int role) const
{
    // Keeps the row within m_cells, since at() must not be given an index out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CalendarCell &cell = m_cells.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return cell.label;
    case DayRole:
        // A weekday name has an invalid date, so its key is empty.
        return dayKey(cell.date);
    case IsWeekdayNameRole:
        return cell.weekdayName;
    case IsWeekendRole:
        return cell.weekend;
    case InMonthRole:
        return cell.inShownMonth;
    case MarkedRole:
        return marked(cell);
    case BetweenRole:
        return between(cell);
    case ColumnNameRole:
        return cell.columnName;
    default:
        return {};
    }
}

QHash<int, QByteArray> CalendarModel::roleNames() const
{
    return {{LabelRole, "label"},
            {DayRole, "day"},
            {IsWeekdayNameRole, "isWeekdayName"},
            {IsWeekendRole, "isWeekend"},
            {InMonthRole, "inMonth"},
            {MarkedRole, "marked"},
            {BetweenRole, "between"},
            {ColumnNameRole, "columnName"}};
}

void CalendarModel::setMonthGrid(bool monthGrid)
{
    if (monthGrid == m_monthGrid)
        return;
    m_monthGrid = monthGrid;
    rebuild();
    emit layoutChangedTo();
}

void CalendarModel::setIsBetween(bool isBetween)
{
    if (isBetween == m_isBetween)
        return;
    // The selected day and the range both survive a mode switch; the mode only decides which of
    // them marked() consults.
    m_isBetween = isBetween;
    marksUpdated();
}

void CalendarModel::setSelectedDay(const QString &day)
{
    if (day == m_selectedDay)
        return;
    // The text is kept unparsed and compared with day keys, so a day written in another form marks
    // nothing.
    m_selectedDay = day;
    marksUpdated();
}

void CalendarModel::setStartDay(const QString &day)
{
    // An empty or unreadable key becomes an invalid date, which clears the start.
    const QDate date = fromDayKey(day);
    if (date == m_start)
        return;
    m_start = date;
    marksUpdated();
}

void CalendarModel::setEndDay(const QString &day)
{
    const QDate date = fromDayKey(day);
    if (date == m_end)
        return;
    m_end = date;
    marksUpdated();
}

void CalendarModel::setShownMonth(QDate date)
{
    if (!date.isValid())
        return;
    const QDate month = firstOfMonth(date);
    if (month == m_month)
        return;
    m_month = month;
    // The cells are replaced before the signal, so its listeners already find the new month in the
    // model.
    rebuild();
    emit shownMonthChanged();
}

QString CalendarModel::title() const
{
    return monthTitle(m_month, Utils::state().langCode());
}

void CalendarModel::showNextMonth()
{
    // m_month is a first day, so adding months never has to shorten the date as it would from the
    // 31st.
    setShownMonth(m_month.addMonths(1));
}

void CalendarModel::showPreviousMonth()
{
    setShownMonth(m_month.addMonths(-1));
}

void CalendarModel::showCurrentMonth()
{
    setShownMonth(Clock::now().date());
}

void CalendarModel::tap(int row)
{
    if (row < 0 || row >= m_cells.size())
        return;
    const QDate date = m_cells.at(row).date;
    if (!date.isValid())
        return;
    const QString day = dayKey(date);
    // selectedDay stays as it was; whoever handles dayTapped must set it for the mark to move.
    if (!m_isBetween) {
        emit dayTapped(day);
        return;
    }
    // Tapping the 10th, the 5th and the 20th gives start 10, then end 5, then start 20 with no
    // end. An end set without a start is dropped by the first tap. The dates are stored before
    // rangeTapped goes out, so handlers read the new range.
    if (!m_start.isValid()) {
        m_start = date;
        m_end = QDate();
        marksUpdated();
        emit rangeTapped(day, 1);
    } else if (!m_end.isValid()) {
        m_end = date;
        marksUpdated();
        emit rangeTapped(day, 2);
    } else {
        m_start = date;
        m_end = QDate();
        marksUpdated();
        emit rangeTapped(day, 1);
        // The empty day with role 2 tells listeners to forget the end they took from the previous
        // range.
        emit rangeTapped(QString(), 2);
    }
}

QList<CalendarCell> CalendarModel::gridCells(QDate month)
{
    month = firstOfMonth(month);
    QList<CalendarCell> cells;
    cells.reserve(49);
    for (int i = 0; i < 7; ++i) {
        CalendarCell cell;
        cell.label = weekdays().at(i);
        cell.weekdayName = true;
        cell.weekend = i >= 5;
        cells.append(cell);
    }
    // Six weeks from the Monday on or before the first day.
    const QDate first = month.addDays(1 - month.dayOfWeek());
    // A month needs at most 6 leading days and 31 of its own, 37 in all, so 42 cells hold it and
    // the rest run into the next month. February 2024 begins on a Thursday, so its grid starts on
    // Monday 29 January.
    for (int p = 0; p < 42; ++p)
        cells.append(dayCell(first.addDays(p), month));
    return cells;
}

QList<CalendarCell> CalendarModel::stripCells(QDate month)
{
    month = firstOfMonth(month);
    QList<CalendarCell> cells;
    const QDate first = month.addDays(1 - month.dayOfWeek());
    // February 2024 has 3 leading days and 29 of its own, so 32 cells; no days follow the month's
    // last.
    const int count = month.dayOfWeek() - 1 + month.daysInMonth();
    cells.reserve(count);
    for (int p = 0; p < count; ++p) {
        CalendarCell cell = dayCell(first.addDays(p), month);
        // The first cell is a Monday, so p % 7 is also the position in weekdays().
        cell.columnName = weekdays().at(p % 7);
        cell.weekend = p % 7 >= 5;
        cells.append(cell);
    }
    return cells;
}

QString CalendarModel::dayKey(QDate date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QDate CalendarModel::fromDayKey(const QString &key)
{
    // An impossible day such as "2024-02-30" gives an invalid date, as does a key in another
    // format.
    return QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
}

QString CalendarModel::monthTitle(QDate month, const QString &language)
{
    // The short month name and the year as each language writes them.
    static const QHash<QString, QString> patterns{
        {QStringLiteral("mn"), QStringLiteral("yyyy 'оны' MMM")},
        {QStringLiteral("zh"), QStringLiteral("yyyy年M月")},
        {QStringLiteral("ja"), QStringLiteral("yyyy年M月")},
        {QStringLiteral("ko"), QStringLiteral("yyyy년 M월")},
        {QStringLiteral("kk"), QStringLiteral("yyyy 'ж'. MMM")},
        {QStringLiteral("ru"), QStringLiteral("MMM yyyy 'г'.")},
    };
    // The four listed languages are known but use the default pattern. An unlisted language takes
    // English month names with that same pattern, instead of a locale whose word order was not
    // provided for.
    const bool known = patterns.contains(language)
                       || QStringList{QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr"),
                                      QStringLiteral("it")}
                              .contains(language);
    const QLocale locale(known ? language : QStringLiteral("en"));
    return locale.toString(month, patterns.value(language, QStringLiteral("MMM yyyy")));
}

double CalendarModel::naturalHeight(double width, int cellCount)
{
    const int r = rows(cellCount);
    // Gaps lie only between rows, hence r - 1. At width 356 a cell is 50, so 49 cells make 7 rows:
    // 350 + 6 + 58 = 414.
    return r * cellSize(width) + (r - 1) + 2 + 56;
}

double CalendarModel::height(double width, int cellCount, double safeHeight)
{
    // With that 414 and a safe height of 600, the result is 400.
    return std::min(naturalHeight(width, cellCount), safeHeight - 200);
}

void CalendarModel::rebuild()
{
    // The number of rows differs between grid and strip and between months in the strip, so views
    // must drop their rows; the swap has to stay between the begin and end calls.
    beginResetModel();
    m_cells = m_monthGrid ? gridCells(m_month) : stripCells(m_month);
    endResetModel();
}

void CalendarModel::marksUpdated()
{
    // Without cells the last row would be -1. Naming the two roles spares delegates from reading
    // labels and days again.
    if (!m_cells.isEmpty())
        emit dataChanged(index(0), index(int(m_cells.size()) - 1), {MarkedRole, BetweenRole});
    emit marksChanged();
}

bool CalendarModel::marked(const CalendarCell &cell) const
{
    // This check also keeps a weekday name from matching an unset start or end, as two invalid
    // dates compare equal.
    if (!cell.date.isValid())
        return false;
    if (m_isBetween)
        return cell.date == m_start || cell.date == m_end;
    return !m_selectedDay.isEmpty() && dayKey(cell.date) == m_selectedDay;
}

bool CalendarModel::between(const CalendarCell &cell) const
{
    if (!m_isBetween || !cell.date.isValid() || !m_start.isValid() || !m_end.isValid())
        return false;
    // The end may lie before the start, so the two are ordered first. Both ends are left out: a
    // range from the 10th back to the 5th covers the 6th to the 9th.
    const QDate low = std::min(m_start, m_end);
    const QDate high = std::max(m_start, m_end);
    return cell.date > low && cell.date < high;
}
