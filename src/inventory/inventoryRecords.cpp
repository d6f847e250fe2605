/*
 * Turns the inventory's employees, branches and restaurant into JSON and back, and builds the
 * requests that carry them. Replies are read from the inside out: a restaurant reads its branches,
 * a branch reads its employees, and a failure inside fails the record around it with a reason that
 * names the path. The static request methods put ids in the query and a record's JSON form in the
 * body, and return the reply without reading its data. The two routines at the end wrap such
 * requests with failure handling for the screens.
 */
#include "inventoryRecords.h"

#include "employee.h"
#include "inventoryCall.h"
#include "inventoryJson.h"
#include "resultData.h"
#include "lang.h"
#include "master.h"
#include "member.h"

#include <QJsonArray>

using namespace InventoryJson;

// ---- IEmployee ----

std::optional<IEmployee> IEmployee::fromJson(const QJsonObject &json, QString *error)
{
    // The fields are read without stopping at a bad one; report then decides once for the whole
    // record, so a partly filled employee is never returned.
    JsonReader r(json, QStringLiteral("IEmployee"));
    IEmployee e;
    e.oid = r.maybeText(QStringLiteral("oid"));
    e.name = r.maybeText(QStringLiteral("name"));
    e.mail = r.maybeText(QStringLiteral("mail"));
    e.imageUrl = r.maybeText(QStringLiteral("imageUrl"));
    e.phone = r.maybeText(QStringLiteral("phone"));
    e.password = r.maybeText(QStringLiteral("password"));
    e.permissionType = r.index<PermissionType>(QStringLiteral("permissionType"));
    if (!r.report(error))
        return std::nullopt;
    return e;
}

std::optional<QList<IEmployee>> IEmployee::fromJsonList(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<IEmployee>(json, &IEmployee::fromJson, error);
}

OrderedJson IEmployee::toJson() const
{
    // Neither the id nor the permission level is in this form. createAdmin and createEmployees
    // send it as it is, so a level set on those employees does not reach the service.
    return OrderedJson::object()
        .add(QStringLiteral("name"), textOrNull(name))
        .add(QStringLiteral("mail"), textOrNull(mail))
        .add(QStringLiteral("imageUrl"), textOrNull(imageUrl))
        .add(QStringLiteral("phone"), textOrNull(phone))
        .add(QStringLiteral("password"), textOrNull(password));
}

OrderedJson IEmployee::toCreateJson() const
{
    // Builds on toJson, so a field added there also appears in the single-employee creation
    // request.
    return toJson().add(QStringLiteral("permissionType"), static_cast<int>(permissionType));
}

OrderedJson IEmployee::toUpdateJson() const
{
    // PropertiesToUpdate lists the fields being changed and has to match the values sent beside
    // it. Mail, picture and password are not part of this form, so edits to them are not sent by
    // updateEmployee.
    return OrderedJson::object()
        .add(QStringLiteral("oid"), textOrNull(oid))
        .add(QStringLiteral("name"), textOrNull(name))
        .add(QStringLiteral("phone"), textOrNull(phone))
        .add(QStringLiteral("permissionType"), int(permissionType))
        .add(QStringLiteral("PropertiesToUpdate"),
             QJsonArray{QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("permissionType")});
}

OrderedJson IEmployee::toBranchJson() const
{
    return OrderedJson::object().add(QStringLiteral("oid"), textOrNull(oid));
}

IEmployee IEmployee::fromEmployee(const Employee &staff)
{
    // The id stays unset and the level keeps the struct's default, editAndDelete. The phone is
    // what ties the new record to the staff member.
    IEmployee e;
    e.name = staff.firstName;
    e.phone = staff.phone;
    return e;
}

IEmployee IEmployee::fromMember(const Member &member)
{
    // The id stays unset and the level keeps its default even for a future admin; toJson leaves
    // the level out, so createAdmin does not send that default.
    IEmployee e;
    e.name = member.name;
    e.mail = member.mail;
    e.imageUrl = member.imageUrl;
    e.phone = member.phone;
    e.password = member.password;
    return e;
}

