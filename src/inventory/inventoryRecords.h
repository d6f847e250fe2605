#pragma once

#include "inventoryEnums.h"
#include "myResult.h"
#include "orderedJson.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

struct Employee;
struct Master;
struct Member;

// The inventory's restaurant, branches and employees, with their JSON forms and requests. The
// restaurant and branches are tied to the main service's by their codes, employees by phone.
// Every request goes through Inventory::Core::request and gives back the reply's envelope.

// An employee of the inventory restaurant.
struct IEmployee
{
    std::optional<QString> oid;      // none for an employee not yet stored
    std::optional<QString> name;
    std::optional<QString> mail;
    std::optional<QString> imageUrl;
    std::optional<QString> phone;    // also the sign-in name of the inventory
    std::optional<QString> password; // sent only when the employee is created
    PermissionType permissionType = PermissionType::editAndDelete;

    bool isAdmin() const { return permissionType == PermissionType::admin; }

    // {"oid", "name", "mail", "imageUrl", "phone", "password"} (texts or null) and
    // "permissionType", a required index 0 to 3; nothing (and why) otherwise.
    static std::optional<IEmployee> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<QList<IEmployee>> fromJsonList(const QJsonValue &json, QString *error = nullptr);

    // Creation form: "name", "mail", "imageUrl", "phone", "password".
    OrderedJson toJson() const;
    // The sheet's creation form: the creation form and the level chosen, "permissionType".
    OrderedJson toCreateJson() const;
    // Update form: "oid", "name", "phone", "permissionType", "PropertiesToUpdate".
    OrderedJson toUpdateJson() const;
    // Branch form: {"oid"}.
    OrderedJson toBranchJson() const;

    // From the main service's staff member: his first name and phone.
    static IEmployee fromEmployee(const Employee &staff);
    // From the member signed in to the main service: name, mail, picture, phone and password.
    static IEmployee fromMember(const Member &member);
    // A new employee for the sheet: empty name and phone.
    static IEmployee blank();

    // GET "employees" ?masterId=..&branchId=null: every employee of the restaurant.
    static QCoro::Task<MyResult> getEmployees(QString masterId);
    // GET "employee" ?masterId=..&memberId=&phone=: the signed-in employee.
    static QCoro::Task<MyResult> getEmployee(QString masterId);
    // POST "employee" ?masterId=.. with the sheet's creation form (the level included): the
    // stored employee.
    static QCoro::Task<MyResult> createEmployee(IEmployee employee, QString masterId);
    // POST "employees" ?masterId=.. with the list of creation forms.
    static QCoro::Task<MyResult> createEmployees(QList<IEmployee> employees, QString masterId);
    // POST "admin" with the creation form, sent without renewal (before any inventory sign-in).
    static QCoro::Task<MyResult> createAdmin(IEmployee employee);
    // PUT "employee" ?masterId=.. with the update form.
    static QCoro::Task<MyResult> updateEmployee(IEmployee employee, QString masterId);
    // DELETE "employee" ?masterId=..&memberId=..
    static QCoro::Task<MyResult> deleteEmployee(QString masterId, QString memberId);
    // PUT "employee/password" ?oldPassword=..&newPassword=.. (each percent-encoded), no body.
    static QCoro::Task<MyResult> updatePassword(QString oldPassword, QString newPassword);
    // DELETE "branch/employee" ?masterId=..&branchId=..&memberId=..
    static QCoro::Task<MyResult> deleteEmployeeFromBranch(QString masterId, QString branchId, QString memberId);
};

// A branch of the inventory restaurant.
struct IBranch
{
    std::optional<QString> oid;      // "" for a branch made here and not yet stored
    std::optional<QString> name;
    std::optional<QString> code;     // the code of the main service's branch it stands for
    std::optional<QString> masterId;
    QList<IEmployee> employees;
    // Whether the branch list shows the branch folded; never sent.
    bool display = true;

    // "oid", "name", "code", "masterId" (texts or null) and "employees", which must be a list.
    static std::optional<IBranch> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<QList<IBranch>> fromJsonList(const QJsonValue &json, QString *error = nullptr);
    // "oid" (null when empty), "name", "code", "masterId".
    OrderedJson toJson() const;

    // GET "branches" ?masterId=..&branchId=null&withEmployees=true|false
    static QCoro::Task<MyResult> getBranches(QString masterId, bool withEmployees);
    // POST "branches" with the list of toJson.
    static QCoro::Task<MyResult> createBranches(QList<IBranch> branches);
    // DELETE "branch" ?branchId=..
    static QCoro::Task<MyResult> deleteBranch(QString branchId);
    // POST "branch/employees" ?masterId=..&branchId=.. with the list of the employees' {"oid"}.
    static QCoro::Task<MyResult> createBranchEmployees(QString masterId, QString branchId, QList<IEmployee> employees);
};

// The inventory's restaurant.
struct IMaster
{
    QString oid;                     // "" for a restaurant not yet registered
    QString name;
    QString code;                    // the main service's restaurant code
    QList<IBranch> branches;

    // "oid", "name", "code" (required texts) and "branches" (optional list).
    static std::optional<IMaster> fromJson(const QJsonObject &json, QString *error = nullptr);
    static std::optional<QList<IMaster>> fromJsonList(const QJsonValue &json, QString *error = nullptr);
    // "oid" (null when empty), "name", "code", "branches".
    OrderedJson toJson() const;
    // An unregistered record of the main service's restaurant with one branch per branch.
    static IMaster fromMaster(const Master &master);

    // GET "master/check" ?&code=..: {"hasInventory"}.
    static QCoro::Task<MyResult> checkMaster(QString code);
    // GET "master" ?&code=..: a list whose first element is the restaurant.
    static QCoro::Task<MyResult> getMaster(QString code);
    // POST "master" with toJson.
    static QCoro::Task<MyResult> createMaster(IMaster master);
    // GET "dependent/masters": the restaurants of the signed-in employee.
    static QCoro::Task<MyResult> getDependentMasters();
};

// GET "branches" (through noReturnRequest, no overlay): the list to onList, a failure text to
// onError.
QCoro::Task<> fetchBranches(QString masterId, std::function<void(const QList<IBranch> &)> onList,
                            std::function<void(const QString &)> onError, bool withEmployee = false);
// Creates the employee under the loading overlay; nothing when it failed (the overlay tells).
QCoro::Task<std::optional<MyResult>> createEmployee(IEmployee employee, QString masterId);
