/*
 * Checks a new password against four fixed rules and drives the sheet that saves it. Typing goes
 * through edited, which stores the rule results and whether saving is possible; save relies on
 * that stored answer and starts one coroutine. The coroutine hands the passwords to a
 * PasswordSaveAction or sends the account's own request, and a successful result makes the model
 * emit finished.
 */
#include "profilePassword.h"

#include "dialogs.h"
#include "lang.h"
#include "loadingOverlay.h"
#include "member.h"
#include "overlayBridge.h"

#include <QVariantMap>

namespace PasswordRules {

std::array<bool, count> check(const QString &password)
{
    // Starts with every rule unmet, so an empty password passes none of them.
    std::array<bool, count> met{};
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, counts
    // as two.
    met[int(Rule::minimumLength)] = password.size() >= 8;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        // A character feeds one of these flags at most: "Abcdefg1" meets the length, capital and
        // digit rules but not the special one, and a lowercase letter adds only length.
        if (u >= u'A' && u <= u'Z')
            met[int(Rule::upperCase)] = true;
        else if (u >= u'0' && u <= u'9')
            met[int(Rule::digit)] = true;
        else if (specialCharacters.contains(c))
            met[int(Rule::special)] = true;
    }
    return met;
}

bool acceptable(const QString &password, const QString &repeat)
{
    for (bool met : check(password))
        if (!met)
            return false;
    return password == repeat;
}

const QStringList &labelKeys()
{
    // rules() pairs keys.at(i) with m_met[i], so this list must keep the order of Rule and hold
    // count entries.
    static const QStringList keys{
        QStringLiteral("Minimum_8_characters"),
        QStringLiteral("Contains_at_least_one_uppercase_letter"),
        QStringLiteral("Contains_at_least_one_number"),
        QStringLiteral("Contains_at_least_one_special_character_(!@#%^&*)"),
    };
    return keys;
}

} // namespace PasswordRules

ProfilePasswordModel::ProfilePasswordModel(QObject *parent)
    : ViewModel(parent)
{
}

QVariantList ProfilePasswordModel::rules() const
{
    QVariantList out;
    const QStringList &keys = PasswordRules::labelKeys();
    for (int i = 0; i < PasswordRules::count; ++i)
        out.append(QVariantMap{{QStringLiteral("label"), Lang::get(keys.at(i))}, {QStringLiteral("met"), m_met[i]}});
    return out;
}

void ProfilePasswordModel::setSaveAction(PasswordSaveAction *action)
{
    if (m_action == action)
        return;
    m_action = action;
    emit changed();
}

void ProfilePasswordModel::edited(const QString &newPassword, const QString &repeat)
{
    m_met = PasswordRules::check(newPassword);
    m_canSave = PasswordRules::acceptable(newPassword, repeat);
    emit changed();
}

void ProfilePasswordModel::toggleHidden()
{
    m_hidden = !m_hidden;
    emit changed();
}

namespace {
// An envelope that closes nothing and tells nothing more (the overlay or the action told it).
MyResult notClosing()
{
    return MyResult::error(QString(QLatin1String("")));
}

// The save as one call: the handed action's, else the account's password change in the loading
// overlay followed by its success note. Success closes the sheet.
QCoro::Task<MyResult> passwordSave(QPointer<PasswordSaveAction> action, QString currentPassword, QString newPassword)
{
    // The QPointer is null when no action was handed in or when it has been destroyed since; both
    // lead to the account's own change below.
    if (action) {
        QCoro::Task<bool> saving = action->save(currentPassword, newPassword);
        const bool closes = co_await std::move(saving);
        co_return closes ? MyResult::success() : notClosing();
    }
    QCoro::Task<std::optional<MyResult>> changing = showLoadingWithRequest(
        [currentPassword, newPassword] { return Member::requestUpdatePassword(currentPassword, newPassword); });
    const std::optional<MyResult> reply = co_await std::move(changing);
    if (!reply)
        co_return notClosing();
    QCoro::Task<DialogAnswer> telling = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("password_reset_success")));
    co_await std::move(telling);
    co_return MyResult::success();
}
} // namespace

void ProfilePasswordModel::save(const QString &currentPassword, const QString &newPassword)
{
    // m_canSave comes from the last edited call and newPassword is not checked again here, so the
    // sheet must report every change before it calls save.
    if (!m_canSave || busy())
        return;
    run(passwordSave(m_action, currentPassword, newPassword), [this](const MyResult &result) {
        if (result.status)
            emit finished();
    });
}

QCoro::Task<> profilePasswordModal(PasswordSaveAction *onSave)
{
    QVariantMap properties;
    // Without an action the property is left out, the model's pointer stays null and save takes
    // the account's road.
    if (onSave)
        properties.insert(QStringLiteral("saveAction"), QVariant::fromValue(onSave));
    auto asking = OverlayBridge::instance()->ask(ProfilePasswordSheet::url, properties, true);
    co_await std::move(asking);
}
