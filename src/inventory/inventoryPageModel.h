#pragma once

#include "master.h"
#include "viewModel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The inventory's sign-in page (InventoryPage.qml). Opened with a restaurant, it asks the
// service whether the restaurant has an inventory: then an inventory employee signs in,
// otherwise the member signed in to the main service registers as its administrator (and is
// signed in). Opened without one (the settings), it signs in and then offers the employee's
// restaurants. A sign-in replaces the page with the home (replaceRequested). busy (loading for
// the page) while the check or a call of the sign-in or the registration is under way.
class InventoryPageModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Master master READ master WRITE setMaster NOTIFY changed)
    Q_PROPERTY(bool hasMaster READ hasMaster WRITE setHasMaster NOTIFY changed)
    Q_PROPERTY(bool loading READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool hasInventory READ hasInventory NOTIFY changed)
    // The sign-in form's heading: the restaurant's name, or "Ажилтаны нэвтрэх хэсэг".
    Q_PROPERTY(QString heading READ heading NOTIFY changed)
    // The registration form's rows: the member signed in to the main service.
    Q_PROPERTY(QString memberName READ memberName NOTIFY changed)
    Q_PROPERTY(QString memberPhone READ memberPhone NOTIFY changed)

public:
    static constexpr int minimumPasswordLength = 8;
    // The service's refusal that means the person is registered already.
    static inline const QString alreadyRegistered = QStringLiteral("Хэрэглэгч бүртгэлтэй байна!");

    explicit InventoryPageModel(QObject *parent = nullptr)
        : ViewModel(parent)
    {
    }

    Master master() const { return m_master; }
    void setMaster(const Master &master);
    bool hasMaster() const { return m_hasMaster; }
    void setHasMaster(bool value);
    bool hasInventory() const { return m_hasInventory; }
    QString heading() const;
    QString memberName() const;
    QString memberPhone() const;

    // The phone field's mask (eight digits): what the field keeps of a typed text.
    Q_INVOKABLE static QString editPhone(const QString &typed);

    // The first load: the has-inventory check (only with a restaurant).
    Q_INVOKABLE void start();
    QCoro::Task<> load();
    // The sign-in form's button, with the texts as typed.
    Q_INVOKABLE void signIn(const QString &phone, const QString &password);
    QCoro::Task<> runSignIn(QString phone, QString password);
    // The registration form's button, with the typed password.
    Q_INVOKABLE void registerAdmin(const QString &password);
    QCoro::Task<> runRegister(QString password);

signals:
    void changed();
    // The page gives way to another (the home), with its properties.
    void replaceRequested(const QUrl &page, const QVariantMap &properties);

private:
    void openHome(const Master &master);

    Master m_master;
    bool m_hasMaster = false;
    bool m_hasInventory = false;
};
