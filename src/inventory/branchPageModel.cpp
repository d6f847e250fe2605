/*
 * Reads three lists one after another (the restaurant's branches, the inventory's branches, the
 * inventory's employees) and turns them into the rows of two models, which are rebuilt whenever
 * changed() is emitted. Each action takes a row index, turns it into an oid or a copy before it
 * first suspends, sends its request and then repeats the change in m_iBranches. The coroutines can
 * outlast the page, so what must happen after a close goes through static methods or
 * InventoryProvider, and what touches members runs only while the page lives. Both masters have to
 * be set before start(), because a load copies their ids when it begins.
 */
#include "branchPageModel.h"

#include "converters.h"
#include "employeesPageModel.h"
#include "inventoryControls.h"
#include "inventoryCore.h"
#include "inventoryProvider.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"

#include <memory>

BranchPageModel::BranchPageModel(QObject *parent)
    : ViewModel(parent)
{
    // The rows follow every change; only those that read differently are redrawn.
    connect(this, &BranchPageModel::changed, this, [this] {
        // Both models are filled only here, so a method that alters m_branches, m_iBranches or
        // m_selection must emit changed() afterwards, or the rows keep showing the old state.
        m_branchModel.setRows(branchGroups());
        m_newBranchModel.setRows(newBranchRows());
    });
}

// Stores the restaurant without loading anything: the new id is first used by the next reload().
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

// Worked out afresh on each call, in the order of m_branches: with codes 01, 02, 03 at the
// restaurant and 02 in the inventory, the result is 01 and 03. A position in it holds only until
// one of the two lists changes.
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

// Row n is m_iBranches[n]; setFolded(), deleteBranch(), assign() and removeEmployee() take that
// position as their index, so no branch may be skipped or reordered here.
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
        // The selection holds copies of branches, so a tick is matched by id and not by position.
        for (const Branch &s : m_selection)
            checked = checked || s.id == b.id;
        rows.append(QVariantMap{{QStringLiteral("title"), b.name}, {QStringLiteral("subTitle"), b.code.value_or(QString())},
                                {QStringLiteral("checked"), checked}});
    }
    return rows;
}

void BranchPageModel::start()
{
    reload(false);
}

QCoro::Task<> BranchPageModel::startTask()
{
    // The load has to be started first, so that untilLoaded() has this load to wait for.
    start();
    QCoro::Task<bool> loaded = untilLoaded();
    co_await std::move(loaded);
}

void BranchPageModel::refresh()
{
    // The lists stay on screen under the overlay while everything loads again.
    reload(true);
}

void BranchPageModel::reload(bool showLoading)
{
    // Both ids are copied before the load starts, so its three reads stay with the same restaurant
    // even if a master is set again meanwhile.
    const QString masterId = m_master.id;
    const QString oid = masterOid();
    load(
        [masterId, oid, showLoading] {
            return readShowingLoading<Result<Lists>>(showLoading, [masterId, oid] { return readAll(masterId, oid); });
        },
        [this](const Result<Lists> &lists) { applyLists(lists); });
}

// The parameters are taken by value because a coroutine keeps running after its caller's variables
// are gone. Being static, it cannot touch the page; its result reaches the members only through
// applyLists().
QCoro::Task<Result<BranchPageModel::Lists>> BranchPageModel::readAll(QString masterId, QString oid)
{
    // Lives in the coroutine's frame, so the pointer to its failure text stays valid for the steps
    // across every suspension.
    Lists lists;
    // The restaurant's branches on the main service.
    auto branches = readStep<QList<Branch>>([masterId] { return Branch::requestBranches(masterId); },
                                            [](const MyResult &r, QString *why) { return dataToBranches(r, why); },
                                            "restaurant branches", &lists.failure);
    lists.branches = co_await std::move(branches);
    // The inventory's branches with their employees.
    auto iBranches = readIBranches(oid, &lists.failure);
    lists.iBranches = co_await std::move(iBranches);
    // The inventory's employees.
    auto employees = readStep<QList<IEmployee>>([oid] { return IEmployee::getEmployees(oid); },
                                                [](const MyResult &r, QString *why) { return IEmployee::fromJsonList(r.data, why); },
                                                "inventory employees", &lists.failure);
    lists.employees = co_await std::move(employees);
    co_return lists;
}

