/*
 * Takes the code typed for a pending sign-up, has it approved, and signs the person in. The phone
 * and password are copied from PendingSignUp at construction, so that must be set before this
 * model is made. Two runs follow one another: approveCall, then signInConfirmed, started from the
 * first one's callback only when the approval succeeded.
 */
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
    // The prompt is built on each read, so announcing the change is enough to show it in the new
    // language.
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

namespace {
// The code in the loading overlay, as one call.
QCoro::Task<MyResult> approveCall(QString phone, QString code)
{
    auto approve = showLoadingWithRequest([phone, code] { return Member::requestPhoneApprove(phone, code); });
    const std::optional<MyResult> approved = co_await std::move(approve);
    // An empty optional carries no reply to pass on.
    co_return approved ? *approved : AccountBody::toldByOverlay();
}
} // namespace

void SignUpConfirmModel::codeCompleted(const QString &code)
{
    if (busy() || code.size() != 4)
        return;
    const QString phone = m_phone;
    const QString password = m_password;
    run(approveCall(phone, code), [this, phone, password](const MyResult &approved) {
        if (!approved.status)
            return;
        // Approved: the keyboard goes, and the new member signs in.
        emit focusRequested(QString());
        run(signInConfirmed(phone, password), [this](const MyResult &result) { endSignIn(result); });
    });
}
