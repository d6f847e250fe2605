#include "demoDevices.h"

#include "fakeMainService.h"
#include "paymentCodes.h"

#include <QJsonArray>
#include <QJsonValue>
#include <algorithm>

namespace DemoDevices {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QString reversed(const QString &text)
{
    QList<uint> points = text.toUcs4();
    std::reverse(points.begin(), points.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

// The login of a role as the service hands it to a device: Base64 of
// "<user reversed>|1|<password reversed>|1|<PIN>|1|<1 when the PIN is asked>".
QString roleKey(const QString &user, const QString &password, const QString &pin, bool askPin)
{
    const QString text = reversed(user) + s("|1|") + reversed(password) + s("|1|") + pin + s("|1|")
        + (askPin ? s("1") : s("0"));
    return QString::fromLatin1(text.toUtf8().toBase64());
}

qsizetype indexWhere(const QJsonArray &list, const QString &key, const QString &value)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(key).toString() == value)
            return i;
    }
    return -1;
}

QJsonObject newDevice(FakeMainService &service, const QString &code)
{
    const qsizetype n = service.collection(s("devices")).size() + 1;
    return QJsonObject{
        {s("id"), QStringLiteral("D%1").arg(n)},
        {s("name"), QString()},
        {s("userName"), QString()},
        {s("branchName"), QString()},
        {s("auth"), QStringLiteral("%1").arg((n * 7919 + 104729) % 1000000, 6, 10, QLatin1Char('0'))},
        {s("code"), code},
        {s("version"), QString()},
        {s("platform"), 5}, // other
        {s("hasSpeaker"), false},
        {s("useSearch"), false},
        {s("newOrderSpeaker"), false},
    };
}

QJsonArray rolesOf(FakeMainService &service, const QString &deviceId)
{
    QJsonArray out;
    for (const QJsonValue &role : service.collection(s("branchMembers"))) {
        if (role.toObject().value(s("deviceId")).toString() == deviceId)
            out.append(role);
    }
    return out;
}

// The device as the service sends it: the stored record with its roles and its branch's name.
QJsonObject withRoles(FakeMainService &service, QJsonObject device)
{
    const QJsonArray roles = rolesOf(service, device.value(s("id")).toString());
    device.insert(s("branchMembers"), roles);
    if (!roles.isEmpty()) {
        const QString branchId = roles.first().toObject().value(s("branchId")).toString();
        const QJsonArray &branches = service.collection(s("branches"));
        const qsizetype branch = indexWhere(branches, s("id"), branchId);
        device.insert(s("branchName"), branch >= 0 ? branches.at(branch).toObject().value(s("name")).toString() : branchId);
    }
    return device;
}

QJsonObject kioskSettings(const QString &roleId, const QString &kioskId)
{
    const auto method = [&](const char *id, const char *name, int paymentType, int order) {
        return QJsonObject{{s("id"), s(id)},          {s("kioskId"), kioskId},   {s("name"), s(name)},
                           {s("isMatched"), true},    {s("paymentType"), paymentType}, {s("order"), order},
                           {s("imgUrl"), QJsonValue::Null}, {s("note"), QJsonValue::Null}};
    };
    return QJsonObject{
        {s("id"), kioskId},
        {s("branchId"), demoBranchId},
        {s("branchMemberId"), roleId},
        {s("floorNo"), 1},
        {s("terminalId"), QString()},
        {s("devport"), QJsonValue::Null},
        {s("host"), QJsonValue::Null},
        {s("port"), QJsonValue::Null},
        {s("isPrint"), false},
        {s("printerName"), QString()},
        {s("isNoVat"), false},
        {s("isKass"), false},
        {s("isAds"), false},
        {s("paymentMethods"), QJsonArray{method("PM-cash", "Бэлэн", PaymentType::cash, 1),
                                          method("PM-qpay", "QPay", PaymentType::qpay, 2)}},
    };
}

QJsonObject sectionSettings(const QString &roleId, const QString &sectionId)
{
    return QJsonObject{
        {s("id"), sectionId},
        {s("branchId"), demoBranchId},
        {s("branchMemberId"), roleId},
        {s("floorNo"), 1},
        {s("name"), s("Гал тогоо")},
        {s("hint"), QString()},
        {s("isPrint"), false},
        {s("printerName"), QString()},
        {s("products"), QJsonArray{QJsonObject{{s("sectionId"), sectionId},
                                               {s("productId"), s("P1")},
                                               {s("name"), s("Бууз")},
                                               {s("imageUrl"), QJsonValue::Null},
                                               {s("categoryName"), s("Хоол")},
                                               {s("groupName"), s("Үндсэн хоол")},
                                               {s("price"), 4500.0},
                                               {s("isMatched"), true}}}},
    };
}

QJsonObject newRole(FakeMainService &service, const QString &deviceId, RoleType type)
{
    const qsizetype n = service.collection(s("branchMembers")).size() + 1;
    const QString id = QStringLiteral("R%1").arg(n);
    QJsonObject role{
        {s("id"), id},
        {s("branchId"), demoBranchId},
        {s("memberId"), s("demo-member")},
        {s("deviceId"), deviceId},
        {s("name"), QJsonValue::Null},
        {s("memberType"), int(type)},
        {s("lang"), s("mn")},
        // The demo owner's account (see the demo data's password grant), PIN 1234, not asked.
        {s("key"), roleKey(s("99119911"), s("Demo1234"), s("1234"), false)},
        {s("isNotified"), false},
        {s("kiosk"), type == kiosk ? QJsonValue(kioskSettings(id, QStringLiteral("K%1").arg(n))) : QJsonValue(QJsonValue::Null)},
        {s("section"), type == chef ? QJsonValue(sectionSettings(id, QStringLiteral("S%1").arg(n))) : QJsonValue(QJsonValue::Null)},
    };
    return role;
}

