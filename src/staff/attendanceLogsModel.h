#pragma once

#include "attendance.h"
#include "attendanceItem.h"
#include "converters.h"
#include "employee.h"
#include "gadgetListModel.h"
#include "peerResult.h"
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
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// One shift as its row shows it, in the list of the shifts grouped by employee: the group's
// employee and place (the first row of a group carries its title), the shift's id, name,
// arrival and departure ("HH:mm" or "Хоосон"), worked hours, position (with its rate while a
// position is selected) and salary (money with "₮", shown when salaryShown).
struct AttendanceLogRow
{
    Q_GADGET
    Q_PROPERTY(QString oid MEMBER oid)
    Q_PROPERTY(QString employeeId MEMBER employeeId)
    Q_PROPERTY(QString groupName MEMBER groupName)
    Q_PROPERTY(int groupIndex MEMBER groupIndex)
    Q_PROPERTY(int indexInGroup MEMBER indexInGroup)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString arrival MEMBER arrival)
    Q_PROPERTY(QString departure MEMBER departure)
    Q_PROPERTY(QString hours MEMBER hours)
    Q_PROPERTY(QString position MEMBER position)
    Q_PROPERTY(QString salary MEMBER salary)
    Q_PROPERTY(bool salaryShown MEMBER salaryShown)

public:
    QString oid;
    QString employeeId;
    QString groupName;
    int groupIndex = 0;
    int indexInGroup = 0;
    QString name;
    QString arrival;
    QString departure;
    QString hours;
    QString position;
    QString salary;
    bool salaryShown = false;

    bool operator==(const AttendanceLogRow &) const = default;
};

// What one load of an attendance screen read: the shifts (those the salary total adds, and all of
// them by employee), the norm, the sheets of a day, and the branch's staff when they were asked.
struct AttendanceLoad
{
    QList<Attendance> sheets;
    QList<AttendanceItem> logs;
    AttendanceItemMap byEmployee;
    std::optional<Timebalance> balance;
    std::optional<QList<Employee>> employees;
    std::optional<QList<Position>> positions;
};

// What the two attendance screens share: the shifts grouped by employee with their hours and
// pay, the balance block, the salary total and the shift editor (employee, position, arrival and
// departure). The screens differ in how they load, where a shift's times fall and what the
// salary button asks.
class AttendanceLogsModel : public ViewModel
{
    Q_OBJECT
    QML_ANONYMOUS
    // A load is under way (the pull indicator spins).
    Q_PROPERTY(bool refreshing READ busy NOTIFY busyChanged)
    // The shifts grouped by employee, one AttendanceLogRow each: employees in order of first
    // appearance, each one's shifts in reply order.
    Q_PROPERTY(GadgetListModel *logRows READ logRowModel CONSTANT)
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

    GadgetListModel *logRowModel() const { return m_rows; }
    QList<AttendanceLogRow> logRows() const;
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

    // Loads the screen as it stands (the pull indicator's action). The newest load wins: one
    // asked while another runs follows it, and the older reply is dropped.
    Q_INVOKABLE void refresh();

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

    // The call of a load for the screen as it stands now (it holds copies of what it needs, so
    // a later choice does not change it).
    using LoadCall = std::function<QCoro::Task<Result<AttendanceLoad>>()>;
    virtual LoadCall loadCall() const = 0;
    // A successful load: the shifts, the balance, the staff when it was read.
    virtual void applyLoad(const AttendanceLoad &loaded);
    // A failed load: an empty view, the staff to be loaded again.
    virtual void applyFailure();
    // The load with the employees and then the positions read into it.
    static QCoro::Task<Result<AttendanceLoad>> readStaff(AttendanceLoad load);
    // The norm of a day; none for a day without one.
    static QCoro::Task<Result<std::optional<Timebalance>>> readBalance(QDateTime day);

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
    QList<Employee> m_pendingEmployees;
    GadgetListModel *m_rows;
};

// The one-day time registration of a branch that keeps a time balance: every sheet of the shown
// day, its norm, and the shifts of all its sheets.
class TimeRegistrationModel : public AttendanceLogsModel
{
    Q_OBJECT
    QML_ELEMENT
    // The shown day (a picked day from its start; now at first).
    Q_PROPERTY(QDateTime date READ date NOTIFY dateChanged)
    Q_PROPERTY(int sheetsCount READ sheetsCount NOTIFY changed)

public:
    explicit TimeRegistrationModel(QObject *parent = nullptr);

    QDateTime date() const { return m_date; }
    int sheetsCount() const { return int(m_sheets.size()); }
    QList<Attendance> sheets() const { return m_sheets; }
    // A day picked on the strip: shown at once without the previous day's shifts, then loaded.
    Q_INVOKABLE void pickDate(const QDateTime &day);
    void setDate(const QDateTime &day);

signals:
    void dateChanged();

protected:
    StaffTime::Placed placeTimes() const override;
    QString attendanceIdOfSave() const override { return m_temp.attendanceId; }
    bool salaryOffered() const override { return !m_sheets.isEmpty(); }
    QCoro::Task<MyResult> salaryCall() override;
    LoadCall loadCall() const override;
    void applyLoad(const AttendanceLoad &loaded) override;
    void applyFailure() override;

private:
    static QCoro::Task<Result<AttendanceLoad>> readDay(QDateTime day, bool withStaff);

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

signals:
    void sheetChanged();

protected:
    StaffTime::Placed placeTimes() const override;
    QString attendanceIdOfSave() const override { return m_sheet.oid; }
    bool salaryOffered() const override { return !m_logs.isEmpty(); }
    QCoro::Task<MyResult> salaryCall() override;
    LoadCall loadCall() const override;

private:
    static QCoro::Task<Result<AttendanceLoad>> readSheet(Attendance sheet, bool withBalance, bool withStaff);
    // The installation's branch keeps a time balance.
    static bool branchCalculatesBalance();

    Attendance m_sheet;
};
