/*
 * Reads branch roles from JSON, sends them to the service for creation, change and removal, and
 * signs in with a role's login. fromJson() takes login and PIN from an encoded key when there is
 * one, otherwise just the PIN fields. Signing in is a loop around attemptSignIn(): success and
 * refusal end it, while an unreachable service makes it wait and try again with the role as the
 * hub then holds it. The run number from beginSignIn() ties the loop to one sign-in, so that a
 * newer one makes it stop.
 */
#include "branchMember.h"

#include "appSettings.h"
#include "converters.h"
#include "deviceHub.h"
#include "devicesLogging.h"
#include "jsonReader.h"
#include "lang.h"
#include "member.h"
#include "request.h"
#include "resultData.h"
#include "utils.h"

#include <QStringDecoder>
#include <algorithm>

namespace {
// Reverses by code point rather than by QChar, so a character stored as a surrogate pair stays
// intact.
QString reversed(const QString &text)
{
    QList<uint> points = text.toUcs4();
    std::reverse(points.begin(), points.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}
} // namespace

// The key is Base64 of UTF-8 text split at keySeparator: reversed user name, reversed password,
// PIN and an optional flag. The parts "cba", "zyx", "4321", "1" give user "abc", password "xyz",
// PIN "4321" and hasPin true. All five fields are reset first, so nothing of an earlier key
// survives, and false means that no login was obtained.
bool BranchMember::readKey(const QString &key)
{
    username.clear();
    password.clear();
    pin = defaultPin;
    hasPin = false;
    keyUnreadable = false;

    // Fails closed: no login, no PIN that opens the gate.
    const auto unreadable = [this] {
        username.clear();
        password.clear();
        pin.clear();
        hasPin = false;
        keyUnreadable = true;
        return false;
    };
    if (key.isEmpty())
        return unreadable();
    // Strict decoding: a stray character makes the key unreadable instead of being skipped, which
    // would yield a different login.
    const auto decoded = QByteArray::fromBase64Encoding(key.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const bool ascii = std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.unicode() < 128; });
    if (!ascii || !decoded)
        return unreadable();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*decoded);
    // The conversion happens while text is built, so the error flag means something only after
    // that line.
    if (utf8.hasError())
        return unreadable();
    const QStringList parts = text.split(keySeparator);
    // Without its PIN part the role would fall back to the well-known default PIN.
    if (parts.size() < 3)
        return unreadable();
    username = reversed(parts.at(0));
    password = reversed(parts.at(1));
    pin = parts.at(2);
    // The size is tested before at(3), because three parts are enough; hasPin is then false.
    hasPin = parts.size() > 3 && parts.at(3) == QLatin1String("1");
    return true;
}

std::optional<BranchMember> BranchMember::fromJson(const QJsonObject &json, QString *error)
{
    JsonReader r(json, QStringLiteral("BranchMember"));
    BranchMember out;
    out.id = r.text(QStringLiteral("id"));
    out.branchId = r.text(QStringLiteral("branchId"));
    out.memberId = r.text(QStringLiteral("memberId"));
    out.deviceId = r.text(QStringLiteral("deviceId"));
    out.name = r.maybeText(QStringLiteral("name"));
    out.memberType = r.index<BranchMemberType>(QStringLiteral("memberType"));
    out.lang = r.text(QStringLiteral("lang"));
    // A present key takes precedence, and "pin" and "hasPin" are then not read. An unreadable key
    // does not fail the record: the role is still returned, with empty login and PIN and
    // keyUnreadable set, so it can be shown and managed.
    if (const auto key = r.maybeText(QStringLiteral("key"))) {
        if (!out.readKey(*key))
            qCWarning(lcDevices).noquote() << QStringLiteral("the login of role \"%1\" could not be read; the role cannot sign in").arg(out.id);
    } else {
        out.pin = r.text(QStringLiteral("pin"));
        out.hasPin = r.optBool(QStringLiteral("hasPin"));
    }
    // The nested object is read only while the reader has no error. Its message gets the prefix
    // "kiosk: " to tell where it arose. The second ok() test matters because r.object() may itself
    // have failed the reader, and that first error is to be kept.
    if (r.ok() && r.has(QStringLiteral("kiosk"))) {
        QString why;
        if (auto kiosk = Kiosk::fromJson(r.object(QStringLiteral("kiosk")), &why))
            out.kiosk = *kiosk;
        else if (r.ok())
            r.fail(QStringLiteral("kiosk: ") + why);
    }
    if (r.ok() && r.has(QStringLiteral("section"))) {
        QString why;
        if (auto section = Section::fromJson(r.object(QStringLiteral("section")), &why))
            out.section = *section;
        else if (r.ok())
            r.fail(QStringLiteral("section: ") + why);
    }
    out.isNotified = r.optBool(QStringLiteral("isNotified"));
    // A role counts as saved once it carries an id from the service.
    out.isSaved = !out.id.isEmpty();
    // The verdict on the errors collected above: after any of them no half-filled role leaves this
    // function.
    if (!r.report(error))
        return std::nullopt;
    return out;
}

