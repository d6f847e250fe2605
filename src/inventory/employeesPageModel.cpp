/*
 * Runs the inventory's employee screens: listing, creating, editing, deleting and picking
 * employees. The page's methods change its member lists and emit changed(), which rebuilds the
 * shown page's rows in m_rowModel. The two dialog functions create a model, wait for the overlay's
 * text answer and turn it back into employees with employeesFromText(), the reverse of
 * employeesToText(). Work that waits on a dialog notes the employee's oid first, because a row
 * number may mean another employee by the time the answer comes. Managing mode loads its lists
 * through start(), while picking mode works on the candidates handed to it.
 */
#include "employeesPageModel.h"

#include "converters.h"
#include "inventoryControls.h"
#include "inventoryCore.h"
#include "jsonReader.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "overlayBridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace {
const QString sheetFile = QStringLiteral("qrc:/Vurn/Inventory/qml/IEmployeeSheet.qml");
const QString pickFile = QStringLiteral("qrc:/Vurn/Inventory/qml/EmployeesPickDialog.qml");

QJsonObject employeeJson(const IEmployee &e)
{
    // The password is written as null whatever the employee holds, so it does not travel in a
    // dialog's answer.
    return {{QStringLiteral("oid"), orNull(e.oid)},         {QStringLiteral("name"), orNull(e.name)},
            {QStringLiteral("mail"), orNull(e.mail)},       {QStringLiteral("imageUrl"), orNull(e.imageUrl)},
            {QStringLiteral("phone"), orNull(e.phone)},     {QStringLiteral("password"), QJsonValue::Null},
            {QStringLiteral("permissionType"), static_cast<int>(e.permissionType)}};
}

QString employeeTitle(const IEmployee &e)
{
    QString title = e.name.value_or(QString());
    if (e.isAdmin())
        title += QStringLiteral(" (") + Lang::get(QStringLiteral("inventory_admin")) + QLatin1Char(')');
    return title;
}
} // namespace

