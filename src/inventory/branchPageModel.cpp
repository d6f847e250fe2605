#include "branchPageModel.h"

#include "converters.h"
#include "employeesPageModel.h"
#include "inventoryControls.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"

#include <QPointer>

void BranchPageModel::setMaster(const Master &master)
{
    m_master = master;
    emit changed();
}

void BranchPageModel::setIMaster(const QVariantMap &master)
{
    m_iMaster = master;
    emit changed();
}

void BranchPageModel::setPage(int page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit changed();
}

QList<Branch> BranchPageModel::newBranches() const
{
    QList<Branch> out;
    for (const Branch &b : m_branches) {
        // Codes compare as texts; two missing codes are the same.
        bool known = false;
        for (const IBranch &ib : m_iBranches)
            known = known || ib.code == b.code;
        if (!known)
            out.append(b);
    }
    return out;
}

QVariantList BranchPageModel::branchGroups() const
{
    QVariantList groups;
    for (const IBranch &b : m_iBranches) {
        QVariantList employees;
        for (const IEmployee &e : b.employees)
            employees.append(QVariantMap{{QStringLiteral("title"), e.name.value_or(QString())},
                                         {QStringLiteral("subTitle"), e.phone.value_or(QString())}});
        groups.append(QVariantMap{{QStringLiteral("oid"), b.oid.value_or(QString())},
                                  {QStringLiteral("title"), b.name.value_or(QString())},
                                  {QStringLiteral("folded"), b.display},
                                  {QStringLiteral("employees"), employees}});
    }
    return groups;
}

QVariantList BranchPageModel::newBranchRows() const
{
    QVariantList rows;
    for (const Branch &b : newBranches()) {
        bool checked = false;
        for (const Branch &s : m_selection)
            checked = checked || s.id == b.id;
        rows.append(QVariantMap{{QStringLiteral("title"), b.name}, {QStringLiteral("subTitle"), b.code.value_or(QString())},
                                {QStringLiteral("checked"), checked}});
    }
    return rows;
}

void BranchPageModel::start()
{
    Lifetime::deliver(load(), this, [] {});
}

void BranchPageModel::refresh()
{
    const QPointer<BranchPageModel> self(this);
    auto run = showLoadingWithRequest([self]() -> QCoro::Task<MyResult> {
        if (self)
            co_await self->load();
        co_return MyResult::success();
    });
    Lifetime::deliver(std::move(run), this, [](const std::optional<MyResult> &) {});
}

QCoro::Task<> BranchPageModel::load()
{
    const QPointer<BranchPageModel> self(this);
    m_errorText.clear();
    const QString masterId = m_master.id;
    auto fail = [self](const QString &why) {
        if (self)
            self->m_errorText = why;
    };
    QCoro::Task<> running101 = noReturnRequest([masterId] { return Branch::requestBranches(masterId); },
                             [self](const MyResult &result) {
                                 if (!self)
                                     return;
                                 if (const auto read = dataToBranches(result))
                                     self->m_branches = *read;
                                 else
                                     self->m_errorText = Lang::get(QStringLiteral("server_reply_unreadable"));
                             },
                             fail);
    co_await std::move(running101);
    if (!self)
        co_return;
    co_await fetchIBranches();
    if (!self)
        co_return;
    const QString oid = masterOid();
    QCoro::Task<> running117 = noReturnRequest([oid] { return IEmployee::getEmployees(oid); },
                             [self](const MyResult &result) {
                                 if (!self)
                                     return;
                                 if (const auto read = IEmployee::fromJsonList(result.data))
                                     self->m_employees = *read;
                                 else
                                     self->m_errorText = Lang::get(QStringLiteral("server_reply_unreadable"));
                             },
                             fail);
    co_await std::move(running117);
    if (!self)
        co_return;
    m_loading = false;
    emit changed();
}

QCoro::Task<> BranchPageModel::fetchIBranches()
{
    const QPointer<BranchPageModel> self(this);
    QCoro::Task<> running136 = fetchBranches(
        masterOid(),
        [self](const QList<IBranch> &branches) {
            if (!self)
                return;
            self->m_iBranches = branches;
            InventoryProvider::instance()->setIBranches(branches);
        },
        [self](const QString &why) {
            if (self)
                self->m_errorText = why;
        },
        true);
    co_await std::move(running136);
}

void BranchPageModel::toggleNew(int index)
{
    const QList<Branch> shown = newBranches();
    if (index < 0 || index >= shown.size())
        return;
    for (qsizetype i = 0; i < m_selection.size(); ++i) {
        if (m_selection.at(i).id == shown.at(index).id) {
            m_selection.removeAt(i);
            emit changed();
            return;
        }
    }
    m_selection.append(shown.at(index));
    emit changed();
}

void BranchPageModel::setFolded(int index, bool folded)
{
    if (index < 0 || index >= m_iBranches.size())
        return;
    m_iBranches[index].display = folded;
    emit changed();
}

void BranchPageModel::bringIn()
{
    Lifetime::deliver(runBringIn(), this, [] {});
}

