#include "accountBody.h"

#include "lifetime.h"
#include "member.h"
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

QCoro::Task<std::optional<SignInRoad::Outcome>> AccountBody::signInConfirmed(QString phone, QString password)
{
    QCoro::Task<SignInRoad::Outcome> signingIn = SignInRoad::grantAndRead(phone, password);
    const Lifetime::Awaited<SignInRoad::Outcome> road = co_await Lifetime::awaitFor(this, std::move(signingIn));
    if (road.value.kind == SignInRoad::Outcome::Kind::signedIn)
        Member::set(road.value.member);
    if (!road.alive)
        co_return std::nullopt;
    co_return road.value;
}

void AccountBody::endSignIn(const SignInRoad::Outcome &outcome)
{
    switch (outcome.kind) {
    case SignInRoad::Outcome::Kind::signedIn:
        closeScreen();
        break;
    case SignInRoad::Outcome::Kind::readFailed:
        setError(outcome.message);
        break;
    case SignInRoad::Outcome::Kind::refused:
        break;
    }
}
