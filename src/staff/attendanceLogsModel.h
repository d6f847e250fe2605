#pragma once

#include "attendance.h"
#include "attendanceItem.h"
#include "converters.h"
#include "employee.h"
#include "position.h"
#include "staffTime.h"
#include "timebalance.h"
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

// What the two attendance screens share: the shifts grouped by employee with their hours and
// pay, the balance block, the salary total and the shift editor (employee, position, arrival and
// departure). The screens differ in how they load, where a shift's times fall and what the
// salary button asks.
class AttendanceLogsModel : public ViewModel
{
    Q_OBJECT
    QML_ANONYMOUS
    // A load is under way (the pull indicator spins).
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // One map per employee with shifts: "employeeId", "name" and "logs", each log a map with
    // "oid", "name", "arrival", "departure", "hours", "position", "salary" (money with "₮").
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(int employeesCount READ employeesCount NOTIFY changed)
    Q_PROPERTY(double salaryTotal READ salaryTotal NOTIFY changed)
    Q_PROPERTY(double workedTotal READ workedTotal NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(bool hasBalance READ hasBalance NOTIFY changed)
    Q_PROPERTY(double balanceTotalTime READ balanceTotalTime NOTIFY changed)
    Q_PROPERTY(double noBalanceTotalTime READ noBalanceTotalTime NOTIFY changed)
    // The balance's positions two to a line: maps with "left" and "right" ("" for none).
    Q_PROPERTY(QVariantList balanceLines READ balanceLines NOTIFY changed)
    Q_PROPERTY(bool editorOpen READ editorOpen NOTIFY changed)
    Q_PROPERTY(QString employeeName READ employeeName NOTIFY changed)
    Q_PROPERTY(QString positionName READ positionName NOTIFY changed)
    // The position of a new shift can be chosen; a stored shift keeps its own.
    Q_PROPERTY(bool positionChangeable READ positionChangeable NOTIFY changed)
    Q_PROPERTY(bool noBalanceShown READ noBalanceShown NOTIFY changed)
    Q_PROPERTY(bool noBalance READ noBalance WRITE setNoBalance NOTIFY changed)
    Q_PROPERTY(QString arrivalText READ arrivalText WRITE setArrivalText NOTIFY changed)
    Q_PROPERTY(QString departureText READ departureText WRITE setDepartureText NOTIFY changed)
    // The footer's button: "save", "salary_to_think" or "" for none.
    Q_PROPERTY(QString footer READ footer NOTIFY changed)

public:
    explicit AttendanceLogsModel(QObject *parent = nullptr);

    bool refreshing() const { return m_refreshing; }
    QVariantList groups() const;
    int employeesCount() const { return int(m_byEmployee.size()); }
    double salaryTotal() const { return StaffTime::salaryTotal(m_logs); }
    double workedTotal() const { return StaffTime::workedTotal(m_logs); }
    bool expanded() const { return m_expanded; }
    bool hasBalance() const { return m_balance.has_value(); }
    double balanceTotalTime() const { return m_balance ? m_balance->balanceTotalTime : 0; }
    double noBalanceTotalTime() const { return m_balance ? m_balance->noBalanceTotalTime : 0; }
    QVariantList balanceLines() const;
    bool editorOpen() const { return m_employee.has_value(); }
    QString employeeName() const { return m_employee ? m_employee->fullName() : QString(); }
    QString positionName() const { return m_position ? m_position->name : QString(); }
    bool positionChangeable() const { return m_temp.oid.isEmpty(); }
    virtual bool noBalanceShown() const;
    bool noBalance() const { return m_temp.noBalance; }
    void setNoBalance(bool value);
    QString arrivalText() const { return m_arrival; }
    void setArrivalText(const QString &text);
    QString departureText() const { return m_departure; }
    void setDepartureText(const QString &text);
    QString footer() const;

    // The shifts the salary total adds up, and the shifts by employee.
    QList<AttendanceItem> logs() const { return m_logs; }
    AttendanceItemMap byEmployee() const { return m_byEmployee; }
    QList<Employee> employees() const { return m_employees; }
    QList<Position> positions() const { return m_positions; }
    std::optional<Timebalance> balance() const { return m_balance; }
    // The shift in the editor.
    AttendanceItem editedLog() const { return m_temp; }
    std::optional<Position> selectedPosition() const { return m_position; }

    // Loads the screen (the pull indicator's action).
    Q_INVOKABLE void refresh();
    virtual QCoro::Task<> load() = 0;

    Q_INVOKABLE void toggleExpanded();
    // The employee row: the chooser of employees; a choice starts a new shift.
    Q_INVOKABLE void chooseEmployee();
    // The position row of a new shift: the chooser of positions.
    Q_INVOKABLE void choosePosition();
    // A new shift for the employee at the index: an empty shift, the first position, both times
    // empty; the editor opens.
    Q_INVOKABLE void startRegistration(int employeeIndex);
    Q_INVOKABLE void selectPosition(int positionIndex);
    // A time field lost the focus: its text is completed.
    Q_INVOKABLE void completeArrival();
    Q_INVOKABLE void completeDeparture();
    // A tap on a shift: its employee, position and times in the editor; the "sorry" dialog when
    // its employee or position is not among the branch's.
    Q_INVOKABLE void openLog(const QString &oid);
    // The swipe action: asks, then deletes the shift and reloads.
    Q_INVOKABLE void deleteLog(const QString &oid);
    // The back control: closes the editor and answers true, or answers false with it closed.
    Q_INVOKABLE bool back();
    // "save": the shift with its placed times, created or changed; then a reload.
    Q_INVOKABLE void save();
    // "salary_to_think": the service computes the salaries; then a reload.
    Q_INVOKABLE void calculateSalary();

    QCoro::Task<> saveTask();
    QCoro::Task<> deleteTask(QString oid);
    QCoro::Task<> salaryTask();
    QCoro::Task<> chooseEmployeeTask();
    QCoro::Task<> choosePositionTask();

signals:
    void refreshingChanged();
    void changed();
    // The arrival is complete: the departure field takes the focus.
    void departureFocusWanted();

protected:
    // Where the editor's times fall.
    virtual StaffTime::Placed placeTimes() const = 0;
    // The sheet a saved shift belongs to.
    virtual QString attendanceIdOfSave() const = 0;
    // Whether the salary button shows while the editor is closed.
    virtual bool salaryOffered() const = 0;
    // The salary computation's call(s), one envelope for all.
    virtual QCoro::Task<MyResult> salaryCall() = 0;

    void setRefreshing(bool value);
    // The employees and positions, when they are still to be loaded; none when that succeeded
    // or was not needed, else the failure.
    QCoro::Task<std::optional<MyResult>> loadStaff();
    // A successful load: the shifts, those the salary total adds, the balance.
    void applyLoad(const QList<AttendanceItem> &logs, const AttendanceItemMap &byEmployee,
                   const std::optional<Timebalance> &balance);
    // A failed load: an empty view, the staff to be loaded again, the message shown.
    void applyFailure(const QString &message);
    // The text of a reply whose data does not read.
    static QString unreadable(const QString &reason);

    bool m_init = true;
    QList<Employee> m_employees;
    QList<Position> m_positions;
    QList<AttendanceItem> m_logs;
    AttendanceItemMap m_byEmployee;
    std::optional<Timebalance> m_balance;
    AttendanceItem m_temp;
    std::optional<Employee> m_employee;
    std::optional<Position> m_position;
    QString m_arrival = StaffTime::noTime;
    QString m_departure = StaffTime::noTime;
    bool m_expanded = false;
    // The per-shift salary line shows while the balance block is closed too.
    bool m_salaryAlways = false;

private:
    bool m_refreshing = false;
    QList<Employee> m_pendingEmployees;
};

// The one-day time registration of a branch that keeps a time balance: every sheet of the shown
// day, its norm, and the shifts of all its sheets.
class TimeRegistrationModel : public AttendanceLogsModel
{
    Q_OBJECT
    QML_ELEMENT
    // The shown day (a picked day at 00:00; now at first).
    Q_PROPERTY(QDateTime date READ date NOTIFY dateChanged)
    Q_PROPERTY(int sheetsCount READ sheetsCount NOTIFY changed)

public:
    explicit TimeRegistrationModel(QObject *parent = nullptr);