// The text behind failure must outlive the returned task: readAll() passes a member of its own
// frame, runBringIn() a string held by a shared pointer.
QCoro::Task<std::optional<QList<IBranch>>> BranchPageModel::readIBranches(QString oid, QString *failure)
{
    auto reading = readStep<QList<IBranch>>([oid] { return IBranch::getBranches(oid, true); },
                                            [](const MyResult &r, QString *why) { return IBranch::fromJsonList(r.data, why); },
                                            "inventory branches", failure);
    co_return co_await std::move(reading);
}

// Takes over each list on its own. If only the inventory branches failed, m_branches and
// m_employees are replaced, m_iBranches stays as it was and the failure becomes the error text.
// New branches are then worked out against the older inventory list.
void BranchPageModel::applyLists(const Result<Lists> &lists)
{
    if (lists) {
        if (lists->branches)
            m_branches = *lists->branches;
        if (lists->iBranches)
            takeIBranches(*lists->iBranches);
        if (lists->employees)
            m_employees = *lists->employees;
        if (!lists->failure.isEmpty())
            setError(lists->failure);
    }
    emit changed();
}

void BranchPageModel::provideWithoutPage(const QString &master, const std::optional<QList<IBranch>> &branches)
{
    // Nobody shows them: the provider alone takes them, while it holds the same restaurant.
    InventoryProvider *provider = InventoryProvider::instance();
    // Another restaurant may have been chosen while the read ran; its list must not be overwritten
    // with this one's branches. A failed read (no value) leaves the provider's list alone.
    if (branches && provider->master() && provider->master()->oid == master)
        provider->setIBranches(*branches);
}

// Keeps the page's list and the provider's the same after a read. The list is replaced whole, the
// folded flags included, and changed() is left to the caller.
void BranchPageModel::takeIBranches(const QList<IBranch> &branches)
{
    m_iBranches = branches;
    InventoryProvider::instance()->setIBranches(branches);
}

void BranchPageModel::toggleNew(int index)
{
    // The index refers to the rows of newBranches(), not to m_branches, so the same list has to be
    // built again to find the branch behind it.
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
    // Appended at the end, so the selection keeps the order of ticking, which is also the order in
    // which runBringIn() sends the branches. Ticking A, B and then A again leaves only B.
    m_selection.append(shown.at(index));
    emit changed();
}

void BranchPageModel::setFolded(int index, bool folded)
{
    if (index < 0 || index >= m_iBranches.size())
        return;
    // Kept in memory only: folding sends no request.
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
    // The whole selection is checked before anything is sent: if the second of three ticked
    // branches has no code, none of the three is created.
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
    // Copied before the first suspension, because the page may be gone afterwards while the id is
    // still needed to read the branches and to compare with the provider's restaurant.
    const QString master = masterOid();
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto adding_ = showLoadingWithRequest([adding] { return IBranch::createBranches(adding); });
    // Awaited whether the page lives or not: the branches brought in reach the provider even when
    // the page closed on the way.
    const auto added = co_await Lifetime::awaitFor(this, std::move(adding_));
    // The ticks are left in place here, so the same selection can be sent again.
    if (!added.value)
        co_return;
    // The inventory's branches again, with the new ones.
    auto failure = std::make_shared<QString>();
    // From here on the page no longer exists: only locals and static methods may be used, and a
    // failure text has nowhere to be shown.
    if (!added.alive) {
        auto reading = readIBranches(master, failure.get());
        const std::optional<QList<IBranch>> read = co_await std::move(reading);
        provideWithoutPage(master, read);
        co_return;
    }
    // Cleared before the list is read again, since the branches already exist on the service:
    // should that read fail, a second bringIn() must not send them once more.
    m_selection.clear();
    emit changed();
    auto reading = readIBranches(master, failure.get());
    const auto read = co_await Lifetime::awaitFor(this, std::move(reading));
    // The page can also close during this second wait, so its life has to be checked again before
    // a member is touched.
    if (!read.alive) {
        provideWithoutPage(master, read.value);
        co_return;
    }
    if (read.value)
        takeIBranches(*read.value);
    else
        setError(*failure);
    emit changed();
}