QString employeesToText(const QList<IEmployee> &employees)
{
    QJsonArray list;
    for (const IEmployee &e : employees)
        list.append(employeeJson(e));
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

std::optional<QList<IEmployee>> employeesFromText(const QString &text)
{
    // Text that cannot be parsed gives a null document, so it ends as none just like JSON whose
    // root is an object.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return std::nullopt;
    return IEmployee::fromJsonList(doc.array());
}

// ---- the sheet ----

IEmployeeSheetModel::IEmployeeSheetModel(IEmployee employee, QString masterOid, QObject *parent)
    : ViewModel(parent)
    , m_employee(std::move(employee))
    , m_masterOid(std::move(masterOid))
{
}

void IEmployeeSheetModel::choosePermission(int index)
{
    // The index becomes the enum value by a plain cast, so it has to lie between 0 and admin's
    // number. The administrator check is repeated here so that the rule does not depend on the
    // sheet disabling its control.
    if (!permissionEnabled() || index < 0 || index > static_cast<int>(PermissionType::admin))
        return;
    m_employee.permissionType = static_cast<PermissionType>(index);
    emit changed();
}

void IEmployeeSheetModel::store(const QString &name, const QString &phone)
{
    if (busy())
        return;
    // The typed values go into the model before sending, so a failed store leaves them in
    // m_employee.
    m_employee.name = name;
    m_employee.phone = phone;
    // The request works on copies taken now, so nothing it sends is read from the model later.
    // Whether it updates or creates is also settled here, by whether the employee already has an
    // oid.
    const IEmployee sent = m_employee;
    const QString masterOid = m_masterOid;
    const bool edit = isEdit();
    run(sendUnderOverlay([sent, masterOid, edit] {
            return edit ? IEmployee::updateEmployee(sent, masterOid) : IEmployee::createEmployee(sent, masterOid);
        }),
        [this](const MyResult &stored) {
            // A failure: the overlay told it and the sheet stays open.
            if (!stored.status)
                return;
            // A successful status is not enough: the reply must also read as an employee, or the
            // sheet stays open with the error set and a toast shown.
            const auto read = IEmployee::fromJson(stored.data.toObject());
            if (!read) {
                const QString unreadable = Lang::get(QStringLiteral("server_reply_unreadable"));
                setError(unreadable);
                showToast(unreadable);
                return;
            }
            // The single employee is wrapped in a list because iEmployeeModal() reads the answer
            // with employeesFromText() and takes its first entry.
            emit finished(employeesToText({*read}));
        });
}

QCoro::Task<std::optional<IEmployee>> iEmployeeModal(IEmployee employee, QString masterOid)
{
    auto *model = new IEmployeeSheetModel(std::move(employee), std::move(masterOid));
    QVariantMap properties{{QStringLiteral("sheetModel"), QVariant::fromValue(static_cast<QObject *>(model))}};
    const QString answer = co_await OverlayBridge::instance()->ask(sheetFile, properties, true);
    // The model was made without a parent, so it has to be released here. deleteLater() puts that
    // off until control is back in the event loop.
    model->deleteLater();
    const auto read = employeesFromText(answer);
    // An answer that is not a JSON array and an array without entries both count as no stored
    // employee, which also keeps first() off an empty list.
    if (!read || read->isEmpty())
        co_return std::nullopt;
    co_return read->first();
}

QCoro::Task<std::optional<QList<IEmployee>>> pickEmployees(QVariantMap iMaster, QList<IEmployee> candidates)
{
    auto *model = new EmployeesPageModel;
    model->setIMaster(iMaster);
    // With picking set, start() leaves the lists alone instead of loading over the candidates.
    model->setPicking(true);
    model->setCandidates(std::move(candidates));
    QVariantMap properties{{QStringLiteral("sheetModel"), QVariant::fromValue(static_cast<QObject *>(model))}};
    const QString answer = co_await OverlayBridge::instance()->ask(pickFile, properties, true);
    model->deleteLater();
    // An empty answer means no choice was made. It differs from "[]", which pickedAnswer() gives
    // when nobody is ticked.
    if (answer.isEmpty())
        co_return std::nullopt;
    co_return employeesFromText(answer);
}

// ---- the page ----

EmployeesPageModel::EmployeesPageModel(QObject *parent)
    : ViewModel(parent)
{
    // The shown page's rows follow every change; only those that read differently are redrawn.
    connect(this, &EmployeesPageModel::changed, this,
            [this] { m_rowModel.setRows(m_page == 0 ? employeeRows() : staffRows()); });
}

void EmployeesPageModel::setIMaster(const QVariantMap &master)
{
    m_iMaster = master;
    emit changed();
}

void EmployeesPageModel::setPicking(bool value)
{
    m_picking = value;
    emit changed();
}

void EmployeesPageModel::setPage(int page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit changed();
}

void EmployeesPageModel::setCandidates(QList<IEmployee> candidates)
{
    // Candidates share m_employees with managing mode, so employeeRows() and togglePicked() work
    // the same on either.
    m_employees = std::move(candidates);
    emit changed();
}

// Worked out afresh at each call by comparing phones as exact text. With staff phones 11, 22 and
// 33 and an employee holding 22, the result is 11 and 33, so row 1 is the third staff member. An
// employee without a phone counts as "", which leaves out staff whose phone is empty.
QList<Employee> EmployeesPageModel::newStaff() const
{
    QList<Employee> out;
    for (const Employee &staff : m_staff) {
        bool known = false;
        for (const IEmployee &e : m_employees)
            known = known || e.phone.value_or(QString()) == staff.phone;
        if (!known)
            out.append(staff);
    }
    return out;
}

QVariantList EmployeesPageModel::employeeRows() const
{
    QVariantList rows;
    for (const IEmployee &e : m_employees) {
        // The tick is looked up by oid in m_picked, not stored with the row, so rebuilding the
        // rows keeps it.
        bool checked = false;
        for (const IEmployee &p : m_picked)
            checked = checked || p.oid == e.oid;
        rows.append(QVariantMap{{QStringLiteral("title"), employeeTitle(e)},
                                {QStringLiteral("subTitle"), e.phone.value_or(QString())},
                                {QStringLiteral("checked"), checked}});
    }
    return rows;
}

QVariantList EmployeesPageModel::staffRows() const
{
    QVariantList rows;
    for (const Employee &staff : newStaff()) {
        // The selection holds copies of staff members, matched on id and phone together, so a tick
        // does not depend on the row's position.
        bool checked = false;
        for (const Employee &chosen : m_selection)
            checked = checked || (chosen.id == staff.id && chosen.phone == staff.phone);
        rows.append(QVariantMap{{QStringLiteral("title"), staff.firstName},
                                {QStringLiteral("subTitle"), staff.phone},
                                {QStringLiteral("checked"), checked}});
    }
    return rows;
}

void EmployeesPageModel::start()
{
    if (m_picking) {
        // The candidates were handed over.
        emit changed();
        return;
    }
    // The oid is copied for the loader, and readAll() is static, so reading does not touch the
    // page; applyLists() alone writes the result into it.
    const QString oid = masterOid();
    load([oid] { return readAll(oid); }, [this](const Result<Lists> &lists) { applyLists(lists); });
}

QCoro::Task<> EmployeesPageModel::startTask()
{
    start();
    QCoro::Task<bool> loaded = untilLoaded();
    co_await std::move(loaded);
}

QCoro::Task<Result<EmployeesPageModel::Lists>> EmployeesPageModel::readAll(QString masterOid)
{
    Lists lists;
    // Filled by the staff read and then dropped. What applyLists() shows is lists.failure, which
    // comes from the employees' read.
    QString staffFailure;
    auto staff = readStep<QList<Employee>>([] { return Employee::request(); },
                                           [](const MyResult &r, QString *why) { return dataToEmployees(r, why); },
                                           "staff", &staffFailure);
    lists.staff = co_await std::move(staff);
    // The address of a local may be handed over because it lives in the coroutine's frame, which
    // lasts across the wait.
    auto employees = readEmployees(masterOid, &lists.failure);
    lists.employees = co_await std::move(employees);
    co_return lists;
}

// The failure string is written through a plain pointer, so the caller must keep it alive until
// the task is done.
QCoro::Task<std::optional<QList<IEmployee>>> EmployeesPageModel::readEmployees(QString masterOid, QString *failure)
{
    // A list that cannot be read (a level outside the four) is a failure, shown in place of the
    // lists.
    auto reading = readStep<QList<IEmployee>>([masterOid] { return IEmployee::getEmployees(masterOid); },
                                              [](const MyResult &r, QString *why) { return IEmployee::fromJsonList(r.data, why); },
                                              "inventory employees", failure);
    co_return co_await std::move(reading);
}

void EmployeesPageModel::applyLists(const Result<Lists> &lists)
{
    if (lists) {
        // A list that was not read leaves the earlier one standing. If the staff read fails and
        // the employees arrive, m_employees is replaced and m_staff stays as it was.
        if (lists->staff)
            m_staff = *lists->staff;
        if (lists->employees)
            m_employees = *lists->employees;
        if (!lists->failure.isEmpty())
            setError(lists->failure);
    }
    emit changed();
}

void EmployeesPageModel::toggleStaff(int index)
{
    // The index counts rows of newStaff(), not of m_staff, so the same list is built again to find
    // the staff member.
    const QList<Employee> shown = newStaff();
    if (index < 0 || index >= shown.size())
        return;
    const Employee &staff = shown.at(index);
    // A member already selected is taken out and the method ends; falling through the loop means
    // it was not selected and is added.
    for (qsizetype i = 0; i < m_selection.size(); ++i) {
        if (m_selection.at(i).id == staff.id && m_selection.at(i).phone == staff.phone) {
            m_selection.removeAt(i);
            emit changed();
            return;
        }
    }
    m_selection.append(staff);
    emit changed();
}

void EmployeesPageModel::togglePicked(int index)
{
    if (index < 0 || index >= m_employees.size())
        return;
    const IEmployee &e = m_employees.at(index);
    // Picks are told apart by oid, and a new one goes to the end. Ticking A, then B, then
    // unticking and ticking A again gives the order B, A.
    for (qsizetype i = 0; i < m_picked.size(); ++i) {
        if (m_picked.at(i).oid == e.oid) {
            m_picked.removeAt(i);
            emit changed();
            return;
        }
    }
    m_picked.append(e);
    emit changed();
}

QString EmployeesPageModel::pickedAnswer() const
{
    return employeesToText(m_picked);
}

void EmployeesPageModel::remove(int index)
{
    // The final callback is empty because runRemove() changes the list itself.
    Lifetime::deliver(runRemove(index), this, [] {});
}

QCoro::Task<> EmployeesPageModel::runRemove(int index)
{
    if (index < 0 || index >= m_employees.size())
        co_return;
    // Both ids are copied before the question is asked, since the list may change while it is
    // open.
    const QString master = masterOid();
    const std::optional<QString> oid = m_employees.at(index).oid;
    // The list loses the employee only while the page lives.
    std::function<void()> removed = Lifetime::bound(this, [this, oid] {
        // The row is searched for again by oid. If the employee was at row 2 when asked about and
        // has moved to row 1, the right one is still removed; if it is gone, nothing is.
        for (qsizetype i = 0; i < m_employees.size(); ++i) {
            if (m_employees.at(i).oid == oid) {
                m_employees.removeAt(i);
                break;
            }
        }
        emit changed();
    });
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto asking = askYesNo([master, oid, removed] {
        return sendThen([master, oid] { return IEmployee::deleteEmployee(master, oid.value_or(QString())); }, removed);
    });
    co_await std::move(asking);
}

void EmployeesPageModel::edit(int index)
{
    Lifetime::deliver(runEdit(index), this, [] {});
}

QCoro::Task<> EmployeesPageModel::runEdit(int index)
{
    if (index < 0 || index >= m_employees.size())
        co_return;
    // Kept to find the row again once the sheet closes, as the index may be out of date by then.
    const std::optional<QString> oid = m_employees.at(index).oid;
    const auto stored = co_await Lifetime::whileAlive(this, iEmployeeModal(m_employees.at(index), masterOid()));
    // Two levels are checked: the outer one belongs to whileAlive(), the inner one is empty when
    // the sheet gave no employee. Either way the coroutine ends before touching a member.
    if (!stored || !stored->has_value())
        co_return;
    for (qsizetype i = 0; i < m_employees.size(); ++i) {
        if (m_employees.at(i).oid == oid) {
            m_employees.replace(i, **stored);
            break;
        }
    }
    emit changed();
}

void EmployeesPageModel::add()
{
    Lifetime::deliver(runAdd(), this, [] {});
}

QCoro::Task<> EmployeesPageModel::runAdd()
{
    // On page 0 a blank employee is filled in on the sheet; on page 1 the ticked staff are turned
    // into employees and created in one request.
    if (m_page == 0) {
        const auto stored = co_await Lifetime::whileAlive(this, iEmployeeModal(IEmployee::blank(), masterOid()));
        if (!stored || !stored->has_value())
            co_return;
        m_employees.append(**stored);
        emit changed();
        co_return;
    }
    if (m_selection.isEmpty())
        co_return;
    QList<IEmployee> adding;
    for (const Employee &staff : std::as_const(m_selection)) {
        // One member without a phone stops the whole step. The check runs before the request is
        // made, so nothing has been sent and the selection is kept for another try.
        if (staff.phone.isEmpty()) {
            showToast(Lang::get(QStringLiteral("inventory_phone_required")));
            co_return;
        }
        adding.append(IEmployee::fromEmployee(staff));
    }
    const QString master = masterOid();
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto creating = showLoadingWithRequest([adding, master] { return IEmployee::createEmployees(adding, master); });
    const auto added = co_await Lifetime::whileAlive(this, std::move(creating));
    if (!added || !added->has_value())
        co_return;
    // Cleared before the list is read again, so a failure of that read does not leave the members
    // just added still ticked.
    m_selection.clear();
    emit changed();
    // The inventory's employees again, with the new ones.
    auto failure = std::make_shared<QString>();
    auto reading = readEmployees(master, failure.get());
    const auto read = co_await Lifetime::whileAlive(this, std::move(reading));
    if (!read)
        co_return;
    // On success the new phones are in m_employees, so newStaff() drops those members from page 1.
    // On failure the old list stays and the error says why.
    if (*read)
        m_employees = **read;
    else
        setError(*failure);
    emit changed();
}
