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
    return editPhoneField(m_phone, typed, [this] { emit changed(); }, [this] {
        m_password.clear();
        m_passwordAgain.clear();
        passwordRule();
    });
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

namespace {
// What a sign-up that went through asks of its body next, as the envelope's data.
const QString confirmNext = QStringLiteral("confirm");

// The sign-up as one call: the service's sign-up in the loading overlay, the pending sign-up kept
// with the phone as the service holds it; a phone the service has not confirmed yet answers
// confirmNext, a confirmed one signs in at once (AccountBody::signInConfirmed).
QCoro::Task<MyResult> signUpFlow(QString phone, QString password, QString passwordAgain)
{
    auto call = showLoadingWithRequest([phone, password, passwordAgain] { return signUpCall(phone, password, passwordAgain); });
    const std::optional<MyResult> reply = co_await std::move(call);
    if (!reply)
        co_return AccountBody::toldByOverlay();
    const Member member = dataToMember(*reply).value_or(Member{});
    // The confirmation goes to the phone as the service holds it.
    const QString pendingPhone = member.phone.isEmpty() ? phone : member.phone;
    PendingSignUp::set(pendingPhone, password);
    if (!member.phoneConfirmed) {
        MyResult next = MyResult::success();
        next.data = confirmNext;
        co_return next;
    }
    // The phone is confirmed already: the person signs in with it.
    qCInfo(lcSignUp) << "the service answered the sign-up with a confirmed phone; signing in";
    QCoro::Task<MyResult> signingIn = AccountBody::signInConfirmed(pendingPhone, password);
    co_return co_await std::move(signingIn);
}
} // namespace

void SignUpModel::signUp()
{
    if (busy() || !canSignUp())
        return;
    run(signUpFlow(m_phone.ruled, m_password, m_passwordAgain), [this](const MyResult &result) {
        if (result.status && result.data.toString() == confirmNext)
            show(LoginType::signUpConfirm);
        else
            endSignIn(result);
    });
}
