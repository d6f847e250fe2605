#pragma once

#include "inventoryRecords.h"
#include "inventoryRowModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qqmlintegration.h>

class QQmlEngine;
class QJSEngine;

// The inventory screens' shared state: the signed-in inventory restaurant, its branches and the
// branch chosen for the stock screens (balances, counts, documents, movements). One
// change-notifying object lives for the whole process (the program creates it at start).
//
// Sign-outs: reset() is the inventory's own sign-out (restaurant, branches and the chosen branch
// cleared, both tokens forgotten). Signing out of the main program (DataProvider::signedOut) and
// a renewal of the inventory sign-in that the service refused (Core::sessionEnded) do the same.
// The chosen branch always belongs to the branch list held: a restaurant of another id clears
// the list and the choice, and a new list that lacks the chosen branch clears the choice.
class InventoryProvider : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The branches as choices {"title": name, "key": oid}, in order, as a list model changed row
    // by row.
    Q_PROPERTY(InventoryRowModel *branches READ branchModel CONSTANT)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY changed)
    Q_PROPERTY(QString masterName READ masterName NOTIFY changed)
    Q_PROPERTY(QString branchOid READ branchOid NOTIFY changed)
    Q_PROPERTY(QString branchName READ branchName NOTIFY changed)

public:
    // No default argument: QML must take the shared instance through create().
    explicit InventoryProvider(QObject *parent);
    static InventoryProvider *instance();
    static InventoryProvider *create(QQmlEngine *, QJSEngine *);

    const std::optional<IMaster> &master() const { return m_master; }
    const QList<IBranch> &iBranches() const { return m_branches; }
    const std::optional<IBranch> &branch() const { return m_branch; }

    // The branches as choices {"title": name, "key": oid}, in order.
    QVariantList branchChoices() const;
    InventoryRowModel *branchModel() { return &m_branchModel; }
    bool isSignedIn() const { return m_master.has_value(); }
    QString masterName() const { return m_master ? m_master->name : QString(); }
    QString branchOid() const { return m_branch ? m_branch->oid.value_or(QString()) : QString(); }
    QString branchName() const { return m_branch ? m_branch->name.value_or(QString()) : QString(); }

    // Sets the restaurant (none clears it); another restaurant than the one held also clears the
    // branches and the chosen branch; notifies.
    void setMaster(std::optional<IMaster> master);
    // Replaces the branches, forgets the chosen branch when the new list has no branch with its
    // id, chooses the first when none is chosen (setDefaultBranch, which notifies), then
    // notifies again.
    void setIBranches(QList<IBranch> branches);
    // The branch with the id left the inventory: the list without it goes through setIBranches,
    // so a chosen branch it was gives way as any branch a new list lacks. Nothing happens when no
    // listed branch has the id.
    void removeBranch(const std::optional<QString> &oid);
    // With branches and none chosen, chooses the first; notifies.
    void setDefaultBranch();
    // Chooses the branch; notifies.
    void setBranch(IBranch branch);
    // The branch of the list with the id becomes the chosen one; false when none has it.
    Q_INVOKABLE bool chooseBranch(const QString &oid);
    // The inventory's sign-out: no restaurant, no branches, no chosen branch, no tokens; notifies.
    Q_INVOKABLE void reset();
    // A stock document of the kind (InvoiceType index) was stored: says invoiceStored.
    void tellInvoiceStored(int kind);
    // A stock count was saved or closed: says countStored.
    void tellCountStored();

signals:
    void changed();
    // The document screen stored a stock document of the kind: the lists of that kind behind it
    // read their documents again.
    void invoiceStored(int kind);
    // The balance page saved or closed a stock count: the count history behind it reads its
    // counts again.
    void countStored();

private:
    InventoryRowModel m_branchModel;
    std::optional<IMaster> m_master;
    QList<IBranch> m_branches;
    std::optional<IBranch> m_branch;
};
