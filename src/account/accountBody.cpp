#include "accountBody.h"

#include "smallUtils.h"

AccountBody::AccountBody(QObject *parent)
    : ViewModel(parent)
{
}

void AccountBody::setHost(LoginModel *host)
{
    if (m_host == host)
        return;
    m_host = host;
    emit hostChanged();
}

QString AccountBody::maskedPhone(const QString &typed)
{
    return Utils::inputPhoneMask().apply(typed);
}

bool AccountBody::passwordsAcceptable(const QString &password, const QString &passwordAgain)
{
    return Utils::validatePassword(password) && password == passwordAgain;
}

void AccountBody::show(LoginType type)
{
    if (m_host)
        m_host->show(type);
}

void AccountBody::closeScreen()
{
    if (m_host)
        m_host->close();
}
