#pragma once

#include "loginModel.h"
#include "signInRoad.h"
#include "viewModel.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// What every body of the account screen shares: its host (the screen), the field it asks the
// screen to focus, and the message it shows under its fields (error: a member read that failed
// after a granted token; empty otherwise).
class AccountBody : public ViewModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(LoginModel *host READ host WRITE setHost NOTIFY hostChanged)

public:
    explicit AccountBody(QObject *parent = nullptr);

    LoginModel *host() const { return m_host; }
    void setHost(LoginModel *host);

    // The phone field's text as the eight-digit mask lets it through (digits only, at most 8).
    static QString maskedPhone(const QString &typed);
    // At least eight characters with an upper-case and a lower-case letter and a digit, and the
    // repetition equal to it (letter case included).
    static bool passwordsAcceptable(const QString &password, const QString &passwordAgain);

signals:
    void hostChanged();
    // The screen gives the keyboard focus to the field of that name (each body names its own),
    // or takes it from every field ("").
    void focusRequested(const QString &field);

protected:
    void show(LoginType type);
    void closeScreen();

    // The sign-in that follows a confirmed phone: the grant and member read, the member stored as
    // the service returned it (no password is remembered). Empty when this body went away
    // meanwhile; the body then ends its task and calls endSignIn with the outcome.
    QCoro::Task<std::optional<SignInRoad::Outcome>> signInConfirmed(QString phone, QString password);
    // Closes the screen after a sign-in, or shows the failed member read's message under the
    // fields (a refusal was shown by the overlay already).
    void endSignIn(const SignInRoad::Outcome &outcome);

private:
    QPointer<LoginModel> m_host;
};
