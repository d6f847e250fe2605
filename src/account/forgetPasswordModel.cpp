/*
 * Runs password recovery as a small state machine over two flags: neither set is the phone step,
 * then codeStep, then passwordStep, and the two are never set together. Each step hands one
 * coroutine to run and moves on only in its callback when the result succeeded, so a refusal or a
 * "no" leaves the body where it was. The requests work on copies of the phone, code and passwords
 * instead of reading the model while they wait. All properties share the changed signal, which is
 * emitted after the fields are set.
 */
#include "forgetPasswordModel.h"

#include "dialogs.h"
#include "lang.h"
#include "lifetime.h"
#include "loadingOverlay.h"
#include "signInRoad.h"
#include "smallUtils.h"
#include "utils.h"

// The message pointer is used after several suspensions, so its target must live until the
// coroutine ends; passwordSave meets this by keeping the string in its own frame while it waits.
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
        // Written for this outcome only; after any other one the caller's string is as it was.
        if (message)
            *message = outcome.message;
        co_return LoginNowOutcome::readFailed;
    case SignInRoad::Outcome::Kind::signedIn:
        break;
    }
    // Stored as the service returned it: no password is remembered.
    Member::set(outcome.member);
    // Member and tab are both in place before the outcome is returned, so a caller that acts on
    // signedIn finds them ready.
    Utils::state().setTabIndex(0);
    co_return LoginNowOutcome::signedIn;
}

ForgetPasswordModel::ForgetPasswordModel(QObject *parent)
    : AccountBody(parent)
{
    // codePrompt is translated each time it is read, so a change of language must emit changed for
    // its bindings to read it again.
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
    // Unlike editPhoneField in the base, this rules on the text at every edit, even an unchanged
    // one, and keeps no record of the last ruling.
    const QString kept = maskedPhone(typed);
    m_phone = kept;
    m_phoneValid = Utils::validatePhone(kept);
    emit changed();
    return kept;
}

namespace {
// The question naming the phone, then the code request in the overlay, as one call; "no" asks
// nothing (a failure with an empty message: nothing further happens).
QCoro::Task<MyResult> codeRequest(QString phone)
{
    const QString question = Lang::getDynamic(QStringLiteral("send_verification_code_to_phone"), phone);
    QCoro::Task<DialogAnswer> asking = Dialogs::instance().showYesNoDialog(question);
    const DialogAnswer answer = co_await std::move(asking);
    if (answer != DialogAnswer::yes)
        co_return AccountBody::toldByOverlay();
    QCoro::Task<MyResult> sending = AccountBody::inOverlay([phone] { return Member::requestForgot(phone); });
    co_return co_await std::move(sending);
}

// The new password in the overlay, then the prompt to sign in with it, as one call: success when
// the prompt was declined or signed in; the failed member read's message; a refusal the overlay
// told.
QCoro::Task<MyResult> passwordSave(QString phone, QString code, QString password, QString passwordAgain)
{
    QCoro::Task<MyResult> saving = AccountBody::inOverlay(
        [phone, code, password, passwordAgain] { return Member::requestPassword(phone, code, password, passwordAgain); });
    const MyResult saved = co_await std::move(saving);
    // Stops before the prompt, so no sign-in is offered with a password that the service did not
    // accept.
    if (!saved.status)
        co_return saved;
    QString message;
    QCoro::Task<LoginNowOutcome> prompting = loginNowDialog(password, phone, &message);
    const LoginNowOutcome prompt = co_await std::move(prompting);
    switch (prompt) {
    // The new password is already set here, so declining the prompt counts as success too, and
    // save closes the screen in both cases.
    case LoginNowOutcome::declined:
    case LoginNowOutcome::signedIn:
        co_return MyResult::success();
    case LoginNowOutcome::readFailed:
        co_return MyResult::error(message);
    case LoginNowOutcome::refused:
        break;
    }
    co_return AccountBody::toldByOverlay();
}
} // namespace

void ForgetPasswordModel::continueTapped()
{
    // Only the phone step may ask for a code. The busy check keeps a second tap from starting
    // another question or request while one is under way.
    if (m_codeStep || m_passwordStep || !m_phoneValid || busy())
        return;
    run(codeRequest(m_phone), [this](const MyResult &sent) {
        if (!sent.status)
            return;
        // Both flags are set before changed goes out, so bindings never see two steps at once. The
        // focus is requested last, when the code step has been announced.
        m_codeStep = true;
        m_passwordStep = false;
        emit changed();
        emit focusRequested(QStringLiteral("code"));
    });
}

void ForgetPasswordModel::codeCompleted(const QString &code)
{
    // A code of three characters, such as 123, is ignored here, and so is any code reported
    // outside the code step.
    if (!m_codeStep || code.size() != 4 || busy())
        return;
    const QString phone = m_phone;
    run(inOverlay([phone, code] { return Member::requestPhoneApprove(phone, code); }), [this, code](const MyResult &approved) {
        if (!approved.status)
            return;
        // Kept because the service wants the approved code again, with the phone, when the new
        // password is set.
        m_approvedCode = code;
        m_codeStep = false;
        m_passwordStep = true;
        emit changed();
        emit focusRequested(QStringLiteral("newPassword"));
    });
}

void ForgetPasswordModel::editPassword(const QString &text)
{
    m_password = text;
    // The class name is needed: this class has a getter of the same name without parameters, which
    // hides the base's static check. Either field can make or break the match, so both edits
    // compute it again; Abcdefg1 against abcdefg1 fails because the comparison respects letter
    // case.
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
    // Being in the password step means that m_approvedCode has been filled, while canSave covers
    // the phone and both passwords.
    if (!m_passwordStep || !canSave() || busy())
        return;
    run(passwordSave(m_phone, m_approvedCode, m_password, m_passwordAgain), [this](const MyResult &result) {
        // After a failure the step, the approved code and the typed passwords all stay, so the
        // save can be tapped again.
        if (result.status)
            closeScreen();
    });
}