// Finds a branch again after a wait, when a reload or a deletion may have moved it or taken it
// away; -1 then means there is nothing left to update.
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
    // The index is trusted only up to this point. While the question is open the list can change,
    // so the oid stands for the branch from here on.
    const std::optional<QString> oid = m_iBranches.at(index).oid;
    // The page's list loses the branch only while the page lives; the provider's always does, so
    // the stock screens no longer offer it (nor keep it chosen).
    std::function<void()> removedHere = Lifetime::bound(this, [this, oid] {
        // Searched anew: a branch deleted from row 2 may stand in row 0 by now, and removing by
        // the old index would take out another one.
        const qsizetype at = indexOfBranch(oid);
        if (at >= 0)
            m_iBranches.removeAt(at);
        emit changed();
    });
    // Holds no pointer to the page itself, so it can run after the page closed: the provider is
    // updated either way, and removedHere is the part tied to the page.
    std::function<void()> removed = [oid, removedHere] {
        InventoryProvider::instance()->removeBranch(oid);
        removedHere();
    };
    // Asked first, as every inventory deletion is.
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto asking = askYesNo([oid, removed] {
        return sendThen([oid] { return IBranch::deleteBranch(oid.value_or(QString())); }, removed);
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
    // A copy, not a reference, because it is read again after two waits during which m_iBranches
    // may be replaced.
    const IBranch branch = m_iBranches.at(index);
    QList<IEmployee> candidates;
    // Administrators and employees already in the branch are not offered: from a, b
    // (administrator) and c, with a already assigned, only c remains.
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
    auto picking = pickEmployees(m_iMaster, candidates);
    const auto picked = co_await Lifetime::whileAlive(this, std::move(picking));
    // Two optionals are nested here, the outer from whileAlive() and the inner from the picker;
    // both must hold a value before the list can be read, and an empty choice sends nothing.
    if (!picked || !*picked || (*picked)->isEmpty())
        co_return;
    const QString master = masterOid();
    const QString branchOid = branch.oid.value_or(QString());
    const QList<IEmployee> chosen = **picked;
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto assigning = showLoadingWithRequest(
        [master, branchOid, chosen] { return IBranch::createBranchEmployees(master, branchOid, chosen); });
    const auto assigned = co_await Lifetime::whileAlive(this, std::move(assigning));
    if (!assigned || !*assigned)
        co_return;
    // The branch is looked up again by oid, and the chosen employees are added to the page's copy
    // without another read. If the branch has left the list, nothing is added.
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
    // This reference is good only until the first suspension, since the list may change after
    // that; the oids needed later are therefore copied out below.
    const IBranch &branch = m_iBranches.at(branchIndex);
    if (employeeIndex < 0 || employeeIndex >= branch.employees.size())
        co_return;
    const QString master = masterOid();
    const std::optional<QString> branchOid = branch.oid;
    const std::optional<QString> employeeOid = branch.employees.at(employeeIndex).oid;
    // The branch loses the employee only while the page lives.
    std::function<void()> removed = Lifetime::bound(this, [this, branchOid, employeeOid] {
        // Branch and employee are both found again by oid, as either may have moved or gone while
        // the question was open.
        const qsizetype at = indexOfBranch(branchOid);
        if (at < 0)
            return;
        QList<IEmployee> &employees = m_iBranches[at].employees;
        for (qsizetype i = 0; i < employees.size(); ++i) {
            if (employees.at(i).oid == employeeOid) {
                employees.removeAt(i);
                // Stops at the removed entry: the later ones have shifted down by one, so going on
                // with i would skip one.
                break;
            }
        }
        emit changed();
    });
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    auto asking = askYesNo([master, branchOid, employeeOid, removed] {
        return sendThen(
            [master, branchOid, employeeOid] {
                return IEmployee::deleteEmployeeFromBranch(master, branchOid.value_or(QString()), employeeOid.value_or(QString()));
            },
            removed);
    });
    co_await std::move(asking);
}
