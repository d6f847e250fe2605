#pragma once

#include "employee.h"
#include "inventoryRecords.h"
#include "inventoryRowModel.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The employee sheet (IEmployeeSheet.qml): a new or stored inventory employee's name, phone and
// level. Storing creates (with the level chosen) or updates the employee under the loading
// overlay and finishes with the stored employee; a failure keeps the sheet open. The store is
// sent through the base (busy until its reply; its failure is the error).
class IEmployeeSheetModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by iEmployeeModal")
    Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(int permission READ permission NOTIFY changed)
    // The level cannot be changed for an administrator.
    Q_PROPERTY(bool permissionEnabled READ permissionEnabled NOTIFY changed)

public:
    IEmployeeSheetModel(IEmployee employee, QString masterOid, QObject *parent = nullptr);

    bool isEdit() const { return m_employee.oid.has_value() && !m_employee.oid->isEmpty(); }
    QString name() const { return m_employee.name.value_or(QString()); }
    QString phone() const { return m_employee.phone.value_or(QString()); }
    int permission() const { return static_cast<int>(m_employee.permissionType); }
    bool permissionEnabled() const { return !m_employee.isAdmin(); }
    const IEmployee &employee() const { return m_employee; }

    Q_INVOKABLE void choosePermission(int index);
    // The action button with the typed name and phone; nothing while a store is on its way, so
    // that a second tap never creates the employee twice.
    Q_INVOKABLE void store(const QString &name, const QString &phone);

signals:
    void changed();
    // The stored employee as the service answered it (JSON text).
    void finished(const QString &answer);

private:
    IEmployee m_employee;
    QString m_masterOid;
};

// The employee sheet on the overlay host: the stored employee, or none when it was dismissed.
QCoro::Task<std::optional<IEmployee>> iEmployeeModal(IEmployee employee, QString masterOid);

// The inventory's employees (EmployeesPage.qml). Managing mode (the home menu, administrators):
// page 0 the inventory's employees (edit in the sheet, delete after a question), page 1 the main
// service's staff the inventory lacks (by phone), added in one step. Picking mode (the branch
// screen's dialog): the candidates to tick; "done" answers the picked ones. The lists are read
// through the view model's load (the newest load wins); the employees' failure is the error.
class EmployeesPageModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // {oid, name, code} of the inventory restaurant.
    Q_PROPERTY(QVariantMap iMaster READ iMaster WRITE setIMaster NOTIFY changed)
    Q_PROPERTY(bool picking READ picking WRITE setPicking NOTIFY changed)
    // A load under way (the base's busy).
    Q_PROPERTY(bool loading READ busy NOTIFY busyChanged)
    // The last load's failure (the base's error).
    Q_PROPERTY(QString errorText READ error NOTIFY errorChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY changed)
    // The shown page's rows, {title, subTitle, checked} each: the inventory's employees on page 0
    // (employeeRows()), the staff to add on page 1 (staffRows()); a list model changed row by
    // row.
    Q_PROPERTY(InventoryRowModel *rowModel READ rowModel CONSTANT)
    Q_PROPERTY(int newStaffCount READ newStaffCount NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(int pickedCount READ pickedCount NOTIFY changed)

public:
    explicit EmployeesPageModel(QObject *parent = nullptr);

    QVariantMap iMaster() const { return m_iMaster; }
    void setIMaster(const QVariantMap &master);
    bool picking() const { return m_picking; }
    void setPicking(bool value);
    QString errorText() const { return error(); }
    int page() const { return m_page; }
    void setPage(int page);
    QVariantList employeeRows() const;
    QVariantList staffRows() const;
    InventoryRowModel *rowModel() { return &m_rowModel; }
    int newStaffCount() const { return int(newStaff().size()); }
    bool canAdd() const { return m_page == 0 || !m_selection.isEmpty(); }
    int pickedCount() const { return int(m_picked.size()); }
    const QList<IEmployee> &employees() const { return m_employees; }
    const QList<IEmployee> &picked() const { return m_picked; }

    // Picking mode's candidates.
    void setCandidates(QList<IEmployee> candidates);
    // The staff members no inventory employee has the phone of.
    QList<Employee> newStaff() const;

    Q_INVOKABLE void start();
    // start(); done when the newest load has been applied.
    QCoro::Task<> startTask();
    Q_INVOKABLE void toggleStaff(int index);
    Q_INVOKABLE void togglePicked(int index);
    Q_INVOKABLE void remove(int index);
    QCoro::Task<> runRemove(int index);
    Q_INVOKABLE void edit(int index);
    QCoro::Task<> runEdit(int index);
    Q_INVOKABLE void add();
    QCoro::Task<> runAdd();
    // Picking mode's "Нэмэх": the picked employees as the dialog's answer.
    Q_INVOKABLE QString pickedAnswer() const;

signals:
    void changed();

private:
    struct Lists
    {
        std::optional<QList<Employee>> staff;
        std::optional<QList<IEmployee>> employees;
        QString failure;
    };
    // The main service's staff (a failure only leaves them out), then the inventory's employees.
    static QCoro::Task<Result<Lists>> readAll(QString masterOid);
    static QCoro::Task<std::optional<QList<IEmployee>>> readEmployees(QString masterOid, QString *failure);
    void applyLists(const Result<Lists> &lists);
    QString masterOid() const { return m_iMaster.value(QStringLiteral("oid")).toString(); }

    InventoryRowModel m_rowModel;
    QVariantMap m_iMaster;
    bool m_picking = false;
    int m_page = 0;
    QList<Employee> m_staff;
    QList<IEmployee> m_employees;
    QList<Employee> m_selection;
    QList<IEmployee> m_picked;
};

// The picking dialog on the overlay host (EmployeesPickDialog.qml): the employees picked, in
// the order they were ticked, or none when it was closed by a tap outside.
QCoro::Task<std::optional<QList<IEmployee>>> pickEmployees(QVariantMap iMaster, QList<IEmployee> candidates);
// The JSON text of employees (the dialog's and the sheet's answers) and back.
QString employeesToText(const QList<IEmployee> &employees);
std::optional<QList<IEmployee>> employeesFromText(const QString &text);
