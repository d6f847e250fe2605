#pragma once

#include "accountBody.h"

#include <QString>
#include <qcoro/qcorotask.h>

// What the sign-in prompt after a recovery led to.
enum class LoginNowOutcome {
    // Any answer but "yes": nobody was signed in.
    declined,
    // "yes", and the grant was refused: the overlay shows its text.
    refused,
    // "yes", a granted token, and the member read failed: the granted token was dropped.
    readFailed,
    // "yes", and the member is stored; the home tab is 0.
    signedIn,
};

// The sign-in prompt after a recovery: "login_now" with the yes button "login"; on "yes" the
// grant, the member read and the member stored as the service returned it (no password is
// remembered), and the home tab 0. The read's message, when it failed, goes to *message.
QCoro::Task<LoginNowOutcome> loginNowDialog(QString password, QString phone, QString *message = nullptr);

// The recovery body, in three steps: the phone number (the service sends a code to it after a
// question), the four-digit code (the service approves it), and the new password typed twice,
// which the service sets with the approved code; then the sign-in prompt. The screen closes after
// the prompt, unless a "yes" was refused (the body stays at its password step) or the member read
// failed (the body stays with the message).
//
// Fields the screen focuses (focusRequested): "phone", "code", "newPassword".
class ForgetPasswordModel : public AccountBody
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(bool phoneValid READ phoneValid NOTIFY changed)
    Q_PROPERTY(bool codeStep READ codeStep NOTIFY changed)
    Q_PROPERTY(bool passwordStep READ passwordStep NOTIFY changed)
    Q_PROPERTY(QString password READ password NOTIFY changed)
    Q_PROPERTY(QString passwordAgain READ passwordAgain NOTIFY changed)
    Q_PROPERTY(bool passwordsAcceptable READ passwordsAcceptable NOTIFY changed)
    Q_PROPERTY(bool passwordsHidden READ passwordsHidden NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // The text over the code cells, naming the phone.
    Q_PROPERTY(QString codePrompt READ codePrompt NOTIFY changed)

public:
    explicit ForgetPasswordModel(QObject *parent = nullptr);

    QString phone() const { return m_phone; }
    bool phoneValid() const { return m_phoneValid; }
    bool codeStep() const { return m_codeStep; }
    bool passwordStep() const { return m_passwordStep; }
    QString password() const { return m_password; }
    QString passwordAgain() const { return m_passwordAgain; }
    bool passwordsAcceptable() const { return m_acceptable; }
    bool passwordsHidden() const { return m_hidden; }
    bool canSave() const { return m_phoneValid && m_acceptable; }
    QString codePrompt() const;
    QString approvedCode() const { return m_approvedCode; }

    // After the body's first frame: the focus to the phone field.
    Q_INVOKABLE void start();
    // An edit of the phone field; gives the text the field keeps. Sets the phone and its
    // validity; moves no focus and empties nothing.
    Q_INVOKABLE QString editPhone(const QString &typed);
    // The continue button (active while the phone is valid): the question, then the code request.
    // Busy while the question or the request is under way, as for the code and the save.
    Q_INVOKABLE void continueTapped();
    // The code field reports a complete code; only four characters start the approval.
    Q_INVOKABLE void codeCompleted(const QString &code);
    Q_INVOKABLE void editPassword(const QString &text);
    Q_INVOKABLE void editPasswordAgain(const QString &text);
    Q_INVOKABLE void togglePasswordsHidden();
    // The save button (active while the phone is valid and the passwords acceptable).
    Q_INVOKABLE void save();

signals:
    void changed();

private:
    QString m_phone;
    bool m_phoneValid = false;
    bool m_codeStep = false;
    bool m_passwordStep = false;
    QString m_approvedCode;
    QString m_password;
    QString m_passwordAgain;
    bool m_acceptable = false;
    bool m_hidden = true;
};
