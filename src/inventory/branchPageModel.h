#pragma once

#include "branch.h"
#include "inventoryRecords.h"
#include "inventoryRowModel.h"
#include "master.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The inventory's branches (BranchPage.qml), for administrators: page 0 the inventory's branches,
// each with its employees (assign, remove after a question) and its delete button (after a
// question, as every inventory deletion); page 1 the restaurant's branches on the main service
// that the inventory lacks (by code), brought in together. Loading hands the inventory branches
// to InventoryProvider; a bring-in hands it the list read again and a deletion takes the branch
// out of its list, both also when the page closed on the way. The lists are read through the
// view model's load (the newest load wins); a failed step does not stop the next, and the first
// failure is the error.
class BranchPageModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Master master READ master WRITE setMaster NOTIFY changed)
    // {oid, name, code} of the inventory restaurant.
    Q_PROPERTY(QVariantMap iMaster READ iMaster WRITE setIMaster NOTIFY changed)
    // A load under way (the base's busy).
    Q_PROPERTY(bool loading READ busy NOTIFY busyChanged)
    // The first failure of the last load (the base's error).
    Q_PROPERTY(QString errorText READ error NOTIFY errorChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY changed)
    // {oid, title, folded, employees: [{title, subTitle}]} per inventory branch (branchGroups()),
    // as a list model changed row by row.
    Q_PROPERTY(InventoryRowModel *branchModel READ branchModel CONSTANT)
    // {title, subTitle, checked} per new branch (newBranchRows()), the same way.
    Q_PROPERTY(InventoryRowModel *newBranchModel READ newBranchModel CONSTANT)
    Q_PROPERTY(int newBranchCount READ newBranchCount NOTIFY changed)
    Q_PROPERTY(bool showBringIn READ showBringIn NOTIFY changed)
    Q_PROPERTY(bool canBringIn READ canBringIn NOTIFY changed)

public:
    explicit BranchPageModel(QObject *parent = nullptr);

    Master master() const { return m_master; }
    void setMaster(const Master &master);
    QVariantMap iMaster() const { return m_iMaster; }
    void setIMaster(const QVariantMap &master);
    QString errorText() const { return error(); }
    int page() const { return m_page; }
    void setPage(int page);
    QVariantList branchGroups() const;
    InventoryRowModel *branchModel() { return &m_branchModel; }
    InventoryRowModel *newBranchModel() { return &m_newBranchModel; }
    QVariantList newBranchRows() const;
    int newBranchCount() const { return int(newBranches().size()); }
    bool showBringIn() const { return m_page == 1 && newBranchCount() > 0; }
    bool canBringIn() const { return !m_selection.isEmpty(); }
    const QList<IBranch> &iBranches() const { return m_iBranches; }
    QList<Branch> newBranches() const;

    Q_INVOKABLE void start();
    // Everything loaded again under the loading overlay.
    Q_INVOKABLE void refresh();
    // start(); done when the newest load has been applied.
    QCoro::Task<> startTask();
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
    // What one load read: each list that came (a failed step leaves its list as it was) and the
    // first failure's text.
    struct Lists
    {
        std::optional<QList<Branch>> branches;
        std::optional<QList<IBranch>> iBranches;
        std::optional<QList<IEmployee>> employees;
        QString failure;
    };
    static QCoro::Task<Result<Lists>> readAll(QString masterId, QString oid);
    static QCoro::Task<std::optional<QList<IBranch>>> readIBranches(QString oid, QString *failure);
    void reload(bool showLoading);
    void applyLists(const Result<Lists> &lists);
    void takeIBranches(const QList<IBranch> &branches);
    // Branches read after the page closed, for InventoryProvider alone.
    static void provideWithoutPage(const QString &master, const std::optional<QList<IBranch>> &branches);

    QString masterOid() const { return m_iMaster.value(QStringLiteral("oid")).toString(); }
    qsizetype indexOfBranch(const std::optional<QString> &oid) const;

    Master m_master;
    QVariantMap m_iMaster;
    InventoryRowModel m_branchModel;
    InventoryRowModel m_newBranchModel;
    int m_page = 0;
    QList<Branch> m_branches;
    QList<IBranch> m_iBranches;
    QList<Branch> m_selection;
    QList<IEmployee> m_employees;
};
