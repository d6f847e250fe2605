#pragma once

#include "attendance.h"
#include "datePickers.h"
#include "gadgetListModel.h"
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

// One tile of the sheet list: the sheet's id and branch, its start and end ("MM-dd | HH:mm"), its
// length and its salary line.
struct SheetRow
{
    Q_GADGET
    Q_PROPERTY(QString oid MEMBER oid)
    Q_PROPERTY(QString branchName MEMBER branchName)
    Q_PROPERTY(QString start MEMBER start)
    Q_PROPERTY(QString end MEMBER end)
    Q_PROPERTY(QString length MEMBER length)
    Q_PROPERTY(QString salary MEMBER salary)

public:
    QString oid;
    QString branchName;
    QString start;
    QString end;
    QString length;
    QString salary;

    bool operator==(const SheetRow &) const = default;
};

// The attendance sheets of a branch over a range of days: each sheet's length and salary total,
// the creation of a sheet from a start and an end, and the deletion of a sheet.
class AttendanceSheetsModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)
    // Year-month-day without leading zeros; "" for an end not set.
    Q_PROPERTY(QString startText READ startText NOTIFY rangeChanged)
    Q_PROPERTY(QString endText READ endText NOTIFY rangeChanged)
    // One SheetRow per sheet, in the reply's order.
    Q_PROPERTY(GadgetListModel *rows READ rowModel CONSTANT)

public:
    explicit AttendanceSheetsModel(QObject *parent = nullptr);

    QDateTime rangeStart() const { return m_start; }
    QDateTime rangeEnd() const { return m_end; }
    QString startText() const;
    QString endText() const;
    GadgetListModel *rowModel() const { return m_rows; }
    QList<SheetRow> rows() const;
    QList<Attendance> sheets() const { return m_sheets; }

    // The range the range dialog chose: each end at its day's start (00:00, or the first moment
    // when summer time skips the midnight); the same day twice runs to the next day. None leaves the range as it was.
    void setRange(const std::optional<DayRange> &range);

    // Loads the sheets of the range as it stands; the newest range wins (one picked while a load
    // runs is loaded after it, and the older reply is dropped). Nothing loads without both ends.
    Q_INVOKABLE void refresh();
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
    void rangeChanged();
    void rowsChanged();
    void sheetRequested(const QVariant &sheet);

private:
    QCoro::Task<> pickRangeTask();
    QCoro::Task<> createTask();
    QDateTime m_start;
    QDateTime m_end;
    QList<Attendance> m_sheets;
    GadgetListModel *m_rows;
};
