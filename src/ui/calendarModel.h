#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <qqmlintegration.h>

// One cell of the month calendar: a weekday name (no date) or a day.
struct CalendarCell
{
    QString label;            // "Mon" … "Sun", or the day number without a leading zero
    QDate date;               // invalid for a weekday name
    bool weekdayName = false;
    bool weekend = false;     // the names "Sat" and "Sun" (in the strip: the column's name)
    bool inShownMonth = false;
    QString columnName;       // the strip: the weekday name drawn over the day

    bool operator==(const CalendarCell &) const = default;
};

// The system's own month calendar, as a list model of its cells, Monday first.
//
// The month grid is seven weekday names followed by six weeks of days (42 day cells), so every
// month is shown whole: the days of the neighbouring months fill the first and the last week.
// The strip is one row: the leading days of the previous month, then every day of the month.
//
// Single mode marks the day whose key is selectedDay; range mode keeps a start and an end, which
// taps change: the first tap sets the start (role 1), the next the end (role 2, it may lie before
// the start), and a tap when both are set starts again (role 1, then none with role 2).
// Days travel to and from QML as their day key, "yyyy-MM-dd".
class CalendarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool monthGrid READ monthGrid WRITE setMonthGrid NOTIFY layoutChangedTo)
    Q_PROPERTY(bool isBetween READ isBetween WRITE setIsBetween NOTIFY marksChanged)
    Q_PROPERTY(QString selectedDay READ selectedDay WRITE setSelectedDay NOTIFY marksChanged)
    Q_PROPERTY(QString startDate READ startDay WRITE setStartDay NOTIFY marksChanged)
    Q_PROPERTY(QString endDate READ endDay WRITE setEndDay NOTIFY marksChanged)
    Q_PROPERTY(QString title READ title NOTIFY shownMonthChanged)
    Q_PROPERTY(QString shownMonth READ shownMonthKey NOTIFY shownMonthChanged)
    Q_PROPERTY(int cellCount READ cellCount NOTIFY layoutChangedTo)

public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        DayRole,
        IsWeekdayNameRole,
        IsWeekendRole,
        InMonthRole,
        MarkedRole,
        BetweenRole,
        ColumnNameRole,
    };
    Q_ENUM(Role)

    // The weekday names, the same in every language.
    static const QStringList &weekdays();

    explicit CalendarModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool monthGrid() const { return m_monthGrid; }
    void setMonthGrid(bool monthGrid);
    bool isBetween() const { return m_isBetween; }
    void setIsBetween(bool isBetween);
    QString selectedDay() const { return m_selectedDay; }
    void setSelectedDay(const QString &day);
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    QString startDay() const { return dayKey(m_start); }
    QString endDay() const { return dayKey(m_end); }
    void setStartDay(const QString &day);
    void setEndDay(const QString &day);

    // The first day of the month shown.
    QDate shownMonthDate() const { return m_month; }
    QString shownMonthKey() const { return dayKey(m_month); }
    void setShownMonth(QDate date);
    QString title() const;
    // 49 for the grid (seven names and six weeks), 14 for the strip (its sizes count two rows).
    int cellCount() const { return m_monthGrid ? 49 : 14; }
    const QList<CalendarCell> &cells() const { return m_cells; }

    Q_INVOKABLE void showNextMonth();
    Q_INVOKABLE void showPreviousMonth();
    // Back to the month of today.
    Q_INVOKABLE void showCurrentMonth();
    // A tap on the cell of a row. Weekday names carry no date: a tap on one does nothing.
    Q_INVOKABLE void tap(int row);

    // The cells of a month (any day of it).
    static QList<CalendarCell> gridCells(QDate month);
    static QList<CalendarCell> stripCells(QDate month);
    // The key of a day, "yyyy-MM-dd"; empty for none. Two different days never share a key.
    static QString dayKey(QDate date);
    static QDate fromDayKey(const QString &key);
    // The month's title in a language: the short month name and the year, in that language's
    // order ("Jan 2024", "2024年1月").
    static QString monthTitle(QDate month, const QString &language);

    // Sizes, in logical pixels. W is the safe width of the window times the width ratio.
    Q_INVOKABLE static double calendarWidth(double safeWidth, double widthRatio) { return safeWidth * widthRatio; }
    // Seven square cells with gaps of 1.
    Q_INVOKABLE static double cellSize(double width) { return (width - 6) / 7; }
    Q_INVOKABLE static int rows(int cellCount) { return (cellCount + 6) / 7; }
    // The cells and the month bar (58).
    Q_INVOKABLE static double naturalHeight(double width, int cellCount);
    // Never higher than the safe height less 200 (the cells then scroll).
    Q_INVOKABLE static double height(double width, int cellCount, double safeHeight);
    Q_INVOKABLE static double dayFontSize(double width) { return width > 400 ? 18 : 16; }
    // The share of the safe width: the range dialogs 0.6 on a screen wider than 500, the day
    // dialog 0.4; both 0.8 on a narrower one.
    Q_INVOKABLE static double rangeWidthRatio(double screenWidth) { return screenWidth > 500 ? 0.6 : 0.8; }
    Q_INVOKABLE static double singleWidthRatio(double screenWidth) { return screenWidth > 500 ? 0.4 : 0.8; }

signals:
    void layoutChangedTo();
    void marksChanged();
    void shownMonthChanged();
    // Single mode: a day was tapped.
    void dayTapped(const QString &day);
    // Range mode: a day ("" for none) with its role, 1 start or 2 end.
    void rangeTapped(const QString &day, int role);

private:
    void rebuild();
    void marksUpdated();
    bool marked(const CalendarCell &cell) const;
    bool between(const CalendarCell &cell) const;

    bool m_monthGrid = true;
    bool m_isBetween = false;
    QString m_selectedDay;
    QDate m_start;
    QDate m_end;
    QDate m_month;
    QList<CalendarCell> m_cells;
};
