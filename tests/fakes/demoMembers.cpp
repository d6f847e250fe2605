/*
 * Answers the member and account calls of a fake service from a small built-in list of accounts
 * plus what callers change during the run. install() registers the logins, the token prefix and
 * the handlers. A profile request then goes from its bearer token to a phone with userOf(), and
 * from the phone to a record with recordOf(). The phone is the key that joins everything:
 * sign-ups, recovery codes, profile changes and changed passwords are separate lists in the
 * service's collections, searched with findIn(). A recovery has to go through forgot, then
 * approve, then the new password.
 */
#include "demoMembers.h"

#include "fakeMainService.h"

#include <QJsonArray>
#include <QJsonValue>
#include <optional>
#include <QUuid>

namespace DemoMembers {
namespace {
QString s(const char *text) { return QString::fromUtf8(text); }
} // namespace

Account owner()
{
    return {s("demo-member"), s("99119911"), s("Demo1234"), s("Demo"), 0, true};
}

Account staff(int memberType)
{
    // The role type and the stored role are numbered differently: types 0 to 3 become roles 1 to
    // 4, so a waiter is type 3 here and role 4 in the record. Type 4 and anything unknown reach
    // the last return, with role 0.
    switch (memberType) {
    case 0: return {s("demo-chef"), s("99119912"), s("Chef1234"), s("Тогооч Бат"), 1, false};
    case 1: return {s("demo-manager"), s("99119913"), s("Manager1234"), s("Менежер Сараа"), 2, false};
    case 2: return {s("demo-kiosk"), s("99119914"), s("Kiosk1234"), s("Киоск 1"), 3, false};
    case 3: return {s("demo-waiter"), s("99119915"), s("Waiter1234"), s("Зөөгч Дулмаа"), 4, false};
    default: break;
    }
    return {s("demo-staff"), s("99119916"), s("Staff1234"), s("Ажилтан"), 0, false};
}

QList<Account> all()
{
    QList<Account> out{owner()};
    // Type 4 has no case in staff() and yields the account with role 0, so the whole list has six
    // entries. isDemoAccount() and install() both walk this list: an account added to it gets a
    // login, and its phone is refused at sign-up.
    for (int type = 0; type <= 4; ++type)
        out.append(staff(type));
    return out;
}

QJsonObject record(const Account &account)
{
    // The phone serves as both code and phone, and the mail is made from the member id. A new
    // sign-up is built with this too and then has to correct phoneConfirmed, which is true here.
    return QJsonObject{{s("id"), account.memberId},
                       {s("code"), account.phone},
                       {s("name"), account.name},
                       {s("phone"), account.phone},
                       {s("mail"), account.memberId + s("@vurn.mn")},
                       {s("birthdate"), QJsonValue::Null},
                       {s("imageUrl"), QString()},
                       {s("phoneConfirmed"), true},
                       {s("ebarimtCode"), QString()},
                       {s("hasMaster"), account.hasMaster},
                       {s("role"), account.role},
                       {s("gender"), 1},
                       {s("topic"), QString()},
                       {s("created"), s("2026-01-01T00:00:00Z")}};
}

namespace {
// The store's lists: members made by a sign-up ({"record", "password", "confirmed"}) and
// recovery codes by phone ({"phone", "code", "approved"}).
const QString signUps = QStringLiteral("accountSignUps");
// An entry lives from the forgot call until a new password is set with it. A phone has at most
// one, since asking again replaces the entry.
const QString recoveries = QStringLiteral("accountRecoveries");
// The profile's changes by phone ({"phone", "name", "mail", "imageUrl"}, each when changed) and
// changed passwords ({"phone", "password"}).
const QString profileEdits = QStringLiteral("accountProfileEdits");
// Kept beside the service's own logins because a password change is checked against the old
// password, which passwordOf() looks up here first.
const QString passwordChanges = QStringLiteral("accountPasswordChanges");

FakeReply refuse(const char *message)
{
    return FakeReply::envelope(QJsonValue::Null, false, s(message));
}

bool eightDigits(const QString &phone)
{
    if (phone.size() != 8)
        return false;
    for (const QChar c : phone) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// The index of the entry of the list whose key has the value; -1 when none.
qsizetype findIn(const QJsonArray &list, const QString &key, const QString &value)
{
    // The first match wins. The writers look for an existing entry before they append, so a phone
    // has one entry in a list.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(key).toString() == value)
            return i;
    }
    return -1;
}

bool isDemoAccount(const QString &phone)
{
    // The built-in accounts are not in the sign-up list, so sign-up and recovery both have to ask
    // here as well.
    for (const Account &account : all()) {
        if (account.phone == phone)
            return true;
    }
    return false;
}

void installAccountCalls(FakeMainService &service)
{
    // The handlers outlive this call, so they capture the pointer by value; the service must still
    // exist whenever one of them runs.
    FakeMainService *svc = &service;
    service.on("POST", s("member/signup"), [svc](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QString phone = body.value(s("phone")).toString();
        const QString password = body.value(s("password")).toString();
        if (!eightDigits(phone))
            return refuse(Refusals::badPhone);
        if (password.isEmpty() || password != body.value(s("passwordAgain")).toString())
            return refuse(Refusals::passwordsDiffer);
        QJsonArray &list = svc->collection(signUps);
        const qsizetype at = findIn(list, s("phone"), phone);
        // A confirmed sign-up holds its phone. One still waiting for its code can be made again,
        // and the new entry then replaces the old one together with its password.
        if (isDemoAccount(phone) || (at >= 0 && list.at(at).toObject().value(s("confirmed")).toBool()))
            return refuse(Refusals::phoneTaken);
        Account account{s("member-") + phone, phone, password, QString(), 0, false};
        QJsonObject member = record(account);
        member.insert(s("phoneConfirmed"), false);
        // The password sits beside the record and not in it, so the reply can send the record as
        // it is.
        const QJsonObject entry{{s("phone"), phone}, {s("record"), member}, {s("password"), password},
                                {s("confirmed"), false}};
        if (at >= 0)
            list.replace(at, entry);
        else
            list.append(entry);
        return FakeReply::envelope(member);
    });

    service.on("POST", s("member/phone/approve"), [svc](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QString phone = body.value(s("phone")).toString();
        const QString code = body.value(s("approveCode")).toString();
        if (code != QLatin1String(approveCode))
            return refuse(Refusals::wrongCode);
        QJsonArray &list = svc->collection(signUps);
        const qsizetype at = findIn(list, s("phone"), phone);
        // One call serves two flows: a waiting sign-up is confirmed first, otherwise the code
        // approves a recovery. A confirmed sign-up skips this branch, which lets the same member
        // approve a recovery later.
        if (at >= 0 && !list.at(at).toObject().value(s("confirmed")).toBool()) {
            QJsonObject entry = list.at(at).toObject();
            QJsonObject member = entry.value(s("record")).toObject();
            member.insert(s("phoneConfirmed"), true);
            entry.insert(s("record"), member);
            entry.insert(s("confirmed"), true);
            // Reads from an array or object give copies, so the record goes back into the entry
            // and the entry back into the list. Without the replace the phone would stay
            // unconfirmed.
            list.replace(at, entry);
            // The login is added here and not at sign-up, so a member cannot sign in before the
            // phone is confirmed.
            svc->addAccount(phone, entry.value(s("password")).toString());
            return FakeReply::envelope();
        }
        QJsonArray &codes = svc->collection(recoveries);
        const qsizetype sent = findIn(codes, s("phone"), phone);
        // With neither a waiting sign-up nor a recovery there is nothing to approve, and the reply
        // is the same as for a wrong code.
        if (sent < 0)
            return refuse(Refusals::wrongCode);
        QJsonObject recovery = codes.at(sent).toObject();
        recovery.insert(s("approved"), true);
        codes.replace(sent, recovery);
        return FakeReply::envelope();
    });

    service.on("GET", s("member/forgot"), [svc](const RecordedRequest &request) {
        const QString phone = request.queryValue(s("phone"));
        const QJsonArray &list = svc->collection(signUps);
        const qsizetype at = findIn(list, s("phone"), phone);
        if (!isDemoAccount(phone) && (at < 0 || !list.at(at).toObject().value(s("confirmed")).toBool()))
            return refuse(Refusals::unknownPhone);
        QJsonArray &codes = svc->collection(recoveries);
        // Approval starts as false even when an earlier code was approved, so asking again means
        // approving again.
        const QJsonObject recovery{{s("phone"), phone}, {s("code"), s(approveCode)}, {s("approved"), false}};
        const qsizetype sent = findIn(codes, s("phone"), phone);
        if (sent >= 0)
            codes.replace(sent, recovery);
        else
            codes.append(recovery);
        return FakeReply::envelope();
    });

    service.on("POST", s("member/password"), [svc](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QString phone = body.value(s("phone")).toString();
        const QString password = body.value(s("password")).toString();
        QJsonArray &codes = svc->collection(recoveries);
        const qsizetype sent = findIn(codes, s("phone"), phone);
        // All three must hold: a code was asked for, it was approved, and the caller repeats it.
        // The index is tested first because at(sent) needs a valid one.
        if (sent < 0 || !codes.at(sent).toObject().value(s("approved")).toBool()
            || codes.at(sent).toObject().value(s("code")).toString() != body.value(s("approveCode")).toString())
            return refuse(Refusals::notApproved);
        // The recovery is still in the list at this point, so a caller whose two passwords differ
        // can try again with the same code.
        if (password.isEmpty() || password != body.value(s("passwordAgain")).toString())
            return refuse(Refusals::passwordsDiffer);
        // The code is used up here: a second call is refused until forgot and approve have run
        // again.
        codes.removeAt(sent);
        svc->addAccount(phone, password);
        return FakeReply::envelope();
    });
}

// The member record of a user name as first made: a demo account's, or a confirmed sign-up's.
std::optional<QJsonObject> madeRecordOf(FakeMainService &service, const QString &user)
{
    // userOf() gives an empty name when the request has no bearer token; stopping here turns that
    // into "no member".
    if (user.isEmpty())
        return std::nullopt;
    for (const Account &account : all()) {
        if (account.phone == user)
            return record(account);
    }
    const QJsonArray &list = service.collection(signUps);
    const qsizetype at = findIn(list, s("phone"), user);
    if (at >= 0 && list.at(at).toObject().value(s("confirmed")).toBool())
        return list.at(at).toObject().value(s("record")).toObject();
    return std::nullopt;
}

// The member record of a user name with the profile's changes ("name", "mail", "imageUrl").
std::optional<QJsonObject> recordOf(FakeMainService &service, const QString &user)
{
    std::optional<QJsonObject> member = madeRecordOf(service, user);
    if (!member)
        return member;
    const QJsonArray &edits = service.collection(profileEdits);
    const qsizetype at = findIn(edits, s("phone"), user);
    if (at >= 0) {
        const QJsonObject edit = edits.at(at).toObject();
        // Stored keys are written over the record's fields of the same name, so a key passed to
        // edit() must be spelled as in record(). The phone is left out because it is the entry's
        // own key.
        for (auto it = edit.begin(); it != edit.end(); ++it)
            if (it.key() != QLatin1String("phone"))
                member->insert(it.key(), it.value());
    }
    return member;
}

// The account the request's bearer token was granted to; empty without one of this service.
QString userOf(FakeMainService &service, const RecordedRequest &request)
{
    const QByteArray authorization = request.header("authorization");
    // The scheme is matched with its space and in this exact case; what follows these seven bytes
    // is taken as the token.
    const QByteArray bearer("Bearer ");
    return authorization.startsWith(bearer) ? service.accountOfToken(QString::fromUtf8(authorization.mid(bearer.size())))
                                            : QString();
}

// The account's password as it now stands.
QString passwordOf(FakeMainService &service, const QString &user)
{
    const QJsonArray &changed = service.collection(passwordChanges);
    const qsizetype at = findIn(changed, s("phone"), user);
    if (at >= 0)
        return changed.at(at).toObject().value(s("password")).toString();
    for (const Account &account : all()) {
        if (account.phone == user)
            return account.password;
    }
    const QJsonArray &list = service.collection(signUps);
    const qsizetype made = findIn(list, s("phone"), user);
    return made >= 0 ? list.at(made).toObject().value(s("password")).toString() : QString();
}

// Sets one field of the account's profile changes.
void edit(FakeMainService &service, const QString &user, const QString &key, const QJsonValue &value)
{
    QJsonArray &edits = service.collection(profileEdits);
    qsizetype at = findIn(edits, s("phone"), user);
    // The first change of an account makes its entry, with the phone as key. Later changes add to
    // it, so a new name keeps an earlier mail.
    if (at < 0) {
        edits.append(QJsonObject{{s("phone"), user}});
        at = edits.size() - 1;
    }
    QJsonObject entry = edits.at(at).toObject();
    entry.insert(key, value);
    edits.replace(at, entry);
}

FakeReply unauthorised()
{
    FakeReply refused = FakeReply::envelope(QJsonValue::Null, false, s("Нэвтрэх эрхгүй байна."));
    refused.status = 401;
    return refused;
}

// The profile's calls: name, mail, picture and password of the token's account.
void installProfileCalls(FakeMainService &service)
{
    FakeMainService *svc = &service;
    service.on("GET", s("member/name/update"), [svc](const RecordedRequest &request) {
        const QString user = userOf(*svc, request);
        // recordOf() doubles as the sign-in check, here and in the three calls below: without a
        // record the request has no member to change.
        if (!recordOf(*svc, user))
            return unauthorised();
        // Spaces around the name are dropped before the test, so a name of spaces alone counts as
        // empty.
        const QString name = request.queryValue(s("name")).trimmed();
        if (name.isEmpty())
            return refuse(Refusals::emptyName);
        edit(*svc, user, s("name"), name);
        return FakeReply::envelope();
    });
    service.on("GET", s("member/mail/update"), [svc](const RecordedRequest &request) {
        const QString user = userOf(*svc, request);
        if (!recordOf(*svc, user))
            return unauthorised();
        const QString mail = request.queryValue(s("mail")).trimmed();
        if (!mail.contains(QLatin1Char('@')))
            return refuse(Refusals::badMail);
        edit(*svc, user, s("mail"), mail);
        return FakeReply::envelope();
    });
    service.on("POST", s("member/image"), [svc](const RecordedRequest &request) {
        const QString user = userOf(*svc, request);
        if (!recordOf(*svc, user))
            return unauthorised();
        // fromBase64() skips characters it does not know instead of failing, so the check of the
        // leading bytes below is what refuses an upload that is no picture, a missing field
        // included.
        const QByteArray bytes = QByteArray::fromBase64(request.json().toObject().value(s("imageBase64")).toString().toLatin1());
        const bool png = bytes.startsWith("\x89PNG");
        const bool jpeg = bytes.startsWith("\xFF\xD8");
        if (!png && !jpeg)
            return refuse(Refusals::notAPicture);
        // Sixteen hex digits of a fresh UUID give an upload its own path, so a new picture does
        // not share its url with the old one. The ending follows the bytes found, not anything the
        // caller said.
        const QString name = QUuid::createUuid().toString(QUuid::Id128).left(16) + (png ? s(".png") : s(".jpg"));
        const QByteArray type = png ? "image/png" : "image/jpeg";
        // The handler keeps its own copy of the bytes and so is the picture's storage. It is
        // registered before the url goes out in the reply.
        svc->on("GET", s("demo/members/") + name, [bytes, type](const RecordedRequest &) {
            return FakeReply::raw(200, bytes, type);
        });
        const QString url = svc->baseUrl() + s("demo/members/") + name;
        edit(*svc, user, s("imageUrl"), url);
        return FakeReply::envelope(QJsonObject{{s("name"), name}, {s("url"), url}});
    });
    service.on("POST", s("member/password/update"), [svc](const RecordedRequest &request) {
        const QString user = userOf(*svc, request);
        if (!recordOf(*svc, user))
            return unauthorised();
        const QJsonObject body = request.json().toObject();
        if (body.value(s("oldPassword")).toString() != passwordOf(*svc, user))
            return refuse(Refusals::wrongPassword);
        const QString password = body.value(s("password")).toString();
        // Seven characters are refused and eight pass.
        if (password.size() < 8)
            return refuse(Refusals::weakPassword);
        QJsonArray &changed = svc->collection(passwordChanges);
        const qsizetype at = findIn(changed, s("phone"), user);
        const QJsonObject entry{{s("phone"), user}, {s("password"), password}};
        if (at >= 0)
            changed.replace(at, entry);
        else
            changed.append(entry);
        // The change is kept twice: in the list for the next check of the old password, and in the
        // service's logins for the next sign-in.
        svc->addAccount(user, password);
        return FakeReply::envelope();
    });
}
} // namespace

void install(FakeMainService &service)
{
    for (const Account &account : all())
        service.addAccount(account.phone, account.password);
    service.setTokenPrefix(s("demo-") + QUuid::createUuid().toString(QUuid::Id128).left(12) + s("-"));
    FakeMainService *svc = &service;
    service.on("GET", s("member"), [svc](const RecordedRequest &request) {
        const QString user = userOf(*svc, request);
        // The record is built anew for each request, so a profile change shows in the next answer.
        if (const std::optional<QJsonObject> member = recordOf(*svc, user))
            return FakeReply::envelope(*member);
        return unauthorised();
    });
    installAccountCalls(service);
    installProfileCalls(service);
}

} // namespace DemoMembers
