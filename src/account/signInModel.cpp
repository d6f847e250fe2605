#include "signInModel.h"

#include "accountScreens.h"
#include "branchMember.h"
#include "deviceHub.h"
#include "lifetime.h"
#include "signInRoad.h"
#include "smallUtils.h"
#include "utils.h"

namespace {
// Whether the phone is the login of one of this device's roles.
bool isDeviceLogin(const QString &phone)
{
    if (phone.isEmpty())
        return false;
    const QList<BranchMember> roles = DeviceHub::instance()->branchMembers();
    for (const BranchMember &role : roles) {
        if (role.username == phone)
            return true;
    }
    return false;
}
} // namespace

SignInModel::SignInModel(QObject *parent)
    : AccountBody(parent)
    , m_remember(rememberByDefault())
{
}

bool SignInModel::rememberByDefault()
{
    const AppMode mode = Utils::state().appMode();
    return mode != AppMode::kiosk && mode != AppMode::waiter;
}

void SignInModel::start()
{
    const QString phone = Member::getSavedPhone();
    if (!isDeviceLogin(phone)) {
        m_phone = maskedPhone(phone);
        phoneRule(m_phone);
        const QString password = Member::getSavedPassword();
        if (m_phoneValid)
            m_password = password;
        emit changed();
    }
    emit focusRequested(QStringLiteral("phone"));
}

QString SignInModel::editPhone(const QString &typed)
{
    const QString kept = maskedPhone(typed);
    if (kept != m_phone) {
        m_phone = kept;
        emit changed();
    }
    phoneRule(kept);
    return kept;
}

void SignInModel::phoneRule(const QString &text)
{
    if (text == m_lastPhone)
        return;
    m_lastPhone = text;
    m_phoneValid = Utils::validatePhone(text);
    if (!m_phoneValid)
        m_password.clear();
    emit changed();
    if (m_phoneValid)
        emit focusRequested(QStringLiteral("password"));
}

void SignInModel::clearPhone()
{
    editPhone(QString());
    emit focusRequested(QStringLiteral("phone"));
}

void SignInModel::editPassword(const QString &text)
{
    if (text == m_password)
        return;
    m_password = text;
    emit changed();
}

void SignInModel::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit changed();
}

void SignInModel::toggleRemember()
{
    m_remember = !m_remember;
    emit changed();
}

void SignInModel::forgot()
{
    show(LoginType::forgotPassword);
}

void SignInModel::signIn()
{
    runSignIn();
}

QCoro::Task<> SignInModel::runSignIn()
{
    if (m_signingIn || !m_phoneValid)
        co_return;
    m_signingIn = true;
    clearError();
    beginTask();
    const QString phone = m_phone;
    const QString password = m_password;
    const bool remember = m_remember;

    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    QCoro::Task<SignInRoad::Outcome> signingIn = SignInRoad::grantAndRead(phone, password);
    const Lifetime::Awaited<SignInRoad::Outcome> road = co_await Lifetime::awaitFor(this, std::move(signingIn));
    const SignInRoad::Outcome &outcome = road.value;
    if (outcome.kind == SignInRoad::Outcome::Kind::signedIn) {
        // The sign-in is the program's, whether or not the screen still stands.
        Member member = outcome.member;
        member.password = remember ? password : QString();
        Member::set(member);
        Utils::state().setTabIndex(member.hasMaster ? 1 : 2);
        AccountScreens::instance()->requestHomeShell();
    }
    if (!road.alive)
        co_return;
    m_signingIn = false;
    endTask();
    if (outcome.kind == SignInRoad::Outcome::Kind::readFailed)
        setError(outcome.message);
}
