#include "signUpConfirmModel.h"

#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "signInRoad.h"
#include "signUpModel.h"

SignUpConfirmModel::SignUpConfirmModel(QObject *parent)
    : AccountBody(parent)
    , m_phone(PendingSignUp::phone())
    , m_password(PendingSignUp::password())
{
    connect(LangObject::instance(), &LangObject::languageChanged, this, &SignUpConfirmModel::changed);
}

QString SignUpConfirmModel::prompt() const
{
    return Lang::getDynamic(QStringLiteral("enter_the_4_digit_verification_code_sent_to_number"), m_phone);
}

void SignUpConfirmModel::start()
{
    emit focusRequested(QStringLiteral("code"));
}

void SignUpConfirmModel::codeCompleted(const QString &code)
{
    runConfirm(code);
}

QCoro::Task<> SignUpConfirmModel::runConfirm(QString code)
{
    if (m_running || code.size() != 4)
        co_return;
    m_running = true;
    clearError();
    beginTask();
    const QString phone = m_phone;
    const QString password = m_password;

    auto approve = showLoadingWithRequest([phone, code] { return Member::requestPhoneApprove(phone, code); });
    const Lifetime::Awaited<std::optional<MyResult>> approved = co_await Lifetime::awaitFor(this, std::move(approve));
    if (!approved.alive)
        co_return;
    if (!approved.value) {
        m_running = false;
        endTask();
        co_return;
    }
    emit focusRequested(QString());

    QCoro::Task<std::optional<SignInRoad::Outcome>> signingIn = signInConfirmed(phone, password);
    const std::optional<SignInRoad::Outcome> outcome = co_await std::move(signingIn);
    if (!outcome)
        co_return;
    m_running = false;
    endTask();
    endSignIn(*outcome);
}
