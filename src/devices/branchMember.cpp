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
QString reversed(const QString &text)
{
    QList<uint> points = text.toUcs4();
    std::reverse(points.begin(), points.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}
} // namespace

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
    const auto decoded = QByteArray::fromBase64Encoding(key.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const bool ascii = std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.unicode() < 128; });
    if (!ascii || !decoded)
        return unreadable();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*decoded);
    if (utf8.hasError())
        return unreadable();
    const QStringList parts = text.split(keySeparator);
    // Without its PIN part the role would fall back to the well-known default PIN.
    if (parts.size() < 3)
        return unreadable();
    username = reversed(parts.at(0));
    password = reversed(parts.at(1));
    pin = parts.at(2);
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
    if (const auto key = r.maybeText(QStringLiteral("key"))) {
        if (!out.readKey(*key))
            qCWarning(lcDevices).noquote() << QStringLiteral("the login of role \"%1\" could not be read; the role cannot sign in").arg(out.id);
    } else {
        out.pin = r.text(QStringLiteral("pin"));
        out.hasPin = r.optBool(QStringLiteral("hasPin"));
    }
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
    out.isSaved = !out.id.isEmpty();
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

QCoro::Task<> signIn(BranchMember role)
{
    // 1. A held token that already belongs to this role's member is kept.
    if (!Utils::state().userToken().isEmpty()) {
        const MyResult current = co_await Member::request(true);
        const std::optional<Member> member = memberOf(current);
        if (member && member->id == role.memberId) {
            Member::set(*member);
            co_return;
        }
    }
    // 2. Otherwise the role's login signs in.
    bool signedIn = false;
    if (role.canSignIn()) {
        const MyResult grant = co_await Member::requestToken(role.username, role.password);
        if (grant.status) {
            const MyResult reply = co_await Member::request(true);
            if (std::optional<Member> member = memberOf(reply)) {
                // Member::set keeps the password enciphered under "password".
                member->password = role.password;
                Member::set(*member);
                signedIn = true;
            }
        }
    } else {
        qCWarning(lcDevices).noquote() << QStringLiteral("role \"%1\" has no usable login").arg(role.id);
    }
    // 3. A role that cannot sign in is given up.
    if (!signedIn) {
        qCInfo(lcDevices).noquote() << QStringLiteral("the sign-in of role \"%1\" failed; the role is given up").arg(role.id);
        co_await DeviceHub::instance()->removeDeviceMember(role);
    }
}
} // namespace

QCoro::Task<> BranchMember::setMember() const
{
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
    return appMode() == Utils::state().appMode();
}

std::optional<QList<BranchMember>> dataToBranchMembers(const MyResult &result, QString *error)
{
    return ResultData::list<BranchMember>(result, &BranchMember::fromJson, error);
}
