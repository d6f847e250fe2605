/*
 * Decides which body the account screen shows and derives the title, the footer and the corner
 * button from that one type. Bodies, the footer and the corner change it through show, which
 * announces the new body, while close only emits a request that the screen has to carry out.
 */
#include "loginModel.h"

#include "lang.h"

LoginModel::LoginModel(QObject *parent)
    : QObject(parent)
{
    // The texts follow the language.
    connect(LangObject::instance(), &LangObject::languageChanged, this, &LoginModel::changed);
}

QString LoginModel::bodyName() const
{
    // There is no default case, so a compiler can warn when a new LoginType is not handled; the
    // return after the switch covers values outside the enum.
    switch (m_type) {
    case LoginType::signIn: return QStringLiteral("signIn");
    case LoginType::signUp: return QStringLiteral("signUp");
    case LoginType::signUpConfirm: return QStringLiteral("signUpConfirm");
    case LoginType::forgotPassword: return QStringLiteral("forgotPassword");
    }
    return QStringLiteral("signIn");
}

QString LoginModel::title() const
{
    switch (m_type) {
    case LoginType::signIn: return Lang::get(QStringLiteral("login"));
    case LoginType::signUp: return Lang::get(QStringLiteral("signUp"));
    case LoginType::signUpConfirm: return Lang::get(QStringLiteral("confirm"));
    case LoginType::forgotPassword: return Lang::get(QStringLiteral("forgot_password"));
    }
    return QString();
}

QString LoginModel::footerHint() const
{
    if (m_type == LoginType::signUp)
        return Lang::get(QStringLiteral("already_have_an_account"));
    return Lang::get(QStringLiteral("dont_have_an_account"));
}

QString LoginModel::footerButton() const
{
    if (m_type == LoginType::signUp)
        return Lang::get(QStringLiteral("login"));
    return Lang::get(QStringLiteral("signUp"));
}

bool LoginModel::cornerCloses() const
{
    // Must agree with cornerTapped, which closes for these same two types and goes back a step for
    // the others.
    return m_type == LoginType::signIn || m_type == LoginType::signUp;
}

void LoginModel::show(LoginType type)
{
    m_type = type;
    // Counts up even when the type stays the same, so showing signIn over signIn still registers
    // as a new body. Type and count are set before the signals, whose handlers read them.
    ++m_bodies;
    emit bodyChanged();
    emit changed();
}

void LoginModel::close()
{
    emit closeRequested();
}

void LoginModel::footerTapped()
{
    // Mirrors footerButton: sign-up leads to sign-in, and every other body leads to sign-up.
    show(m_type == LoginType::signUp ? LoginType::signIn : LoginType::signUp);
}

void LoginModel::cornerTapped()
{
    switch (m_type) {
    case LoginType::signIn:
    case LoginType::signUp:
        close();
        return;
    case LoginType::forgotPassword:
        show(LoginType::signIn);
        return;
    case LoginType::signUpConfirm:
        show(LoginType::signUp);
        return;
    }
}
