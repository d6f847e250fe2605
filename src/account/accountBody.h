#pragma once

#include "loginModel.h"
#include "signInRoad.h"
#include "viewModel.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qqmlintegration.h>

// The phone field that the sign-in and the sign-up share: the text as the mask lets it through,
// the text last ruled on, and whether that one is a phone.
struct PhoneField
{
    QString text;
    QString ruled;
    bool valid = false;
};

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

    // The envelope of a refusal that the loading overlay has told already: failed, with an empty
    // message, so that nothing shows under the fields.
    static MyResult toldByOverlay();
    // The call in the loading overlay, as one call a body runs: its reply, or toldByOverlay when
    // it failed (the overlay told why).
    static QCoro::Task<MyResult> inOverlay(RequestCall call);
    // The sign-in that follows a confirmed phone, as one call a body runs (ViewModel::run): the
    // grant and member read, the member stored as the service returned it (no password is
    // remembered), whether or not the body still stands. Answers success, the failed member
    // read's message, or a refusal the overlay told (toldByOverlay).
    static QCoro::Task<MyResult> signInConfirmed(QString phone, QString password);

signals:
    void hostChanged();
    // The screen gives the keyboard focus to the field of that name (each body names its own),
    // or takes it from every field ("").
    void focusRequested(const QString &field);

protected:
    void show(LoginType type);
    // An edit of a phone field: the typed text through the mask becomes the field's text. A text
    // other than the one last ruled on is ruled on: one that is no phone calls turnedInvalid (the
    // body empties its passwords), then changed runs, and a phone moves the focus to "password".
    // changed also runs when the text changes. Answers the kept text.
    QString editPhoneField(PhoneField &field, const QString &typed, const std::function<void()> &changed,
                           const std::function<void()> &turnedInvalid);
    void closeScreen();

    // The end of a sign-in call (signInConfirmed): a sign-in closes the screen (a failure's
    // message is the base's error).
    void endSignIn(const MyResult &result);

private:
    QPointer<LoginModel> m_host;
};
