#include "forgetPasswordModel.h"

#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "signInRoad.h"
#include "smallUtils.h"
#include "utils.h"

QCoro::Task<LoginNowOutcome> loginNowDialog(QString password, QString phone, QString *message)
{
    YesNoDialogOptions question;
    question.note = Lang::get(QStringLiteral("login_now"));
    question.yesBtnTitle = Lang::get(QStringLiteral("login"));
    // Tasks are made before they are awaited: a temporary in an awaited expression is destroyed
    // twice by GCC 12.
    QCoro::Task<DialogAnswer> asking = Dialogs::instance().showYesNo(question);
    const DialogAnswer answer = co_await std::move(asking);
    if (answer != DialogAnswer::yes)
        co_return LoginNowOutcome::declined;

    QCoro::Task<SignInRoad::Outcome> signingIn = SignInRoad::grantAndRead(phone, password);
    const SignInRoad::Outcome outcome = co_await std::move(signingIn);
    switch (outcome.kind) {
    case SignInRoad::Outcome::Kind::refused:
        co_return LoginNowOutcome::refused;
    case SignInRoad::Outcome::Kind::readFailed:
        if (message)
            *message = outcome.message;
        co_return LoginNowOutcome::readFailed;
    case SignInRoad::Outcome::Kind::signedIn:
        break;
    }
    // Stored as the service returned it: no password is remembered.
    Member::set(outcome.member);
    Utils::state().setTabIndex(0);
    co_return LoginNowOutcome::signedIn;
}

ForgetPasswordModel::ForgetPasswordModel(QObject *parent)
    : AccountBody(parent)
{
    connect(LangObject::instance(), &LangObject::languageChanged, this, &ForgetPasswordModel::changed);
}

QString ForgetPasswordModel::codePrompt() const
{
    return Lang::getDynamic(QStringLiteral("enter_the_4_digit_verification_code_sent_to_number"), m_phone);
}

void ForgetPasswordModel::start()
{
    emit focusRequested(QStringLiteral("phone"));
}

QString ForgetPasswordModel::editPhone(const QString &typed)
{
    const QString kept = maskedPhone(typed);
    m_phone = kept;
    m_phoneValid = Utils::validatePhone(kept);
    emit changed();
    return kept;
}

bool ForgetPasswordModel::begin()
{
    if (m_running)
        return false;
    m_running = true;
    clearError();
    beginTask();
    return true;
}

void ForgetPasswordModel::end()
{
    m_running = false;
    endTask();
}

void ForgetPasswordModel::continueTapped()
{
    runContinue();
}

QCoro::Task<> ForgetPasswordModel::runContinue()
{
    if (m_codeStep || m_passwordStep || !m_phoneValid || !begin())
        co_return;
    const QString phone = m_phone;
    const QString question = Lang::getDynamic(QStringLiteral("send_verification_code_to_phone"), phone);
    QCoro::Task<DialogAnswer> asking = Dialogs::instance().showYesNoDialog(question);
    const Lifetime::Awaited<DialogAnswer> answer = co_await Lifetime::awaitFor(this, std::move(asking));
    if (!answer.alive)
        co_return;
    if (answer.value != DialogAnswer::yes) {
        end();
        co_return;
    }
    auto send = showLoadingWithRequest([phone] { return Member::requestForgot(phone); });
    const Lifetime::Awaited<std::optional<MyResult>> sent = co_await Lifetime::awaitFor(this, std::move(send));
    if (!sent.alive)
        co_return;
    end();
    if (!sent.value)
        co_return;
    m_codeStep = true;
    m_passwordStep = false;
    emit changed();
    emit focusRequested(QStringLiteral("code"));
}

void ForgetPasswordModel::codeCompleted(const QString &code)
{
    runApprove(code);
}

QCoro::Task<> ForgetPasswordModel::runApprove(QString code)
{
    if (!m_codeStep || code.size() != 4 || !begin())
        co_return;
    const QString phone = m_phone;
    auto approve = showLoadingWithRequest([phone, code] { return Member::requestPhoneApprove(phone, code); });
    const Lifetime::Awaited<std::optional<MyResult>> approved = co_await Lifetime::awaitFor(this, std::move(approve));
    if (!approved.alive)
        co_return;
    end();
    if (!approved.value)
        co_return;
    m_approvedCode = code;
    m_codeStep = false;
    m_passwordStep = true;
    emit changed();
    emit focusRequested(QStringLiteral("newPassword"));
}

void ForgetPasswordModel::editPassword(const QString &text)
{
    m_password = text;
    m_acceptable = AccountBody::passwordsAcceptable(m_password, m_passwordAgain);
    emit changed();
}

void ForgetPasswordModel::editPasswordAgain(const QString &text)
{
    m_passwordAgain = text;
    m_acceptable = AccountBody::passwordsAcceptable(m_password, m_passwordAgain);
    emit changed();
}

void ForgetPasswordModel::togglePasswordsHidden()
{
    m_hidden = !m_hidden;
    emit changed();
}

void ForgetPasswordModel::save()
{
    runSave();
}

QCoro::Task<> ForgetPasswordModel::runSave()
{
    if (!m_passwordStep || !canSave() || !begin())
        co_return;
    const QString phone = m_phone;
    const QString code = m_approvedCode;
    const QString password = m_password;
    const QString passwordAgain = m_passwordAgain;
    auto saving = showLoadingWithRequest(
        [phone, code, password, passwordAgain] { return Member::requestPassword(phone, code, password, passwordAgain); });
    const Lifetime::Awaited<std::optional<MyResult>> saved = co_await Lifetime::awaitFor(this, std::move(saving));
    if (!saved.alive)
        co_return;
    if (!saved.value) {
        end();
        co_return;
    }

    auto message = std::make_shared<QString>();
    QCoro::Task<LoginNowOutcome> prompting = loginNowDialog(password, phone, message.get());
    const Lifetime::Awaited<LoginNowOutcome> prompt = co_await Lifetime::awaitFor(this, std::move(prompting));
    if (!prompt.alive)
        co_return;
    end();
    switch (prompt.value) {
    case LoginNowOutcome::declined:
    case LoginNowOutcome::signedIn:
        closeScreen();
        break;
    case LoginNowOutcome::refused:
        break;
    case LoginNowOutcome::readFailed:
        setError(*message);
        break;
    }
}
