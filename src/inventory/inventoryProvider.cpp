#include "inventoryProvider.h"

#include "inventoryCore.h"
#include "dataProvider.h"

#include <QQmlEngine>
#include <QVariantMap>

InventoryProvider::InventoryProvider(QObject *parent)
    : QObject(parent)
{
}

InventoryProvider *InventoryProvider::instance()
{
    static InventoryProvider *provider = [] {
        auto *p = new InventoryProvider(nullptr);
        QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
        // Signing out of the main program leaves no inventory sign-in behind.
        QObject::connect(DataProvider::instance(), &DataProvider::signedOut, p, [p] {
            Inventory::Core::forget();
            p->setMaster(std::nullopt);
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
    m_master = std::move(master);
    emit changed();
}

void InventoryProvider::setIBranches(QList<IBranch> branches)
{
    m_branches = std::move(branches);
    setDefaultBranch();
    emit changed();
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
            setBranch(b);
            return true;
        }
    }
    return false;
}

void InventoryProvider::reset()
{
    Inventory::Core::forget();
    m_master.reset();
    m_branches = QList<IBranch>();
    emit changed();
}