IEmployee IEmployee::blank()
{
    IEmployee e;
    e.name = QString(QLatin1String(""));
    e.phone = QString(QLatin1String(""));
    return e;
}

QCoro::Task<MyResult> IEmployee::getEmployees(QString masterId)
{
    // The word null is sent as literal text in branchId. qv percent-encodes the id, so a character
    // such as an ampersand in it cannot start another parameter.
    return inventoryCall(QStringLiteral("employees"), QStringLiteral("masterId=") + qv(masterId) + QStringLiteral("&branchId=null"));
}

QCoro::Task<MyResult> IEmployee::getEmployee(QString masterId)
{
    return inventoryCall(QStringLiteral("employee"),
                         QStringLiteral("masterId=") + qv(masterId) + QStringLiteral("&memberId=&phone="));
}

QCoro::Task<MyResult> IEmployee::createEmployee(IEmployee employee, QString masterId)
{
    // Uses toCreateJson, so the level chosen for this employee is sent, unlike in createEmployees.
    return inventoryCall(QStringLiteral("employee"), QStringLiteral("masterId=") + qv(masterId), HttpRequestType::post,
                         employee.toCreateJson());
}

QCoro::Task<MyResult> IEmployee::createEmployees(QList<IEmployee> employees, QString masterId)
{
    // The body is a list even for one employee, and an empty input still sends a request with an
    // empty list.
    OrderedJson body = OrderedJson::list();
    for (const IEmployee &e : employees)
        body.append(e.toJson());
    return inventoryCall(QStringLiteral("employees"), QStringLiteral("masterId=") + qv(masterId), HttpRequestType::post, body);
}

QCoro::Task<MyResult> IEmployee::createAdmin(IEmployee employee)
{
    // Sent before the registering owner holds an inventory token: no renewal may spend a
    // renewal token that belongs to somebody else's earlier sign-in.
    return inventoryCall(QStringLiteral("admin"), QString(), HttpRequestType::post, employee.toJson(), false);
}

QCoro::Task<MyResult> IEmployee::updateEmployee(IEmployee employee, QString masterId)
{
    // The query names the restaurant alone; the employee is identified by the oid in the body, so
    // the record must be one that was already stored.
    return inventoryCall(QStringLiteral("employee"), QStringLiteral("masterId=") + qv(masterId), HttpRequestType::put,
                         employee.toUpdateJson());
}

QCoro::Task<MyResult> IEmployee::deleteEmployee(QString masterId, QString memberId)
{
    return inventoryCall(QStringLiteral("employee"),
                         QStringLiteral("masterId=") + qv(masterId) + QStringLiteral("&memberId=") + qv(memberId),
                         HttpRequestType::delete_);
}

QCoro::Task<MyResult> IEmployee::updatePassword(QString oldPassword, QString newPassword)
{
    return inventoryCall(QStringLiteral("employee/password"),
                         QStringLiteral("oldPassword=") + qv(oldPassword) + QStringLiteral("&newPassword=") + qv(newPassword),
                         HttpRequestType::put);
}

QCoro::Task<MyResult> IEmployee::deleteEmployeeFromBranch(QString masterId, QString branchId, QString memberId)
{
    // Names the branch as well as the restaurant and the employee, where deleteEmployee names no
    // branch and addresses the employee of the whole restaurant.
    return inventoryCall(QStringLiteral("branch/employee"),
                         QStringLiteral("masterId=") + qv(masterId) + QStringLiteral("&branchId=") + qv(branchId)
                             + QStringLiteral("&memberId=") + qv(memberId),
                         HttpRequestType::delete_);
}

// ---- IBranch ----