BranchMember BranchMember::onlyType(BranchMemberType type)
{
    BranchMember out;
    out.memberType = type;
    out.lang = QStringLiteral("mn");
    out.pin = AppSettings::instance().newRolePin;
    return out;
}

QJsonObject BranchMember::toMap() const
{
    // User name, password, memberId, name, kiosk and section are not sent. The type travels as its
    // enum index, so reordering the enum would change what the service receives.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("branchId"), branchId},
        {QStringLiteral("deviceId"), deviceId},
        {QStringLiteral("memberType"), enumIndex(memberType)},
        {QStringLiteral("lang"), lang},
        {QStringLiteral("pin"), pin},
        {QStringLiteral("hasPin"), hasPin},
        {QStringLiteral("isNotified"), isNotified},
    };
}

QCoro::Task<MyResult> BranchMember::requestCreate() const
{
    RequestOptions options;
    options.data = toMap();
    options.requestType = HttpRequestType::post;
    return Utils::request(myUrl(QStringLiteral("branch/member")), options);
}

QCoro::Task<MyResult> BranchMember::requestUpdate(const QString &field) const
{
    RequestOptions options;
    options.data = toMap();
    options.requestType = HttpRequestType::put;
    // The whole role is sent whichever field is named; the name goes into the query.
    return Utils::request(myUrl(QStringLiteral("branch/member"), queryOf({{QStringLiteral("field"), field}})), options);
}

QCoro::Task<MyResult> BranchMember::requestDelete() const
{
    RequestOptions options;
    options.requestType = HttpRequestType::delete_;
    return Utils::request(myUrl(QStringLiteral("branch/member"), queryOf({{QStringLiteral("id"), id}})), options);
}

