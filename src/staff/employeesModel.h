#pragma once

#include "employee.h"
#include "position.h"
#include "viewModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The staff list of the manager's branch and its add/edit sheet: the employees with the intern
// mark, one employee being added or edited at a time, and its deletion.
class EmployeesModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // One map per employee: "id", "title" (full name), "subTitle" (first name), "traling" (the
    // intern mark or "").
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY tempChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY tempChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY tempChanged)
    Q_PROPERTY(QString regNo READ regNo WRITE setRegNo NOTIFY tempChanged)
    // First name, last name and phone are all given.
    Q_PROPERTY(bool isActive READ isActive NOTIFY tempChanged)
    // The employee in the sheet is a stored one.
    Q_PROPERTY(bool isUpdate READ isUpdate NOTIFY tempChanged)

public:
    explicit EmployeesModel(QObject *parent = nullptr);

    bool refreshing() const { return m_refreshing; }
    QVariantList rows() const;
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
    bool isActive() const;
    bool isUpdate() const { return !m_temp.id.isEmpty(); }

    // The phone field's mask: the digits of the text, at most eight.
    Q_INVOKABLE static QString phoneMask(const QString &text);
    // The employee is an intern: the first position of its id is an intern position.
    static bool isIntern(const Employee &employee, const QList<Position> &positions);

    Q_INVOKABLE void refresh();
    QCoro::Task<> load();
    // The add buttons: a blank employee in the sheet.
    Q_INVOKABLE void add();
    // A tap on a row: that employee in the sheet.
    Q_INVOKABLE void edit(int index);
    // "save": creates or changes the employee, reloads, and closes the sheet on success.
    Q_INVOKABLE void save();
    QCoro::Task<bool> saveTask();
    // The swipe action: asks, deletes, reloads; a refusal is told.
    Q_INVOKABLE void deleteEmployee(const QString &id);
    QCoro::Task<> deleteTask(QString id);
    // The sheet closed, in any way: the blank employee again.
    Q_INVOKABLE void clearTemp();

signals:
    void refreshingChanged();
    void rowsChanged();
    void tempChanged();
    // The screen opens the sheet over this model.
    void sheetRequested();
    // A save succeeded: the sheet closes.
    void saved();

private:
    void setRefreshing(bool value);

    bool m_refreshing = false;
    QList<Employee> m_employees;
    QList<Position> m_positions;
    Employee m_temp;
};
