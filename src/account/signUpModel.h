#pragma once

#include "accountBody.h"

#include <QString>
#include <qcoro/qcorotask.h>

// The sign-up carried over to the confirmation body: the phone of the member record the service
// returned (not the typed text) and the typed password. A successful sign-up writes them; nothing
// clears them.
namespace PendingSignUp {
QString phone();
QString password();
void set(const QString &phone, const QString &password);
} // namespace PendingSignUp

// The sign-up body: the phone field, the password typed twice under the password rule, and the
// sign-up. A service that answers with an unconfirmed phone leads to the confirmation body; one
// that answers with a phone already confirmed signs the person in with it and the typed password
// (the screen then closes, the home tab as it was).
//
// Fields the screen focuses (focusRequested): "phone", "password".
class SignUpModel : public AccountBody
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(QString password READ password NOTIFY changed)
    Q_PROPERTY(QString passwordAgain READ passwordAgain NOTIFY changed)
    Q_PROPERTY(bool phoneValid READ phoneValid NOTIFY changed)
    Q_PROPERTY(bool passwordsAcceptable READ passwordsAcceptable NOTIFY changed)
    Q_PROPERTY(bool passwordsHidden READ passwordsHidden NOTIFY changed)
    // The sign-up button's state.
    Q_PROPERTY(bool canSignUp READ canSignUp NOTIFY changed)

public:
    explicit SignUpModel(QObject *parent = nullptr);

    QString phone() const { return m_phone.text; }
    QString password() const { return m_password; }
    QString passwordAgain() const { return m_passwordAgain; }
    bool phoneValid() const { return m_phone.valid; }
    bool passwordsAcceptable() const { return m_acceptable; }
    bool passwordsHidden() const { return m_hidden; }
    bool canSignUp() const { return m_phone.valid && m_acceptable; }

    // After the body's first frame: the focus to the phone field.
    Q_INVOKABLE void start();
    // An edit of the phone field; gives the text the field keeps. A text that differs from the
    // last one seen runs the phone rule: valid moves the focus to the password field, otherwise
    // both password fields are emptied.
    Q_INVOKABLE QString editPhone(const QString &typed);
    Q_INVOKABLE void clearPhone();
    Q_INVOKABLE void editPassword(const QString &text);
    Q_INVOKABLE void editPasswordAgain(const QString &text);
    // Either field's show/hide toggle: both fields show or hide together.
    Q_INVOKABLE void togglePasswordsHidden();
    // The sign-up button: busy until the sign-up and what follows it have ended.
    Q_INVOKABLE void signUp();

signals:
    void changed();

private:
    void passwordRule();

    PhoneField m_phone;
    QString m_password;
    QString m_passwordAgain;
    bool m_acceptable = false;
    bool m_hidden = true;
};
