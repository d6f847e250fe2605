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
    std::array<bool, count> met{};
    met[int(Rule::minimumLength)] = password.size() >= 8;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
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

void ProfilePasswordModel::save(const QString &currentPassword, const QString &newPassword)
{
    if (!m_canSave || m_saving)
        return;
    Lifetime::deliver(runSave(currentPassword, newPassword), this, [] {});
}

QCoro::Task<> ProfilePasswordModel::runSave(QString currentPassword, QString newPassword)
{
    m_saving = true;
    beginTask();
    if (m_action) {
        const QPointer<PasswordSaveAction> action(m_action);
        auto saving = action->save(currentPassword, newPassword);
        const auto closes = co_await Lifetime::whileAlive(this, std::move(saving));
        if (!closes)
            co_return;
        m_saving = false;
        endTask();
        if (*closes)
            emit finished();
        co_return;
    }
    auto changing = showLoadingWithRequest(
        [currentPassword, newPassword] { return Member::requestUpdatePassword(currentPassword, newPassword); });
    const auto reply = co_await Lifetime::whileAlive(this, std::move(changing));
    if (!reply)
        co_return;
    if (!*reply) {
        m_saving = false;
        endTask();
        co_return;
    }
    auto telling = Dialogs::instance().showInfoDialog(Lang::get(QStringLiteral("password_reset_success")));
    const auto told = co_await Lifetime::whileAlive(this, std::move(telling));
    if (!told)
        co_return;
    m_saving = false;
    endTask();
    emit finished();
}

QCoro::Task<> profilePasswordModal(PasswordSaveAction *onSave)
{
    QVariantMap properties;
    if (onSave)
        properties.insert(QStringLiteral("saveAction"), QVariant::fromValue(onSave));
    auto asking = OverlayBridge::instance()->ask(ProfilePasswordSheet::url, properties, true);
    co_await std::move(asking);
}
