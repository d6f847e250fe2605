/*
 * Keeps which restaurant, branches and chosen branch the inventory screens work with, and clears
 * them on sign-out. Changes are written to the members first and announced with changed
 * afterwards, and that signal also refreshes the branch list model. The restaurant has to be set
 * before its branches, because a restaurant of another id empties the list and the choice.
 */
#include "inventoryProvider.h"

#include "dataProvider.h"
#include "dialogs.h"
#include "inventoryCore.h"
#include "lang.h"
#include "lifetime.h"

#include <QQmlEngine>
#include <QVariantMap>
#include <algorithm>

InventoryProvider::InventoryProvider(QObject *parent)
    : QObject(parent)
{
    // The object listens to its own signal, so code that alters m_branches must emit changed or
    // the list model keeps the old rows. Being connected first, this slot runs before directly
    // connected listeners added later.
    connect(this, &InventoryProvider::changed, this, [this] { m_branchModel.setRows(branchChoices()); });
}

InventoryProvider *InventoryProvider::instance()
{
    // The function-local static runs the lambda once, so the sign-out connections are made a
    // single time however often instance() is called.
    static InventoryProvider *provider = [] {
        auto *p = new InventoryProvider(nullptr);
        // The object has no parent, so without this the QML engine could delete it while C++ code
        // still uses it.
        QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
        // Signing out of the main program leaves no inventory sign-in behind.
        QObject::connect(DataProvider::instance(), &DataProvider::signedOut, p, &InventoryProvider::reset);
        // A renewal the service refused leaves a dead sign-in: the inventory signs out.
        QObject::connect(&Inventory::Core::instance(), &Inventory::Core::sessionEnded, p, [p] {
            // The state is cleared before the dialog is shown, so the screens are already signed
            // out while the message is up.
            p->reset();
            InfoDialogOptions options;
            options.title = Lang::get(QStringLiteral("inventory_session_expired"));
            Lifetime::deliver(Dialogs::instance().showInfo(options), p, [](DialogAnswer) {});
        });
        return p;
    }();
    return provider;
}

InventoryProvider *InventoryProvider::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

QVariantList InventoryProvider::branchChoices() const
{
    QVariantList out;
    for (const IBranch &b : m_branches)
        out << QVariantMap{{QStringLiteral("title"), b.name.value_or(QString())},
                           {QStringLiteral("key"), b.oid.value_or(QString())}};
    return out;
}

void InventoryProvider::setMaster(std::optional<IMaster> master)
{
    // Comparing optional ids keeps no restaurant apart from one whose id is empty. The same id
    // with a new name or code replaces the record but leaves branches and choice alone.
    const auto idOf = [](const std::optional<IMaster> &m) { return m ? std::optional<QString>(m->oid) : std::nullopt; };
    if (idOf(master) != idOf(m_master)) {
        // Another restaurant's branches and choice never stay with this one.
        m_branches = QList<IBranch>();
        m_branch.reset();
    }
    m_master = std::move(master);
    emit changed();
}

void InventoryProvider::setIBranches(QList<IBranch> branches)
{
    m_branches = std::move(branches);
    if (m_branch) {
        const QString chosen = m_branch->oid.value_or(QString());
        const bool listed = std::any_of(m_branches.cbegin(), m_branches.cend(),
                                        [&chosen](const IBranch &b) { return b.oid.value_or(QString()) == chosen; });
        if (!listed)
            m_branch.reset();
    }
    setDefaultBranch();
    emit changed();
}

void InventoryProvider::removeBranch(const std::optional<QString> &oid)
{
    QList<IBranch> rest = m_branches;
    // Works on a copy, so setIBranches still sees the old choice. With A, B, C listed and B
    // chosen, removing B passes on A, C; B is no longer listed, so A becomes the choice.
    if (rest.removeIf([&oid](const IBranch &b) { return b.oid == oid; }) > 0)
        setIBranches(std::move(rest));
}

void InventoryProvider::setDefaultBranch()
{
    if (!m_branches.isEmpty() && !m_branch)
        m_branch = m_branches.first();
    emit changed();
}

void InventoryProvider::setBranch(IBranch branch)
{
    m_branch = std::move(branch);
    emit changed();
}

bool InventoryProvider::chooseBranch(const QString &oid)
{
    for (const IBranch &b : std::as_const(m_branches)) {
        if (b.oid.value_or(QString()) == oid) {
            // Leaving right after the call matters: setBranch emits changed, and a listener may
            // replace the list this loop walks. The branch is passed by value, so it does not
            // depend on the list either.
            setBranch(b);
            return true;
        }
    }
    return false;
}

void InventoryProvider::reset()
{
    // Tokens go first, so listeners reacting to changed find the sign-in already forgotten.
    Inventory::Core::forget();
    m_master.reset();
    m_branches = QList<IBranch>();
    m_branch.reset();
    emit changed();
}

void InventoryProvider::tellInvoiceStored(int kind)
{
    emit invoiceStored(kind);
}

void InventoryProvider::tellCountStored()
{
    emit countStored();
}
