// The remembered sign-in: the member file, the remembered phone and password, and sign-out.

#include "member.h"

#include "cipher.h"
#include "dataProvider.h"
#include "dialogs.h"
#include "firebaseUtils.h"
#include "isoDateText.h"
#include "preferences.h"
#include "secureStorage.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// get reads positions 0 to 8 of the stored array, so a shorter one is not a usable sign-in.
// Reading a further position means raising this number.
constexpr int storedItems = 9;

void showError(const QString &text)
{
    [[maybe_unused]] auto shown = Dialogs::instance().showInfoDialog(text);
}

// Brings a stored item to text whether it was saved as a string, number or boolean, so that 1 and
// "1" read alike. Null, arrays and objects become empty text.
QString itemText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString(QLatin1String(""));
}

} // namespace

Member Member::getMember()
{
    return DataProvider::instance()->member();
}

QString Member::getId()
{
    // One copy serves both the check and the id, so the two belong to the same member.
    const Member member = getMember();
    return member.isLoggedIn() ? member.id : QString(QLatin1String(""));
}

// Stores the sign-in step by step: the member text, the phone, then the encrypted password. The
// first failure shows a message and stops; steps already written are not undone.
void Member::set(const Member &member)
{
    QString why;
    if (!SecureStorage::setItem(member.toStoredText(), &why)) {
        showError(why);
        return;
    }
    Preferences &preferences = Preferences::instance();
    if (!preferences.setString(phoneKey, member.phone)) {
        showError(QStringLiteral("The preferences cannot be written."));
        return;
    }
    // Only the encrypted form of the password goes into the preferences.
    const auto sealed = Utils::encrypt(member.password, &why);
    if (!sealed) {
        showError(why);
        return;
    }
    if (!preferences.setString(passwordKey, *sealed)) {
        showError(QStringLiteral("The preferences cannot be written."));
        return;
    }
    // Done last, so the running application takes on the member only after every write has
    // succeeded.
    DataProvider::instance()->setMember(member);
}

// Restores the member from secure storage and makes it the shared one. Unreadable or malformed
// content gives nothing and stays stored, while an absent or too short entry also triggers a
// sign-out.
std::optional<Member> Member::get()
{
    QString why;
    const std::optional<QString> text = SecureStorage::getItem(&why);
    if (!text && !why.isEmpty())
        return std::nullopt; // the file cannot be read: nothing, and nothing is cleared

    QJsonArray items;
    if (text && !text->isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
        if (!doc.isObject())
            return std::nullopt;
        const QJsonValue entry = doc.object().value(QStringLiteral("member"));
        if (entry.isArray())
            items = entry.toArray();
        else if (!entry.isUndefined() && !entry.isNull())
            return std::nullopt;
    }
    // No stored text, empty text and a missing or null "member" all arrive here with an empty
    // list. A start without a remembered member therefore runs the whole of remove, including its
    // signal.
    if (items.size() < storedItems) {
        remove();
        return std::nullopt;
    }

    bool isNumber = false;
    // Going through text accepts both 2 and "2". Text that is no whole number counts as index 0,
    // and an index without a matching role gives user.
    const int roleIndex = itemText(items.at(5)).toInt(&isNumber);
    Member m;
    m.id = itemText(items.at(0));
    m.name = itemText(items.at(1));
    m.code = itemText(items.at(2));
    m.mail = itemText(items.at(3));
    m.imageUrl = itemText(items.at(4));
    m.role = enumFromIndex<MemberRole>(isNumber ? roleIndex : 0).value_or(MemberRole::user);
    m.birthdate = itemText(items.at(6));
    m.ebarimtCode = itemText(items.at(7));
    m.phoneConfirmed = itemText(items.at(8)) == QLatin1String("1");
    // The stored items read here include neither phone nor password, so both stay empty in the
    // restored member.
    m.phone = QString(QLatin1String(""));
    m.password = QString(QLatin1String(""));
    m.hasMaster = false;
    if (!m.birthdate.isEmpty()) {
        // A date with a time is cut to its date: "1990-05-04T00:00:00" becomes "1990-05-04". Text
        // that does not parse is kept as it is.
        if (const auto parsed = IsoDateTime::parse(m.birthdate))
            m.birthdate = parsed->value.date().toString(QStringLiteral("yyyy-MM-dd"));
    }

    DataProvider::instance()->setMember(m);
    return m;
}

void Member::remove()
{
    // The other sign-ins of the run (the inventory's) are forgotten first, whatever fails below.
    emit DataProvider::instance()->signedOut();
    QString why;
    if (!SecureStorage::removeItem(&why)) {
        showError(why);
        return;
    }
    // In the remaining modes the phone and password stay remembered for the next sign-in. A failed
    // removal ends the sign-out here, with the token and the shared member still in place.
    if (forgetsCredentialsOnSignOut(Utils::state().appMode()) && !forgetCredentials())
        return;
    setToken(QString(QLatin1String("")));
    [[maybe_unused]] auto unsubscribed = FirebaseUtils::unsubscribe();
    DataProvider::instance()->removeMember();
}

// The modes are listed one by one, so a newly added mode keeps its credentials until it is named
// here.
bool Member::forgetsCredentialsOnSignOut(AppMode mode)
{
    // Every mode but user and business runs on a shared screen.
    return mode == AppMode::chef || mode == AppMode::manager || mode == AppMode::kiosk || mode == AppMode::waiter;
}

bool Member::forgetCredentials()
{
    Preferences &preferences = Preferences::instance();
    // If the phone cannot be removed, the password is not tried.
    if (!preferences.remove(phoneKey) || !preferences.remove(passwordKey)) {
        showError(QStringLiteral("The preferences cannot be written."));
        return false;
    }
    return true;
}

// Deletes the account on the server first and clears local data only after that succeeds. The
// password is taken by value so that the coroutine owns it while suspended.
QCoro::Task<MyResult> Member::deleteAccount(QString password)
{
    // Made before it is awaited: a temporary in an awaited expression is destroyed twice by GCC 12.
    QCoro::Task<MyResult> deleting = requestDelete(password);
    MyResult reply = co_await std::move(deleting);
    // A refused deletion leaves the member signed in and the remembered credentials untouched.
    if (!reply.status)
        co_return reply;
    // The account is gone: nobody signs in with its phone and password again, in any mode.
    forgetCredentials();
    // Signing out alone would keep the credentials in user and business mode, hence the separate
    // call before it.
    co_await logout();
    co_return reply;
}

QCoro::Task<> Member::logout()
{
    // Has to run before the mode changes below: remove looks at the current mode, and after the
    // switch to kiosk it would forget the credentials of every user.
    remove();
    Utils::state().setUserToken(QString(QLatin1String("")));
    Utils::state().setAppMode(AppMode::kiosk);
    // Sent after the state is updated, so a directly connected receiver that asks for the mode
    // already gets kiosk.
    emit DataProvider::instance()->appModeChangeRequested(AppMode::kiosk);
    DataProvider::instance()->clear();
    Utils::state().setTabIndex(0);
    // Nothing above suspends; this statement makes the function a coroutine that callers can
    // await.
    co_return;
}