std::optional<IBranch> IBranch::fromJson(const QJsonObject &json, QString *error)
{
    // The plain fields are checked before the nested list, so a bad field is reported without
    // reading the employees.
    JsonReader r(json, QStringLiteral("IBranch"));
    IBranch b;
    b.oid = r.maybeText(QStringLiteral("oid"));
    b.name = r.maybeText(QStringLiteral("name"));
    b.code = r.maybeText(QStringLiteral("code"));
    b.masterId = r.maybeText(QStringLiteral("masterId"));
    if (!r.report(error))
        return std::nullopt;
    QString why;
    // The final false makes the list required: a reply with no employees list fails the branch.
    // This holds for getBranches without employees too, so the reply must still carry a list
    // there.
    auto employees = ResultData::listOf<IEmployee>(json.value(QStringLiteral("employees")), &IEmployee::fromJson, &why, false);
    if (!employees) {
        // Callers may pass no error pointer, so the inner reason is collected in why and copied
        // out only when asked for. The prefix shows which nested list failed.
        if (error)
            *error = QStringLiteral("IBranch: employees: ") + why;
        return std::nullopt;
    }
    b.employees = std::move(*employees);
    return b;
}

std::optional<QList<IBranch>> IBranch::fromJsonList(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<IBranch>(json, &IBranch::fromJson, error);
}

OrderedJson IBranch::toJson() const
{
    // The id goes through idOrNull, so a branch made here and not yet stored is sent with a null
    // id. Employees and the display flag are left out; employees are attached separately with
    // createBranchEmployees.
    return OrderedJson::object()
        .add(QStringLiteral("oid"), idOrNull(oid))
        .add(QStringLiteral("name"), textOrNull(name))
        .add(QStringLiteral("code"), textOrNull(code))
        .add(QStringLiteral("masterId"), textOrNull(masterId));
}

QCoro::Task<MyResult> IBranch::getBranches(QString masterId, bool withEmployees)
{
    // The flag is written out as the text true or false because it travels in the query string.
    return inventoryCall(QStringLiteral("branches"),
                         QStringLiteral("masterId=") + qv(masterId) + QStringLiteral("&branchId=null&withEmployees=")
                             + (withEmployees ? QStringLiteral("true") : QStringLiteral("false")));
}

QCoro::Task<MyResult> IBranch::createBranches(QList<IBranch> branches)
{
    // Each branch carries its own masterId in the body, which is why the query stays empty.
    OrderedJson body = OrderedJson::list();
    for (const IBranch &b : branches)
        body.append(b.toJson());
    return inventoryCall(QStringLiteral("branches"), QString(), HttpRequestType::post, body);
}

QCoro::Task<MyResult> IBranch::deleteBranch(QString branchId)
{
    return inventoryCall(QStringLiteral("branch"), QStringLiteral("branchId=") + qv(branchId), HttpRequestType::delete_);
}

QCoro::Task<MyResult> IBranch::createBranchEmployees(QString masterId, QString branchId, QList<IEmployee> employees)
{
    // Each employee is reduced to an id, so they must be stored first: one without an oid would go
    // out as null and name nobody.
    OrderedJson body = OrderedJson::list();
    for (const IEmployee &e : employees)
        body.append(e.toBranchJson());
    return inventoryCall(QStringLiteral("branch/employees"),
                         QStringLiteral("masterId=") + qv(masterId) + QStringLiteral("&branchId=") + qv(branchId),
                         HttpRequestType::post, body);
}

// ---- IMaster ----

std::optional<IMaster> IMaster::fromJson(const QJsonObject &json, QString *error)
{
    // These three are read with text rather than maybeText, so a restaurant lacking its id, name
    // or code is refused, while a branch may lack any of its texts.
    JsonReader r(json, QStringLiteral("IMaster"));
    IMaster m;
    m.oid = r.text(QStringLiteral("oid"));
    m.name = r.text(QStringLiteral("name"));
    m.code = r.text(QStringLiteral("code"));
    if (!r.report(error))
        return std::nullopt;
    QString why;
    // No required flag is passed here, so a restaurant whose reply has no branches is still
    // accepted. A list that is present but unreadable fails the restaurant.
    auto branches = IBranch::fromJsonList(json.value(QStringLiteral("branches")), &why);
    if (!branches) {
        if (error)
            *error = QStringLiteral("IMaster: branches: ") + why;
        return std::nullopt;
    }
    m.branches = std::move(*branches);
    return m;
}

