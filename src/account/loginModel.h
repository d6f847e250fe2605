#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The body the account screen shows. It lives only in the screen; a new screen starts at signIn.
enum class LoginType { signIn, signUp, signUpConfirm, forgotPassword };

// The account screen's host: which body is on show, the title, the footer's hint and button and
// the corner button (close on signIn and signUp, back on the other two), and the screen's end.
// The bodies' view models change the body through show() and end the screen through close().
class LoginModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The body on show by its name: "signIn", "signUp", "signUpConfirm" or "forgotPassword".
    Q_PROPERTY(QString bodyName READ bodyName NOTIFY bodyChanged)
    // Counts the bodies shown: a body is made afresh each time it comes on show.
    Q_PROPERTY(int bodyCount READ bodyCount NOTIFY bodyChanged)
    // The texts, translated (the screen shows the title and the footer button in upper case).
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString footerHint READ footerHint NOTIFY changed)
    Q_PROPERTY(QString footerButton READ footerButton NOTIFY changed)
    // True: the corner shows the close button (top right); false: the back button (top left).
    Q_PROPERTY(bool cornerCloses READ cornerCloses NOTIFY changed)

public:
    explicit LoginModel(QObject *parent = nullptr);

    LoginType loginType() const { return m_type; }
    QString bodyName() const;
    int bodyCount() const { return m_bodies; }
    QString title() const;
    QString footerHint() const;
    QString footerButton() const;
    bool cornerCloses() const;

    // Makes the type the body on show (a fresh body, also for the same type).
    void show(LoginType type);
    // The screen leaves the stack.
    void close();

    // The footer button: signIn from signUp, signUp from every other body.
    Q_INVOKABLE void footerTapped();
    // The corner button: closes the screen on signIn and signUp; goes back to signIn from
    // forgotPassword and to signUp from signUpConfirm.
    Q_INVOKABLE void cornerTapped();

signals:
    // The texts or the corner changed (a new body, or the language).
    void changed();
    // A new body comes on show.
    void bodyChanged();
    // The screen leaves the stack, returning to the screen below.
    void closeRequested();

private:
    LoginType m_type = LoginType::signIn;
    int m_bodies = 1;
};
