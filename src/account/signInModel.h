#pragma once

#include "accountBody.h"

#include <QString>
#include <qcoro/qcorotask.h>

// The sign-in body: the phone field (filled from the remembered phone), the password field and
// the login button only while the phone is valid, the remember flag, the forgot button, and the
// sign-in itself: the grant, the member read, the member stored with the remembered phone and
// (on request) password, the home tab (1 for an owner, 2 for anyone else) and a fresh home shell.
//
// Fields the screen focuses (focusRequested): "phone", "password".
class SignInModel : public AccountBody
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(QString password READ password NOTIFY changed)
    Q_PROPERTY(bool phoneValid READ phoneValid NOTIFY changed)
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY changed)
    Q_PROPERTY(bool rememberPassword READ rememberPassword NOTIFY changed)

public:
    explicit SignInModel(QObject *parent = nullptr);

    QString phone() const { return m_phone.text; }
    QString password() const { return m_password; }
    bool phoneValid() const { return m_phone.valid; }
    bool passwordHidden() const { return m_passwordHidden; }
    bool rememberPassword() const { return m_remember; }

    // After the body's first frame: the remembered phone (through the phone rule), then the
    // remembered password, then the focus to the phone field. A remembered login that is one of
    // this device's role logins is not offered: it belongs to the device, not to a person.
    Q_INVOKABLE void start();
    // An edit of the phone field; gives the text the field keeps (the mask's). A text that
    // differs from the last one seen runs the phone rule: valid moves the focus to the password
    // field, otherwise the password is emptied.
    Q_INVOKABLE QString editPhone(const QString &typed);
    // The clear button: empties the phone field and gives it the focus.
    Q_INVOKABLE void clearPhone();
    Q_INVOKABLE void editPassword(const QString &text);
    Q_INVOKABLE void togglePasswordHidden();
    Q_INVOKABLE void toggleRemember();
    // The forgot button: the recovery body.
    Q_INVOKABLE void forgot();
    // The login button (only while the phone is valid).
    Q_INVOKABLE void signIn();

    // Whether the remember flag starts on in the current mode: off in kiosk and waiter modes,
    // where the screen is shared.
    static bool rememberByDefault();

signals:
    void changed();

private:
    PhoneField m_phone;
    QString m_password;
    bool m_passwordHidden = true;
    bool m_remember = true;
};
