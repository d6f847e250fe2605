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
        editPhone(phone);
        const QString password = Member::getSavedPassword();
        if (m_phone.valid)
            m_password = password;
        emit changed();
    }
    emit focusRequested(QStringLiteral("phone"));
}

QString SignInModel::editPhone(const QString &typed)
{
    return editPhoneField(m_phone, typed, [this] { emit changed(); }, [this] { m_password.clear(); });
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

namespace {
// The sign-in, which is the program's whether or not the screen still stands: the grant and the
// member read; a member read is stored with the remembered phone and (on request) password, the
// home tab set (1 for an owner, 2 for anyone else) and a fresh home shell asked for. A failed
// member read answers its message; a refused grant, which the loading overlay told, answers an
// empty one.
QCoro::Task<MyResult> signInCall(QString phone, QString password, bool remember)
{
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    QCoro::Task<SignInRoad::Outcome> signingIn = SignInRoad::grantAndRead(phone, password);
    const SignInRoad::Outcome outcome = co_await std::move(signingIn);
    switch (outcome.kind) {
    case SignInRoad::Outcome::Kind::signedIn: {
        Member member = outcome.member;
        member.password = remember ? password : QString();
        Member::set(member);
        Utils::state().setTabIndex(member.hasMaster ? 1 : 2);
        AccountScreens::instance()->requestHomeShell();
        co_return MyResult::success();
    }
    case SignInRoad::Outcome::Kind::readFailed:
        co_return MyResult::error(outcome.message);
    case SignInRoad::Outcome::Kind::refused:
        break;
    }
    // Refused: an empty message, so that nothing shows under the fields.
    co_return MyResult::error(QString(QLatin1String("")));
}
} // namespace

void SignInModel::signIn()
{
    if (busy() || !m_phone.valid)
        return;
    run(signInCall(m_phone.text, m_password, m_remember), [](const MyResult &) {});
}