// The stored device with this code, created when it is new; its index in "devices".
qsizetype deviceIndex(FakeMainService &service, const QString &code, bool *created = nullptr)
{
    QJsonArray &devices = service.collection(s("devices"));
    qsizetype at = indexWhere(devices, s("code"), code);
    if (created)
        *created = at < 0;
    if (at < 0) {
        devices.append(newDevice(service, code));
        at = devices.size() - 1;
    }
    return at;
}

FakeReply notFound()
{
    return FakeReply::envelope(QJsonValue::Null, false, s("Төхөөрөмж олдсонгүй"));
}

} // namespace

QJsonObject addRole(FakeMainService &service, const QString &code, RoleType type)
{
    const qsizetype at = deviceIndex(service, code);
    const QString deviceId = service.collection(s("devices")).at(at).toObject().value(s("id")).toString();
    const QJsonObject role = newRole(service, deviceId, type);
    service.collection(s("branchMembers")).append(role);
    return role;
}

namespace {
const QList<QPair<QString, RoleType>> &namedRoles()
{
    static const QList<QPair<QString, RoleType>> names = {
        {s("chef"), chef}, {s("manager"), manager}, {s("kiosk"), kiosk}, {s("waiter"), waiter}, {s("none"), none}};
    return names;
}
} // namespace

QStringList roleNames()
{
    QStringList out;
    for (const auto &[name, type] : namedRoles())
        out.append(name);
    return out;
}

QList<RoleType> roleTypesFromText(const QString &text, QStringList *unknown)
{
    QList<RoleType> out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().toLower();
        if (name.isEmpty())
            continue;
        bool known = false;
        for (const auto &[roleName, type] : namedRoles()) {
            if (roleName == name) {
                out.append(type);
                known = true;
            }
        }
        if (!known && unknown)
            unknown->append(part.trimmed());
    }
    return out;
}

void install(FakeMainService &service, const QList<RoleType> &rolesForNewDevices)
{
    FakeMainService *svc = &service;

    service.on("POST", s("device"), [svc, rolesForNewDevices](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QString code = body.value(s("code")).toString();
        if (code.isEmpty())
            return FakeReply::envelope(QJsonValue::Null, false, s("code хоосон байна"));
        bool created = false;
        const qsizetype at = deviceIndex(*svc, code, &created);
        QJsonArray &devices = svc->collection(s("devices"));
        QJsonObject device = devices.at(at).toObject();
        device.insert(s("name"), body.value(s("name")).toString());
        if (device.value(s("userName")).toString().isEmpty())
            device.insert(s("userName"), body.value(s("name")).toString());
        device.insert(s("version"), body.value(s("version")).toString());
        if (body.value(s("platform")).isDouble())
            device.insert(s("platform"), body.value(s("platform")).toInt());
        for (const char *flag : {"hasSpeaker", "useSearch", "newOrderSpeaker"})
            device.insert(s(flag), body.value(s(flag)).toBool());
        devices.replace(at, device);
        if (created) {
            for (RoleType type : rolesForNewDevices)
                addRole(*svc, code, type);
        }
        return FakeReply::envelope(withRoles(*svc, device));
    });

    service.on("GET", s("device"), [svc](const RecordedRequest &request) {
        const QJsonArray &devices = svc->collection(s("devices"));
        qsizetype at = -1;
        if (const QString id = request.queryValue(s("id")); !id.isEmpty()) {
            at = indexWhere(devices, s("id"), id);
        } else if (const QString code = request.queryValue(s("code")); !code.isEmpty()) {
            at = indexWhere(devices, s("code"), code);
        } else if (const QString qr = request.queryValue(s("qr")); !qr.isEmpty()) {
            const auto decoded = QByteArray::fromBase64Encoding(qr.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                at = indexWhere(devices, s("code"), QString::fromUtf8(*decoded));
        }
        if (at < 0)
            return notFound();
        return FakeReply::envelope(withRoles(*svc, devices.at(at).toObject()));
    });

    service.on("POST", s("device/members"), [svc, rolesForNewDevices](const RecordedRequest &request) {
        const QJsonValue code = request.json().toObject().value(s("code"));
        if (!code.isString() || code.toString().isEmpty())
            return FakeReply::envelope(QJsonValue::Null, false, s("code хоосон байна"));
        qsizetype at = indexWhere(svc->collection(s("devices")), s("code"), code.toString());
        if (at < 0 && !rolesForNewDevices.isEmpty()) {
            // A device that asks before it registered is new all the same.
            for (RoleType type : rolesForNewDevices)
                addRole(*svc, code.toString(), type);
            at = indexWhere(svc->collection(s("devices")), s("code"), code.toString());
        }
        if (at < 0)
            return FakeReply::envelope(QJsonArray());
        const QString deviceId = svc->collection(s("devices")).at(at).toObject().value(s("id")).toString();
        return FakeReply::envelope(rolesOf(*svc, deviceId));
    });
}

} // namespace DemoDevices
