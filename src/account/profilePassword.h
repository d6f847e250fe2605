#pragma once

#include "viewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The rules a new account password must meet, checked as it is typed.
namespace PasswordRules {

// The rules in the order the sheet lists them.
enum class Rule { minimumLength, upperCase, digit, special };
inline constexpr int count = 4;

// The characters that count as special: ! @ # $ % ^ & *.
inline const QString specialCharacters = QStringLiteral("!@#$%^&*");

// Whether the password meets each rule, in rule order: at least 8 characters; a Latin capital
// A to Z; a digit 0 to 9; one of specialCharacters. Any other capital letter or sign counts for
// nothing.
std::array<bool, count> check(const QString &password);
// Every rule met and the repeat equal to the password, character by character.
bool acceptable(const QString &password, const QString &repeat);
// The translation keys of the rules' labels, in rule order.
const QStringList &labelKeys();

} // namespace PasswordRules

// What the password sheet does with the two passwords in place of the account's own change: an
// area that keeps passwords of its own hands one in. The sheet sends nothing itself and waits
// for the action; the action's answer says whether the sheet closes.
class PasswordSaveAction : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The current and the new password as typed (the repeat is never handed over); true closes
    // the sheet.
    virtual QCoro::Task<bool> save(QString currentPassword, QString newPassword) = 0;
};

// The password sheet's state: the four rules evaluated on the new password, the one show/hide
// flag of its three fields and the save. Without a save action, save changes the account's
// password on the main service (POST "member/password/update" in the loading overlay); success
// tells "password_reset_success" and then closes the sheet (finished), a failure leaves the sheet
// as it was with the overlay's message.
class ProfilePasswordModel : public ViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // {label (translated), met} per rule, in rule order.
    Q_PROPERTY(QVariantList rules READ rules NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool hidden READ hidden NOTIFY changed)
    // The action that replaces the account's password change (a PasswordSaveAction); none, or
    // another object: the account's.
    Q_PROPERTY(QObject *saveAction READ saveActionObject WRITE setSaveActionObject NOTIFY changed)

public:
    explicit ProfilePasswordModel(QObject *parent = nullptr);

    QVariantList rules() const;
    std::array<bool, PasswordRules::count> met() const { return m_met; }
    bool canSave() const { return m_canSave; }
    bool hidden() const { return m_hidden; }
    PasswordSaveAction *saveAction() const { return m_action; }
    void setSaveAction(PasswordSaveAction *action);
    QObject *saveActionObject() const { return m_action; }
    void setSaveActionObject(QObject *action) { setSaveAction(qobject_cast<PasswordSaveAction *>(action)); }

    // Either the new password or its repeat changed: the rules are evaluated again on the new
    // password, and save is possible exactly when all hold and the repeat equals it.
    Q_INVOKABLE void edited(const QString &newPassword, const QString &repeat);
    // Any field's show/hide icon: all three fields show or hide together.
    Q_INVOKABLE void toggleHidden();
    // The save button; nothing while save is not possible or a save runs (busy).
    Q_INVOKABLE void save(const QString &currentPassword, const QString &newPassword);

signals:
    void changed();
    // The sheet closes.
    void finished();

private:
    std::array<bool, PasswordRules::count> m_met{};
    bool m_canSave = false;
    bool m_hidden = true;
    QPointer<PasswordSaveAction> m_action;
};

// The password sheet, opened over the window; done when it closes. With an action, the action
// saves (see PasswordSaveAction); the action must live until the sheet has closed.
QCoro::Task<> profilePasswordModal(PasswordSaveAction *onSave = nullptr);

namespace ProfilePasswordSheet {
inline const QString url = QStringLiteral("qrc:/Vurn/Account/qml/ProfilePasswordSheet.qml");
}
