#pragma once

#include "branch.h"
#include "inventoryRecords.h"
#include "master.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The inventory's branches (BranchPage.qml), for administrators: page 0 the inventory's branches,
// each with its employees (assign, remove after a question) and its delete button (after a
// question, as every inventory deletion); page 1 the restaurant's branches on the main service
// that the inventory lacks (by code), brought in together. Loading hands the inventory branches
// to InventoryProvider.
class BranchPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Master master READ master WRITE setMaster NOTIFY changed)
    // {oid, name, code} of the inventory restaurant.
    Q_PROPERTY(QVariantMap iMaster READ iMaster WRITE setIMaster NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY changed)
    // {oid, title, folded, employees: [{title, subTitle}]} per inventory branch.
    Q_PROPERTY(QVariantList branchGroups READ branchGroups NOTIFY changed)
    // {title, subTitle, checked} per new branch.
    Q_PROPERTY(QVariantList newBranchRows READ newBranchRows NOTIFY changed)
    Q_PROPERTY(int newBranchCount READ newBranchCount NOTIFY changed)
    Q_PROPERTY(bool showBringIn READ showBringIn NOTIFY changed)
    Q_PROPERTY(bool canBringIn READ canBringIn NOTIFY changed)

public:
    using QObject::QObject;

    Master master() const { return m_master; }
    void setMaster(const Master &master);
    QVariantMap iMaster() const { return m_iMaster; }
    void setIMaster(const QVariantMap &master);
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    int page() const { return m_page; }
    void setPage(int page);
    QVariantList branchGroups() const;
    QVariantList newBranchRows() const;
    int newBranchCount() const { return int(newBranches().size()); }
    bool showBringIn() const { return m_page == 1 && newBranchCount() > 0; }
    bool canBringIn() const { return !m_selection.isEmpty(); }
    const QList<IBranch> &iBranches() const { return m_iBranches; }
    QList<Branch> newBranches() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void refresh();
    QCoro::Task<> load();
    Q_INVOKABLE void toggleNew(int index);
    Q_INVOKABLE void setFolded(int index, bool folded);
    Q_INVOKABLE void bringIn();
    QCoro::Task<> runBringIn();
    Q_INVOKABLE void deleteBranch(int index);
    QCoro::Task<> runDeleteBranch(int index);
    Q_INVOKABLE void assign(int index);
    QCoro::Task<> runAssign(int index);
    Q_INVOKABLE void removeEmployee(int branchIndex, int employeeIndex);
    QCoro::Task<> runRemoveEmployee(int branchIndex, int employeeIndex);

signals:
    void changed();

private:
    QCoro::Task<> fetchIBranches();
    QString masterOid() const { return m_iMaster.value(QStringLiteral("oid")).toString(); }
    qsizetype indexOfBranch(const std::optional<QString> &oid) const;

    Master m_master;
    QVariantMap m_iMaster;
    bool m_loading = true;
    QString m_errorText;
    int m_page = 0;
    QList<Branch> m_branches;
    QList<IBranch> m_iBranches;
    QList<Branch> m_selection;
    QList<IEmployee> m_employees;
};