    QDateTime date() const { return m_date; }
    int sheetsCount() const { return int(m_sheets.size()); }
    QList<Attendance> sheets() const { return m_sheets; }
    // A day picked on the strip: shown, and loaded.
    Q_INVOKABLE void pickDate(const QDateTime &day);
    void setDate(const QDateTime &day);

    QCoro::Task<> load() override;

signals:
    void dateChanged();

protected:
    StaffTime::Placed placeTimes() const override;
    QString attendanceIdOfSave() const override { return m_temp.attendanceId; }
    bool salaryOffered() const override { return !m_sheets.isEmpty(); }
    QCoro::Task<MyResult> salaryCall() override;

private:
    QDateTime m_date;
    QList<Attendance> m_sheets;
};

// The detail of one attendance sheet: its shifts, placed on its first or second day.
class AttendanceSheetModel : public AttendanceLogsModel
{
    Q_OBJECT
    QML_ELEMENT
    // The sheet (an Attendance) as the list handed it.
    Q_PROPERTY(QVariant sheet READ sheetValue WRITE setSheetValue NOTIFY sheetChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY sheetChanged)

public:
    explicit AttendanceSheetModel(QObject *parent = nullptr);

    Attendance sheet() const { return m_sheet; }
    void setSheet(const Attendance &sheet);
    QVariant sheetValue() const { return QVariant::fromValue(m_sheet); }
    void setSheetValue(const QVariant &value);
    // start + " - " + end, each "yyyy-MM-dd (E) HH:mm" in the current language.
    QString subtitle() const;
    bool noBalanceShown() const override;

    QCoro::Task<> load() override;

signals:
    void sheetChanged();

protected:
    StaffTime::Placed placeTimes() const override;
    QString attendanceIdOfSave() const override { return m_sheet.oid; }
    bool salaryOffered() const override { return !m_logs.isEmpty(); }
    QCoro::Task<MyResult> salaryCall() override;

private:
    // The installation's branch keeps a time balance.
    static bool branchCalculatesBalance();

    Attendance m_sheet;
};
