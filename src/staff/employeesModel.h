#pragma once

#include "employee.h"
#include "position.h"
#include "staffRecords.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The staff list of the manager's branch and its add/edit sheet: the employees with the intern
// mark, one employee being added or edited at a time, and its deletion.
//
// Its rows: per employee its id ("recordId"), "title" (full name), "subTitle" (first name), "traling" (the
// intern mark or "").
class EmployeesModel : public StaffRecordsModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY tempChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY tempChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY tempChanged)
    Q_PROPERTY(QString regNo READ regNo WRITE setRegNo NOTIFY tempChanged)

public:
    explicit EmployeesModel(QObject *parent = nullptr);

    QList<Employee> employees() const { return m_employees; }
    Employee tempEmployee() const { return m_temp; }

    QString firstName() const { return m_temp.firstName; }
    void setFirstName(const QString &text);
    QString lastName() const { return m_temp.lastName; }
    void setLastName(const QString &text);
    QString phone() const { return m_temp.phone; }
    // Keeps the digits of the text, at most eight.
    void setPhone(const QString &text);
    QString regNo() const { return m_temp.regNo; }
    void setRegNo(const QString &text);
    // First name, last name and phone are all given.
    bool isActive() const override;
    bool isUpdate() const override { return !m_temp.id.isEmpty(); }

    // The phone field's mask: the digits of the text, at most eight.
    Q_INVOKABLE static QString phoneMask(const QString &text);
    // The employee is an intern: the first position of its id is an intern position.
    static bool isIntern(const Employee &employee, const QList<Position> &positions);

    // Reads the positions (for the intern mark) and the employees; a list that fails to read
    // stays as it was.
    void refresh() override;
    // The add buttons: a blank employee in the sheet.
    Q_INVOKABLE void add();
    // A tap on a row: that employee in the sheet.
    Q_INVOKABLE void edit(int index);
    // The swipe action: asks, deletes, reloads; a refusal is told.
    Q_INVOKABLE void deleteEmployee(const QString &id);
    QCoro::Task<> deleteTask(QString id);
    // The sheet closed, in any way: the blank employee again.
    Q_INVOKABLE void clearTemp();

protected:
    RequestCall saveCall() const override;

private:
    struct Loaded
    {
        std::optional<QList<Position>> positions;
        std::optional<QList<Employee>> employees;
    };
    static QCoro::Task<Result<Loaded>> read();
    void showRows();

    QList<Employee> m_employees;
    QList<Position> m_positions;
    Employee m_temp;
};
