#pragma once

#include "attendance.h"
#include "datePickers.h"
#include "viewModel.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The attendance sheets of a branch over a range of days: each sheet's length and salary total,
// the creation of a sheet from a start and an end, and the deletion of a sheet.
class AttendanceSheetsModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // Year-month-day without leading zeros; "" for an end not set.
    Q_PROPERTY(QString startText READ startText NOTIFY rangeChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY rangeChanged)
    // One map per sheet: "oid", "branchName", "start", "end" ("MM-dd | HH:mm"), "length", "salary".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    explicit AttendanceSheetsModel(QObject *parent = nullptr);

    bool refreshing() const { return m_refreshing; }
    QDateTime rangeStart() const { return m_start; }
    QDateTime rangeEnd() const { return m_end; }
    QString startText() const;
    QString endText() const;
    QVariantList rows() const;
    QList<Attendance> sheets() const { return m_sheets; }

    // The range the range dialog chose: each end at 00:00; the same day twice runs to the next
    // day. None leaves the range as it was.
    void setRange(const std::optional<DayRange> &range);

    Q_INVOKABLE void refresh();
    QCoro::Task<> load();
    // The range tile: the range dialog, then a load however it closed.
    Q_INVOKABLE void pickRange();
    // "time_register": the start-and-end sheet, then the new sheet.
    Q_INVOKABLE void create();
    // Creates the sheet of a start-and-end answer ("yyyy-MM-dd HH:mm" each) and reloads.
    QCoro::Task<> createFrom(TextRange answer);
    // The swipe action: asks, then deletes the sheet and reloads.
    Q_INVOKABLE void deleteSheet(const QString &oid);
    QCoro::Task<> deleteTask(QString oid);
    // A tap on a sheet: sheetRequested with it.
    Q_INVOKABLE void open(int index);
    // The sheet detail closed: "refresh" reloads.
    Q_INVOKABLE void detailClosed(const QString &answer);

    // A sheet's salary line: the total as a real with a fraction and "₮", or the note that its
    // salaries are not computed yet.
    static QString salaryText(double total);

signals:
    void refreshingChanged();
    void rangeChanged();
    void rowsChanged();
    void sheetRequested(const QVariant &sheet);

private:
    QCoro::Task<> pickRangeTask();
    QCoro::Task<> createTask();
    void setRefreshing(bool value);

    bool m_refreshing = false;
    QDateTime m_start;
    QDateTime m_end;
    QList<Attendance> m_sheets;
};