namespace {
// The member of a reply, or nothing when the reply failed or holds no member with an id.
std::optional<Member> memberOf(const MyResult &reply)
{
    if (!reply.status)
        return std::nullopt;
    QString why;
    std::optional<Member> member = dataToMember(reply, &why);
    if (!member) {
        qCWarning(lcDevices) << "the signed-in member could not be read:" << why;
        return std::nullopt;
    }
    if (member->id.isEmpty())
        return std::nullopt;
    return member;
}

// How one attempt to sign in with a role's login ended.
enum class Attempt { signedIn, refused, unreachable };

// A failure that says nothing about the login: the service could not be reached, did not answer
// in time, or answered with an error status instead of an answer.
bool unreachable(const MyResult &reply)
{
    if (reply.status)
        return false;
    // Decides between waiting and giving up: signIn() retries after the first group, whereas a
    // failed token request of the second group costs the device its role. Without a default label,
    // compilers can point out a kind that is added later.
    switch (reply.kind()) {
    case FailureKind::noConnection:
    case FailureKind::timeout:
    case FailureKind::serverStatus:
        return true;
    case FailureKind::refusedSignIn:
    case FailureKind::unauthorised:
    case FailureKind::refusedByService:
    case FailureKind::unreadableReply:
        break;
    }
    return false;
}

// The role is taken by value, so the coroutine owns its copy across the awaits.
QCoro::Task<Attempt> attemptSignIn(BranchMember role)
{
    // 1. A held token that already belongs to this role's member is kept.
    if (!Utils::state().userToken().isEmpty()) {
        const MyResult current = co_await Member::request(true);
        // An outage ends the attempt here. Other failures, such as a token that is no longer
        // accepted, go on to the login below, and so does a token of a different member.
        if (unreachable(current))
            co_return Attempt::unreachable;
        const std::optional<Member> member = memberOf(current);
        if (member && member->id == role.memberId) {
            Member::set(*member);
            co_return Attempt::signedIn;
        }
    }
    // 2. Otherwise the role's login signs in.
    if (!role.canSignIn()) {
        qCWarning(lcDevices).noquote() << QStringLiteral("role \"%1\" has no usable login").arg(role.id);
        co_return Attempt::refused;
    }
    const MyResult grant = co_await Member::requestToken(role.username, role.password);
    // Wrong credentials and an outage both arrive as a failed grant; only the outage may lead to
    // another attempt.
    if (!grant.status)
        co_return unreachable(grant) ? Attempt::unreachable : Attempt::refused;
    // A granted token alone is not enough: the member has to be read with it. If the reply holds
    // no usable member, the attempt counts as refused although the login was accepted.
    const MyResult reply = co_await Member::request(true);
    if (unreachable(reply))
        co_return Attempt::unreachable;
    std::optional<Member> member = memberOf(reply);
    if (!member)
        co_return Attempt::refused;
    // Member::set keeps the password enciphered under "password".
    member->password = role.password;
    Member::set(*member);
    co_return Attempt::signedIn;
}

QCoro::Task<> signIn(BranchMember role)
{
    DeviceHub *hub = DeviceHub::instance();
    // Passed to each later hub call that sets the state or waits, which lets the hub tell this run
    // from a newer one.
    const quint64 run = hub->beginSignIn();
    for (int failures = 1;; ++failures) {
        const Attempt attempt = co_await attemptSignIn(role);
        // A later sign-in took over meanwhile: it decides.
        if (!hub->isCurrentSignIn(run))
            co_return;
        if (attempt == Attempt::signedIn) {
            hub->setSignInState(run, DeviceHub::SignInState::signedIn);
            co_return;
        }
        if (attempt == Attempt::refused) {
            // 3. A role whose login the service refuses is given up.
            qCInfo(lcDevices).noquote() << QStringLiteral("the sign-in of role \"%1\" failed; the role is given up").arg(role.id);
            // Awaited before the state changes, so whoever reacts to givenUp finds the removal
            // finished.
            co_await hub->removeDeviceMember(role);
            hub->setSignInState(run, DeviceHub::SignInState::givenUp);
            co_return;
        }
        // The service could not be reached: that says nothing about the login. The role is kept
        // and signs in again once the service answers.
        if (failures == 1)
            qCInfo(lcDevices).noquote() << QStringLiteral("the sign-in of role \"%1\" could not reach the service; it is tried again").arg(role.id);
        hub->setSignInState(run, DeviceHub::SignInState::waitingForService);
        // False ends this run without another state change. The failure count starts at 1 and
        // grows by one per round.
        const bool goesOn = co_await hub->waitBeforeSignInRetry(run, failures);
        if (!goesOn)
            co_return;
        // The role as held now: the service may have changed its login meanwhile, or detached it.
        std::optional<BranchMember> held = hub->heldRole(role);
        // A role detached during the wait ends as none rather than givenUp, since its login was
        // not refused.
        if (!held) {
            hub->setSignInState(run, DeviceHub::SignInState::none);
            co_return;
        }
        // The next attempt uses the fresh copy; with the old one a password changed meanwhile
        // would be refused and the role removed.
        role = *held;
        hub->setSignInState(run, DeviceHub::SignInState::signingIn);
    }
}
} // namespace

QCoro::Task<> BranchMember::setMember() const
{
    // signIn() copies the role, so this object may go away while the sign-in is still waiting for
    // the service.
    return signIn(*this);
}

QString BranchMember::deviceTypeName() const
{
    switch (memberType) {
    case BranchMemberType::chef: return Lang::get(QStringLiteral("chef_app"));
    case BranchMemberType::manager: return Lang::get(QStringLiteral("manager_app"));
    case BranchMemberType::kiosk: return Lang::get(QStringLiteral("kiosk_app"));
    case BranchMemberType::waiter: return Lang::get(QStringLiteral("waiter_app"));
    case BranchMemberType::none: break;
    }
    return Lang::get(QStringLiteral("none"));
}

bool BranchMember::isActive() const
{
    // Compares application modes, not roles: any role whose mode equals the program's current one
    // is active.
    return appMode() == Utils::state().appMode();
}

std::optional<QList<BranchMember>> dataToBranchMembers(const MyResult &result, QString *error)
{
    // Entries go through fromJson(), so one with an unreadable key still becomes a role, just
    // without a login.
    return ResultData::list<BranchMember>(result, &BranchMember::fromJson, error);
}
