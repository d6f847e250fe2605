#pragma once

#include "inventoryRecords.h"
#include "master.h"
#include "myResult.h"
#include "profilePassword.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The main service's issue of a restaurant's sales from the inventory's stock: POST
// "invoice/products?masterId=..&branchId=.." to the setting inventorySalesUrl (the main
// service's base address when empty), no body, with "Authorization: Bearer <main token>" and
// "X-Second-Api-Token: <inventory token>". It goes through the program's one connection (its
// time-outs and reply limit); the reply is read as the inventory reads one.
QCoro::Task<MyResult> productsToInventory(QString masterId, QString branchId);
QUrl productsToInventoryUrl(const QString &masterId, const QString &branchId);

// The password sheet's save for the inventory employee: the password change (PUT
// "employee/password") under the loading overlay; true (the sheet closes) only when it succeeded.
class InventoryPasswordAction final : public PasswordSaveAction
{
public:
    using PasswordSaveAction::PasswordSaveAction;
    QCoro::Task<bool> save(QString currentPassword, QString newPassword) override;
};

// The inventory's home menu (InventoryHomePage.qml). Its load registers the restaurant on the
// inventory service when the service does not know it, then loads the inventory restaurant, the
// signed-in employee and the branches, one after the other, and publishes them in
// InventoryProvider. The load goes through the base's shared load: a refresh during a load is
// loaded after it and only the newest load is shown. The entries open the other inventory
// screens (through the route registry); those with a branch gate need a branch of
// InventoryProvider's list first (the branch screen hands it the branches it brings in). busy
// (loading for the page) while it loads.
class InventoryHomeModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Master master READ master WRITE setMaster NOTIFY changed)
    Q_PROPERTY(bool hasMaster READ hasMaster WRITE setHasMaster NOTIFY changed)
    Q_PROPERTY(bool loading READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString subTitle READ subTitle NOTIFY changed)
    // {key, title, icon, danger} per entry shown, in order.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)

public:
    explicit InventoryHomeModel(QObject *parent = nullptr)
        : ViewModel(parent)
    {
    }

    Master master() const { return m_master; }
    void setMaster(const Master &master);
    bool hasMaster() const { return m_hasMaster; }
    void setHasMaster(bool value);
    QString errorText() const { return m_errorText; }
    QString subTitle() const { return m_iMaster ? m_iMaster->name : QString(); }
    QVariantList entries() const;
    const std::optional<IEmployee> &employee() const { return m_employee; }

    // The first load (loading shown until it ends).
    Q_INVOKABLE void start();
    // The refresh button: the load under the loading overlay (loading shown too).
    Q_INVOKABLE void refresh();
    // An entry's tap, by its key.
    Q_INVOKABLE void openEntry(const QString &key);

    // Loads everything through the shared load; done when the newest load is shown.
    QCoro::Task<> fetch();
    QCoro::Task<> runEntry(QString key);
    QCoro::Task<> salesIssue();
    QCoro::Task<> changePassword();
    void signOut();

signals:
    void changed();
    void pushRequested(const QUrl &page, const QVariantMap &properties);
    // The sign-out closes the page.
    void closeRequested();

private:
    // What a load read; what a step did not read stays as it was held.
    struct Loaded
    {
        std::optional<IMaster> iMaster;
        std::optional<IEmployee> employee;
        QList<IBranch> branches;
        // The last failing step's text ("" when none failed).
        QString failure;
        // Every step ran: the restaurant and branches go to InventoryProvider.
        bool complete = false;
    };
    // The load's steps, one after the other, from what is held.
    static QCoro::Task<Result<Loaded>> readAll(Master master, Loaded held);
    void applyLoaded(const Result<Loaded> &result);
    // False (after the "no branch" dialog) when InventoryProvider holds no branch.
    QCoro::Task<bool> branchGate();
    void push(const QString &route, QVariantMap properties);
    QVariantMap iMasterMap() const;

    Master m_master;
    bool m_hasMaster = false;
    QString m_errorText;
    std::optional<IMaster> m_iMaster;
    std::optional<IEmployee> m_employee;
    QList<IBranch> m_branches;
};
