#include "signUpModel.h"

#include "converters.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "signInRoad.h"
#include "smallUtils.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSignUp, "vurn.account.signup")

namespace PendingSignUp {
namespace {
QString &phoneText()
{
    static QString text;
    return text;
}
QString &passwordText()
{
    static QString text;
    return text;
}
} // namespace

QString phone()
{
    return phoneText();
}

QString password()
{
    return passwordText();
}

void set(const QString &phone, const QString &password)
{
    phoneText() = phone;
    passwordText() = password;
}
} // namespace PendingSignUp

namespace {
// The sign-up call, whose reply must carry the new member: a success without one fails as an
// unreadable reply (shown by the overlay like any failure).
QCoro::Task<MyResult> signUpCall(QString phone, QString password, QString passwordAgain)
{
    QCoro::Task<MyResult> signingUp = Member::requestSignup(phone, password, passwordAgain);
    MyResult reply = co_await std::move(signingUp);
    if (!reply.status)
        co_return reply;
    QString why;
    const std::optional<Member> member = dataToMember(reply, &why);
    if (!member || !reply.hasData()) {
        qCWarning(lcSignUp).noquote() << "the sign-up reply holds no member:" << why;
        co_return MyResult::failed({FailureKind::unreadableReply, Lang::get(QStringLiteral("server_reply_unreadable"))});
    }
    co_return reply;
}
} // namespace

SignUpModel::SignUpModel(QObject *parent)
    : AccountBody(parent)
{
}

void SignUpModel::start()
{
    emit focusRequested(QStringLiteral("phone"));
}

QString SignUpModel::editPhone(const QString &typed)
{
    const QString kept = maskedPhone(typed);
    if (kept != m_phone) {
        m_phone = kept;
        emit changed();
    }
    phoneRule(kept);
    return kept;
}

void SignUpModel::phoneRule(const QString &text)
{
    if (text == m_lastPhone)
        return;
    m_lastPhone = text;
    m_phoneValid = Utils::validatePhone(text);
    if (!m_phoneValid) {
        m_password.clear();
        m_passwordAgain.clear();
        passwordRule();
    }
    emit changed();
    if (m_phoneValid)
        emit focusRequested(QStringLiteral("password"));
}

void SignUpModel::clearPhone()
{
    editPhone(QString());
    emit focusRequested(QStringLiteral("phone"));
}

void SignUpModel::editPassword(const QString &text)
{
    m_password = text;
    passwordRule();
    emit changed();
}

void SignUpModel::editPasswordAgain(const QString &text)
{
    m_passwordAgain = text;
    passwordRule();
    emit changed();
}

void SignUpModel::passwordRule()
{
    m_acceptable = AccountBody::passwordsAcceptable(m_password, m_passwordAgain);
}

void SignUpModel::togglePasswordsHidden()
{
    m_hidden = !m_hidden;
    emit changed();
}

void SignUpModel::signUp()
{
    runSignUp();
}

QCoro::Task<> SignUpModel::runSignUp()
{
    if (m_running || !canSignUp())
        co_return;
    m_running = true;
    clearError();
    beginTask();
    const QString phone = m_lastPhone;
    const QString password = m_password;
    const QString passwordAgain = m_passwordAgain;

    auto call = showLoadingWithRequest([phone, password, passwordAgain] { return signUpCall(phone, password, passwordAgain); });
    const Lifetime::Awaited<std::optional<MyResult>> reply = co_await Lifetime::awaitFor(this, std::move(call));
    if (!reply.alive)
        co_return;
    if (!reply.value) {
        m_running = false;
        endTask();
        co_return;
    }
    const Member member = dataToMember(*reply.value).value_or(Member{});
    // The confirmation goes to the phone as the service holds it.
    const QString pendingPhone = member.phone.isEmpty() ? phone : member.phone;
    PendingSignUp::set(pendingPhone, password);
    if (!member.phoneConfirmed) {
        m_running = false;
        endTask();
        show(LoginType::signUpConfirm);
        co_return;
    }

    // The phone is confirmed already: the person signs in with it.
    qCInfo(lcSignUp) << "the service answered the sign-up with a confirmed phone; signing in";
    QCoro::Task<std::optional<SignInRoad::Outcome>> signingIn = signInConfirmed(pendingPhone, password);
    const std::optional<SignInRoad::Outcome> outcome = co_await std::move(signingIn);
    if (!outcome)
        co_return;
    m_running = false;
    endTask();
    endSignIn(*outcome);
}
