/*
 * Gives the bodies of the account screen their common behaviour: editing a phone field, the
 * password rule, calls run in the loading overlay, and the sign-in that ends a flow. The static
 * coroutines hold no pointer to a body and report through one MyResult, which the body then acts
 * on. A failure with an empty message means that the user has been told already.
 */
#include "accountBody.h"

#include "lifetime.h"
#include "loadingOverlay.h"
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

QString AccountBody::editPhoneField(PhoneField &field, const QString &typed, const std::function<void()> &changed,
                                    const std::function<void()> &turnedInvalid)
{
    const QString kept = maskedPhone(typed);
    if (kept != field.text) {
        field.text = kept;
        changed();
    }
    // The verdict belongs to the text in ruled, so entering that same text again neither calls
    // turnedInvalid nor moves the focus.
    if (kept == field.ruled)
        return kept;
    field.ruled = kept;
    field.valid = Utils::validatePhone(kept);
    // Runs before changed, so listeners read the new validity and whatever turnedInvalid altered
    // at the same time.
    if (!field.valid)
        turnedInvalid();
    changed();
    if (field.valid)
        emit focusRequested(QStringLiteral("password"));
    return kept;
}

bool AccountBody::passwordsAcceptable(const QString &password, const QString &passwordAgain)
{
    return Utils::validatePassword(password) && password == passwordAgain;
}

void AccountBody::show(LoginType type)
{
    // The QPointer turns null once the screen is destroyed, so a late call from a finished request
    // does nothing.
    if (m_host)
        m_host->show(type);
}

void AccountBody::closeScreen()
{
    if (m_host)
        m_host->close();
}

MyResult AccountBody::toldByOverlay()
{
    return MyResult::error(QString(QLatin1String("")));
}

QCoro::Task<MyResult> AccountBody::inOverlay(RequestCall call)
{
    QCoro::Task<std::optional<MyResult>> shown = showLoadingWithRequest(std::move(call));
    const std::optional<MyResult> reply = co_await std::move(shown);
    co_return reply ? *reply : toldByOverlay();
}

// The strings are taken by value because the coroutine goes on after the caller's arguments may be
// gone.
QCoro::Task<MyResult> AccountBody::signInConfirmed(QString phone, QString password)
{
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    QCoro::Task<SignInRoad::Outcome> signingIn = SignInRoad::grantAndRead(phone, password);
    const SignInRoad::Outcome outcome = co_await std::move(signingIn);
    switch (outcome.kind) {
    case SignInRoad::Outcome::Kind::signedIn:
        Member::set(outcome.member);
        co_return MyResult::success();
    case SignInRoad::Outcome::Kind::readFailed:
        co_return MyResult::error(outcome.message);
    case SignInRoad::Outcome::Kind::refused:
        break;
    }
    co_return toldByOverlay();
}

void AccountBody::endSignIn(const MyResult &result)
{
    if (result.status)
        closeScreen();
}