QCoro::Task<> BranchPageModel::runBringIn()
{
    QList<IBranch> adding;
    for (const Branch &b : std::as_const(m_selection)) {
        if (!b.code || b.code->isEmpty()) {
            showToast(Lang::get(QStringLiteral("inventory_code_required")));
            co_return;
        }
        IBranch ib;
        ib.oid = QString();
        ib.name = b.name;
        ib.code = b.code;
        ib.masterId = masterOid();
        adding.append(ib);
    }
    if (adding.isEmpty())
        co_return;
    const QPointer<BranchPageModel> self(this);
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto adding_ = showLoadingWithRequest([adding] { return IBranch::createBranches(adding); });
    const auto added = co_await std::move(adding_);
    if (!self || !added)
        co_return;
    m_selection.clear();
    co_await fetchIBranches();
    if (self)
        emit self->changed();
}

qsizetype BranchPageModel::indexOfBranch(const std::optional<QString> &oid) const
{
    for (qsizetype i = 0; i < m_iBranches.size(); ++i) {
        if (m_iBranches.at(i).oid == oid)
            return i;
    }
    return -1;
}

void BranchPageModel::deleteBranch(int index)
{
    Lifetime::deliver(runDeleteBranch(index), this, [] {});
}

QCoro::Task<> BranchPageModel::runDeleteBranch(int index)
{
    if (index < 0 || index >= m_iBranches.size())
        co_return;
    const QPointer<BranchPageModel> self(this);
    const std::optional<QString> oid = m_iBranches.at(index).oid;
    // Asked first, as every inventory deletion is.
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto asking = askYesNo([self, oid]() -> QCoro::Task<> {
        auto deleting = showLoadingWithRequest([oid] { return IBranch::deleteBranch(oid.value_or(QString())); });
        const auto deleted = co_await std::move(deleting);
        if (!self || !deleted)
            co_return;
        const qsizetype at = self->indexOfBranch(oid);
        if (at >= 0)
            self->m_iBranches.removeAt(at);
        emit self->changed();
    });
    co_await std::move(asking);
}

void BranchPageModel::assign(int index)
{
    Lifetime::deliver(runAssign(index), this, [] {});
}

QCoro::Task<> BranchPageModel::runAssign(int index)
{
    if (index < 0 || index >= m_iBranches.size())
        co_return;
    const IBranch branch = m_iBranches.at(index);
    QList<IEmployee> candidates;
    for (const IEmployee &e : std::as_const(m_employees)) {
        if (e.isAdmin())
            continue;
        bool there = false;
        for (const IEmployee &in : branch.employees)
            there = there || in.oid == e.oid;
        if (!there)
            candidates.append(e);
    }
    if (candidates.isEmpty()) {
        showToast(Lang::get(QStringLiteral("inventory_no_employees_found")));
        co_return;
    }
    const QPointer<BranchPageModel> self(this);
    const auto picked = co_await pickEmployees(m_iMaster, candidates);
    if (!self || !picked || picked->isEmpty())
        co_return;
    const QString master = masterOid();
    const QString branchOid = branch.oid.value_or(QString());
    const QList<IEmployee> chosen = *picked;
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto assigning = showLoadingWithRequest(
        [master, branchOid, chosen] { return IBranch::createBranchEmployees(master, branchOid, chosen); });
    const auto assigned = co_await std::move(assigning);
    if (!self || !assigned)
        co_return;
    const qsizetype at = indexOfBranch(branch.oid);
    if (at >= 0)
        m_iBranches[at].employees.append(chosen);
    emit changed();
}

void BranchPageModel::removeEmployee(int branchIndex, int employeeIndex)
{
    Lifetime::deliver(runRemoveEmployee(branchIndex, employeeIndex), this, [] {});
}

QCoro::Task<> BranchPageModel::runRemoveEmployee(int branchIndex, int employeeIndex)
{
    if (branchIndex < 0 || branchIndex >= m_iBranches.size())
        co_return;
    const IBranch &branch = m_iBranches.at(branchIndex);
    if (employeeIndex < 0 || employeeIndex >= branch.employees.size())
        co_return;
    const QPointer<BranchPageModel> self(this);
    const QString master = masterOid();
    const std::optional<QString> branchOid = branch.oid;
    const std::optional<QString> employeeOid = branch.employees.at(employeeIndex).oid;
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto asking = askYesNo([self, master, branchOid, employeeOid]() -> QCoro::Task<> {
        auto removing = showLoadingWithRequest([master, branchOid, employeeOid] {
            return IEmployee::deleteEmployeeFromBranch(master, branchOid.value_or(QString()), employeeOid.value_or(QString()));
        });
        const auto removed = co_await std::move(removing);
        if (!self || !removed)
            co_return;
        const qsizetype at = self->indexOfBranch(branchOid);
        if (at < 0)
            co_return;
        QList<IEmployee> &employees = self->m_iBranches[at].employees;
        for (qsizetype i = 0; i < employees.size(); ++i) {
            if (employees.at(i).oid == employeeOid) {
                employees.removeAt(i);
                break;
            }
        }
        emit self->changed();
    });
    co_await std::move(asking);
}
