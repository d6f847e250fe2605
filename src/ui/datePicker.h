#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <qqmlintegration.h>

// The day strip: daysCount cells from startDate back into the past, cell 0 (the start day) at
// the right end. A cell is selected when its calendar day is the selection's. Tapping a cell
// tells the owner (dateChosen) and then makes it the selection.
class DateStripModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime startDate READ startDate WRITE setStartDate NOTIFY startDateChanged)
    Q_PROPERTY(int daysCount READ daysCount WRITE setDaysCount NOTIFY daysCountChanged)
    // The selected day; set once from the owner's initial selection, then kept by the strip.
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)

public:
    enum Role { DateRole = Qt::UserRole + 1, MonthRole, DayRole, WeekdayRole, SelectedRole };

    explicit DateStripModel(QObject *parent = nullptr);

    // The day of cell i: the start less i × 24 hours, its time of day dropped.
    static QDate dayAt(const QDateTime &start, int index);
    // Calendar days only: the year, month and day of both (local time).
    static bool sameDay(const QDateTime &a, const QDateTime &b);
    // "MMM" and "E" of the day in a language, upper-cased.
    static QString monthText(const QDate &day, const QString &language);
    static QString weekdayText(const QDate &day, const QString &language);
    // Today (Clock::now) moved by whole days, at the time of day of now: the strip's start.
    static QDateTime today(int daysAhead = 0);

    QDateTime startDate() const { return m_start; }
    void setStartDate(const QDateTime &start);
    int daysCount() const { return m_count; }
    void setDaysCount(int count);
    QDateTime selectedDate() const { return m_selected; }
    void setSelectedDate(const QDateTime &selected);

    // A tap on cell i: dateChosen with the day at local midnight, then the selection.
    Q_INVOKABLE void choose(int index);
    // The index of the selected day's cell, -1 when it has none.
    Q_INVOKABLE int selectedIndex() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void startDateChanged();
    void daysCountChanged();
    void selectedDateChanged();
    void dateChosen(const QDateTime &day);

private:
    QDateTime m_start;
    int m_count = 0;
    QDateTime m_selected;
};

// The day strip's clock for QML: DayStrip.today(3) is three days ahead of now.
class DayStrip : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QDateTime today(int daysAhead = 0) { return DateStripModel::today(daysAhead); }
};