std::optional<QList<IMaster>> IMaster::fromJsonList(const QJsonValue &json, QString *error)
{
    return ResultData::listOf<IMaster>(json, &IMaster::fromJson, error);
}

OrderedJson IMaster::toJson() const
{
    // The branches are nested in their own sending form, so registering a restaurant sends its
    // branches in the same body, without their employees.
    OrderedJson list = OrderedJson::list();
    for (const IBranch &b : branches)
        list.append(b.toJson());
    return OrderedJson::object()
        .add(QStringLiteral("oid"), idOrNull(oid))
        .add(QStringLiteral("name"), name)
        .add(QStringLiteral("code"), code)
        .add(QStringLiteral("branches"), list);
}

IMaster IMaster::fromMaster(const Master &master)
{
    // Copies the codes because they are the link back to the main service; the ids are the
    // inventory's own and do not exist yet. A main record with two branches gives two branches
    // here, in the same order and with no employees.
    IMaster m;
    m.oid = QString(QLatin1String(""));
    m.name = master.name;
    m.code = master.code;
    for (const Branch &branch : master.branches) {
        IBranch b;
        b.oid = QString(QLatin1String(""));
        b.name = branch.name;
        // A branch without a code in the main service still gets a text, so toJson has a value to
        // send rather than an unset one.
        b.code = branch.code.value_or(QString(QLatin1String("")));
        b.masterId = branch.masterId;
        m.branches.append(b);
    }
    return m;
}

QCoro::Task<MyResult> IMaster::checkMaster(QString code)
{
    return inventoryCall(QStringLiteral("master/check"), QStringLiteral("&code=") + qv(code));
}

QCoro::Task<MyResult> IMaster::getMaster(QString code)
{
    return inventoryCall(QStringLiteral("master"), QStringLiteral("&code=") + qv(code));
}

QCoro::Task<MyResult> IMaster::createMaster(IMaster master)
{
    // Takes the record fromMaster builds, with ids that toJson writes as null until the service
    // has stored it.
    return inventoryCall(QStringLiteral("master"), QString(), HttpRequestType::post, master.toJson());
}

QCoro::Task<MyResult> IMaster::getDependentMasters()
{
    return inventoryCall(QStringLiteral("dependent/masters"), QString());
}

// ---- routines ----

QCoro::Task<> fetchBranches(QString masterId, std::function<void(const QList<IBranch> &)> onList,
                            std::function<void(const QString &)> onError, bool withEmployee)
{
    // The parameters are taken by value because this is a coroutine: references could dangle once
    // it is suspended. The lambdas copy what they need for the same reason. The final false keeps
    // the loading overlay away.
    QCoro::Task<> running = noReturnRequest(
        [masterId, withEmployee] { return IBranch::getBranches(masterId, withEmployee); },
        [onList, onError](const MyResult &result) {
            QString why;
            const auto branches = IBranch::fromJsonList(result.data, &why);
            // A reply can succeed and still not be readable. The technical reason goes to the log,
            // while the caller gets a translated text through the same onError that receives
            // request failures. Either callback may be empty.
            if (!branches) {
                qWarning().noquote() << "the inventory branches cannot be read:" << why;
                if (onError)
                    onError(Lang::get(QStringLiteral("server_reply_unreadable")));
                return;
            }
            if (onList)
                onList(*branches);
        },
        onError, false);
    // Finishes only after the request is over and its callback has run, so a caller awaiting it
    // can rely on the list having been handed on.
    co_await std::move(running);
}

QCoro::Task<std::optional<MyResult>> createEmployee(IEmployee employee, QString masterId)
{
    // The lambda holds its own copies of the employee and the restaurant id, so it can build the
    // request whenever the overlay helper calls it. An empty result means failure that has already
    // been shown to the user, so callers need no message of their own.
    QCoro::Task<std::optional<MyResult>> running
        = showLoadingWithRequest([employee, masterId] { return IEmployee::createEmployee(employee, masterId); });
    std::optional<MyResult> result = co_await std::move(running);
    co_return result;
}
