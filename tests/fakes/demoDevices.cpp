/*
 * Answers the device calls on the fake main service (registering a device, finding it, giving it
 * roles and editing them) and pushes changed roles to connected devices through the fake hub.
 * Devices and roles are kept in two collections, "devices" and "branchMembers", linked by
 * "deviceId"; kiosk and section settings sit inside their role. A device is joined with its roles
 * only while a reply is built, so the stored record does not carry them. install registers the
 * request handlers, while pushRoleChanges watches the service's signals and reads the same
 * collections, so a change has to reach the store before it can be pushed.
 */
#include "demoDevices.h"

#include "demoCardReader.h"
#include "demoMembers.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace DemoDevices {

namespace {

// Reads the literal as UTF-8, which the Cyrillic messages and names below depend on.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Reverses by code point rather than by QChar: a character outside the basic plane takes two
// QChars, and swapping those would break it.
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
    // For the user "9911", the password "ab", the PIN "1234" and askPin false the text is
    // "1199|1|ba|1|1234|1|0". The "|1|" between the parts is a fixed separator, not a value.
    const QString text = reversed(user) + s("|1|") + reversed(password) + s("|1|") + pin + s("|1|")
        + (askPin ? s("1") : s("0"));
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// Index of the first record whose field equals the value, or -1. A missing or non-string field
// reads as an empty string, so an empty value finds the first record without that field.
qsizetype indexWhere(const QJsonArray &list, const QString &key, const QString &value)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(key).toString() == value)
            return i;
    }
    return -1;
}

// Builds the record without storing it; deviceIndex appends it. The number comes from the current
// size of the collection, so the first device is "D1".
QJsonObject newDevice(FakeMainService &service, const QString &code)
{
    // The "auth" code is worked out from n, so it is the same on each run: n = 1 gives 7919 +
    // 104729 = "112648". At n = 114 the sum is 1007495, the remainder 7495, and the padding keeps
    // six digits: "007495".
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

// Copies of the device's roles in the order they were stored. Changing the result does not change
// the store.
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
    // The device came by value, so the roles and the branch name added here go into the reply
    // only. The branch is that of the first role; if no such branch is stored, its id stands in
    // for the name. Without roles "branchName" stays as it was.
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

// The kiosk's payment methods are the ones the service offers on its orders (the payment
// screen's), all matched, in the same order.
QJsonArray kioskPaymentMethods(const QString &kioskId)
{
    // The list is built when the role is created and then lives in the role's settings, where
    // matchItems switches "isMatched" for each kiosk on its own. "order" counts from 1.
    QJsonArray out;
    int order = 0;
    for (const QJsonValue &value : DemoOrders::paymentMethods()) {
        const QJsonObject offered = value.toObject();
        out.append(QJsonObject{{s("id"), offered.value(s("id"))},
                               {s("kioskId"), kioskId},
                               {s("name"), offered.value(s("name"))},
                               {s("isMatched"), true},
                               {s("paymentType"), offered.value(s("paymentType"))},
                               {s("order"), ++order},
                               {s("imgUrl"), offered.value(s("imgUrl"))},
                               {s("note"), offered.value(s("note"))}});
    }
    return out;
}

// The "kiosk" part of a role. "id" is what PUT "kiosk" and the payment method calls look it up by,
// and "branchMemberId" points back to the role that holds it.
QJsonObject kioskSettings(const QString &roleId, const QString &kioskId)
{
    return QJsonObject{
        {s("id"), kioskId},
        {s("branchId"), demoBranchId},
        {s("branchMemberId"), roleId},
        {s("floorNo"), 1},
        // The demo card terminal's id and port (the card reader road needs both).
        {s("terminalId"), s(DemoCardReader::terminalId)},
        {s("devport"), s(DemoCardReader::trcPort)},
        {s("host"), QJsonValue::Null},
        {s("port"), QJsonValue::Null},
        {s("isPrint"), false},
        {s("printerName"), QString()},
        {s("isNoVat"), false},
        {s("isKass"), false},
        {s("isAds"), false},
        {s("paymentMethods"), kioskPaymentMethods(kioskId)},
    };
}

// The kitchen section's products are the products of the demo menu, with their menu prices.
QJsonArray sectionProducts(FakeMainService &service, const QString &sectionId)
{
    // A copy of the menu taken when the role is created: a product renamed or repriced later keeps
    // its old values in sections that already exist.
    QJsonArray out;
    for (const QJsonValue &value : DemoMenu::products(service)) {
        const QJsonObject product = value.toObject();
        out.append(QJsonObject{{s("sectionId"), sectionId},
                               {s("productId"), product.value(s("id"))},
                               {s("name"), product.value(s("name"))},
                               {s("imageUrl"), product.value(s("imageUrl"))},
                               {s("categoryName"), product.value(s("categoryName"))},
                               {s("groupName"), product.value(s("groupName"))},
                               {s("price"), product.value(s("price"))},
                               {s("isMatched"), true}});
    }
    return out;
}

// The "section" part of a chef role, found later by its own id and not by the role's.
QJsonObject sectionSettings(FakeMainService &service, const QString &roleId, const QString &sectionId)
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
        {s("products"), sectionProducts(service, sectionId)},
    };
}

// Builds a role of the demo branch for the device but does not store it, so that a caller can
// still adjust it before appending.
QJsonObject newRole(FakeMainService &service, const QString &deviceId, RoleType type)
{
    // One number serves the role and its settings: with two roles stored, a new kiosk role is "R3"
    // and its settings "K3", a new chef role "R3" with "S3". Roles of the other types have null
    // for both settings, which changeSettings passes over.
    const qsizetype n = service.collection(s("branchMembers")).size() + 1;
    const QString id = QStringLiteral("R%1").arg(n);
    // Each kind of role runs as its own staff member, PIN 1234, not asked.
    const DemoMembers::Account account = DemoMembers::staff(int(type));
    QJsonObject role{
        {s("id"), id},
        {s("branchId"), demoBranchId},
        {s("memberId"), account.memberId},
        {s("deviceId"), deviceId},
        {s("name"), account.name},
        {s("memberType"), int(type)},
        {s("lang"), s("mn")},
        {s("key"), roleKey(account.phone, account.password, s("1234"), false)},
        {s("isNotified"), false},
        {s("kiosk"), type == kiosk ? QJsonValue(kioskSettings(id, QStringLiteral("K%1").arg(n))) : QJsonValue(QJsonValue::Null)},
        {s("section"), type == chef ? QJsonValue(sectionSettings(service, id, QStringLiteral("S%1").arg(n))) : QJsonValue(QJsonValue::Null)},
    };
    return role;
}

// The stored device with this code, created when it is new; its index in "devices".
qsizetype deviceIndex(FakeMainService &service, const QString &code, bool *created = nullptr)
{
    // The reference is to the stored array itself, so the append below registers the device at
    // once. Callers may count on a valid index, since an unknown code gets a record here.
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

// A failed envelope with null data. The kiosk and section calls answer with it too when no
// settings have the given id.
FakeReply notFound()
{
    return FakeReply::envelope(QJsonValue::Null, false, s("Төхөөрөмж олдсонгүй"));
}

} // namespace

// Stores a new role for the device with this code, first creating the device if the code is
// unknown. It works on the store directly and not through a request, so the watcher in
// pushRoleChanges does not notice it; whoever wants connected devices to hear of the role has to
// push it.
QJsonObject addRole(FakeMainService &service, const QString &code, RoleType type)
{
    const qsizetype at = deviceIndex(service, code);
    const QString deviceId = service.collection(s("devices")).at(at).toObject().value(s("id")).toString();
    const QJsonObject role = newRole(service, deviceId, type);
    service.collection(s("branchMembers")).append(role);
    return role;
}

namespace {
// The names accepted in the role list. They must be lower case, because roleTypesFromText lowers
// its input before comparing.
const QList<QPair<QString, RoleType>> &namedRoles()
{
    static const QList<QPair<QString, RoleType>> names = {
        {s("chef"), chef}, {s("manager"), manager}, {s("kiosk"), kiosk}, {s("waiter"), waiter}, {s("none"), none}};
    return names;
}
} // namespace

// The accepted names in table order, for the message that refuses an unknown one.
QStringList roleNames()
{
    QStringList out;
    for (const auto &[name, type] : namedRoles())
        out.append(name);
    return out;
}

// Reads a comma-separated list without regard to case or surrounding spaces: " Kiosk,,chef" gives
// kiosk and chef. A repeated name gives a repeated role. Unknown names are left out of the result
// and, if `unknown` is given, added to it in their own spelling. "none" is a role like the others;
// only a text without names gives an empty list.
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

namespace {
// Declared ahead because install calls it, while its body stands further down with the helpers it
// uses.
void installAdministration(FakeMainService &service);
} // namespace

// Registers the calls a device makes for itself, after those that manage devices. The handlers run
// long after this function has returned, so they hold a pointer to the service and their own copy
// of the role list.
void install(FakeMainService &service, const QList<RoleType> &rolesForNewDevices)
{
    FakeMainService *svc = &service;
    installAdministration(service);

    service.on("POST", s("device"), [svc, rolesForNewDevices](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QString code = body.value(s("code")).toString();
        // The code is what identifies a device between calls, so a registration without one is
        // refused before anything is stored.
        if (code.isEmpty())
            return FakeReply::envelope(QJsonValue::Null, false, s("code хоосон байна"));
        bool created = false;
        const qsizetype at = deviceIndex(*svc, code, &created);
        QJsonArray &devices = svc->collection(s("devices"));
        QJsonObject device = devices.at(at).toObject();
        device.insert(s("name"), body.value(s("name")).toString());
        // "name" follows each registration, but "userName" is filled only while it is empty. A
        // name given through PUT "device" therefore survives the device registering again.
        if (device.value(s("userName")).toString().isEmpty())
            device.insert(s("userName"), body.value(s("name")).toString());
        device.insert(s("version"), body.value(s("version")).toString());
        // Without a number in the body the stored platform stays, which for a new device is 5.
        if (body.value(s("platform")).isDouble())
            device.insert(s("platform"), body.value(s("platform")).toInt());
        // A flag missing from the body reads as false and is stored as such.
        for (const char *flag : {"hasSpeaker", "useSearch", "newOrderSpeaker"})
            device.insert(s(flag), body.value(s(flag)).toBool());
        devices.replace(at, device);
        // Only a device created by this very call gets the starting roles. One that is already
        // known keeps what it has, even if its roles have since been deleted. The roles are added
        // before the reply is built, so the first answer already contains them.
        if (created) {
            for (RoleType type : rolesForNewDevices)
                addRole(*svc, code, type);
        }
        return FakeReply::envelope(withRoles(*svc, device));
    });

    service.on("GET", s("device"), [svc](const RecordedRequest &request) {
        const QJsonArray &devices = svc->collection(s("devices"));
        qsizetype at = -1;
        // The first non-empty parameter decides, in the order id, code, qr. If its search fails
        // the next one is not tried, and the answer is "not found".
        if (const QString id = request.queryValue(s("id")); !id.isEmpty()) {
            at = indexWhere(devices, s("id"), id);
        } else if (const QString code = request.queryValue(s("code")); !code.isEmpty()) {
            at = indexWhere(devices, s("code"), code);
        } else if (const QString qr = request.queryValue(s("qr")); !qr.isEmpty()) {
            // The QR text is the device code in Base64. Decoding stops at an invalid character
            // instead of skipping it, so a damaged text finds no device rather than perhaps a
            // wrong one.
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
        // addRole creates the device along with its first role. A later POST "device" then finds
        // the code known and does not add the roles a second time. With no starting roles nothing
        // is created, and the answer is a successful empty list, not an error.
        if (at < 0 && !rolesForNewDevices.isEmpty()) {
            // A device that asks before it registered is new all the same.
            for (RoleType type : rolesForNewDevices)
                addRole(*svc, code.toString(), type);
            // Looked up again because the device was appended after the first search.
            at = indexWhere(svc->collection(s("devices")), s("code"), code.toString());
        }
        if (at < 0)
            return FakeReply::envelope(QJsonArray());
        const QString deviceId = svc->collection(s("devices")).at(at).toObject().value(s("id")).toString();
        return FakeReply::envelope(rolesOf(*svc, deviceId));
    });
}

namespace {

// A successful envelope, with null data unless something is given.
FakeReply ok(const QJsonValue &data = QJsonValue(QJsonValue::Null))
{
    return FakeReply::envelope(data);
}

// A failed envelope with null data and the message, which is read as UTF-8.
FakeReply refused(const char *message)
{
    return FakeReply::envelope(QJsonValue::Null, false, s(message));
}

// Applies the named field of the body to the stored record; false when the field is not one
// of the allowed ones or the body lacks it.
bool applyField(QJsonObject &record, const QJsonObject &body, const QString &field, const QStringList &allowed)
{
    // Both checks come before the write, so a refused call leaves the record as it was. A field
    // present with the value null counts as given and is stored.
    if (!allowed.contains(field) || !body.contains(field))
        return false;
    record.insert(field, body.value(field));
    return true;
}

// Changes the role settings (kiosk or section) whose id is given, in place; false when none.
bool changeSettings(FakeMainService &service, const QString &key, const QString &id,
                    const std::function<void(QJsonObject &)> &change)
{
    // JSON objects are values: `settings` is a copy of a copy. After the change it has to go back
    // into the role and the role back into the array, or the change would be lost.
    QJsonArray &roles = service.collection(s("branchMembers"));
    for (qsizetype i = 0; i < roles.size(); ++i) {
        QJsonObject role = roles.at(i).toObject();
        QJsonObject settings = role.value(key).toObject();
        // Roles of another kind hold null under this key, which reads as an empty object and is
        // skipped. True means that the settings were found, not that `change` altered them.
        if (settings.isEmpty() || settings.value(s("id")).toString() != id)
            continue;
        change(settings);
        role.insert(key, settings);
        roles.replace(i, role);
        return true;
    }
    return false;
}

// Sets "isMatched" of the items of a list inside role settings.
void matchItems(QJsonObject &settings, const QString &list, const QString &idKey, const QString &id, bool matched)
{
    // An empty id marks each item of the list, which GET "section/product" uses to switch a whole
    // section. Items are never removed, only flagged, so one that was switched off can be switched
    // on again.
    QJsonArray items = settings.value(list).toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        if (id.isEmpty() || item.value(idKey).toString() == id) {
            item.insert(s("isMatched"), matched);
            items.replace(i, item);
        }
    }
    settings.insert(list, items);
}

// Registers the calls that manage devices, their roles and the settings inside the roles. Those
// that edit a record take a copy from the store, change it and put it back only when the request
// was accepted.
void installAdministration(FakeMainService &service)
{
    FakeMainService *svc = &service;

    service.on("GET", s("device/detail"), [svc](const RecordedRequest &request) {
        const QJsonArray &devices = svc->collection(s("devices"));
        const qsizetype at = indexWhere(devices, s("id"), request.queryValue(s("id")));
        return at < 0 ? notFound() : ok(withRoles(*svc, devices.at(at).toObject()));
    });

    service.on("PUT", s("device"), [svc](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        QJsonArray &devices = svc->collection(s("devices"));
        const qsizetype at = indexWhere(devices, s("id"), body.value(s("id")).toString());
        if (at < 0)
            return notFound();
        QJsonObject device = devices.at(at).toObject();
        // The query names the one field to take from the body; other fields sent along are
        // ignored, and a name outside this list is refused.
        if (!applyField(device, body, request.queryValue(s("field")), {s("userName"), s("hasSpeaker"), s("newOrderSpeaker"), s("useSearch")}))
            return refused("field буруу байна");
        devices.replace(at, device);
        return ok(withRoles(*svc, device));
    });

    service.on("GET", s("devices"), [svc](const RecordedRequest &request) {
        const QString branchId = request.queryValue(s("branchId"));
        QJsonArray out;
        for (const QJsonValue &stored : svc->collection(s("devices"))) {
            const QJsonObject device = withRoles(*svc, stored.toObject());
            const QJsonArray roles = device.value(s("branchMembers")).toArray();
            // The text "null" as branch id stands for any branch. Otherwise one role in the branch
            // is enough for the device to be listed, with its roles in other branches included.
            const bool inBranch = std::any_of(roles.begin(), roles.end(), [&](const QJsonValue &role) {
                return branchId == QLatin1String("null") || role.toObject().value(s("branchId")).toString() == branchId;
            });
            // Devices without roles are left out whichever branch is asked for.
            if (!roles.isEmpty() && inBranch)
                out.append(device);
        }
        return ok(out);
    });

    // Moves the roles of a device to another branch together. A device without roles gets a
    // successful answer too, with nothing changed.
    service.on("PUT", s("device/members/branch"), [svc](const RecordedRequest &request) {
        const QString deviceId = request.queryValue(s("deviceId"));
        QJsonArray &roles = svc->collection(s("branchMembers"));
        for (qsizetype i = 0; i < roles.size(); ++i) {
            QJsonObject role = roles.at(i).toObject();
            if (role.value(s("deviceId")).toString() == deviceId) {
                role.insert(s("branchId"), request.queryValue(s("branchId")));
                roles.replace(i, role);
            }
        }
        return ok();
    });

    // Repeats the terminal id it was asked about, with a count and an amount of zero.
    service.on("GET", s("pos/raises"), [](const RecordedRequest &request) {
        return ok(QJsonObject{{s("terminalId"), request.queryValue(s("terminalId"))}, {s("count"), 0}, {s("amount"), 0}});
    });

    service.on("POST", s("branch/member"), [svc](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        const QJsonArray &devices = svc->collection(s("devices"));
        const qsizetype at = indexWhere(devices, s("id"), body.value(s("deviceId")).toString());
        if (at < 0)
            return notFound();
        // A missing or non-numeric type reads as -1. The cast to RoleType below relies on the
        // range check, which lets through the values from chef to none.
        const int type = body.value(s("memberType")).toInt(-1);
        if (type < chef || type > none)
            return refused("memberType буруу байна");
        QJsonObject role = newRole(*svc, devices.at(at).toObject().value(s("id")).toString(), RoleType(type));
        // newRole puts the role in the demo branch; a non-empty branch id in the body replaces
        // that.
        if (body.value(s("branchId")).isString() && !body.value(s("branchId")).toString().isEmpty())
            role.insert(s("branchId"), body.value(s("branchId")));
        svc->collection(s("branchMembers")).append(role);
        return ok(role);
    });

    service.on("PUT", s("branch/member"), [svc](const RecordedRequest &request) {
        const QJsonObject body = request.json().toObject();
        QJsonArray &roles = svc->collection(s("branchMembers"));
        const qsizetype at = indexWhere(roles, s("id"), body.value(s("id")).toString());
        if (at < 0)
            return refused("Эрх олдсонгүй");
        QJsonObject role = roles.at(at).toObject();
        const QString field = request.queryValue(s("field"));
        if (!applyField(role, body, field, {s("hasPin"), s("pin"), s("isNotified"), s("deviceId")}))
            return refused("field буруу байна");
        // Both the PIN and the flag are taken from the body, not from the stored role. A call that
        // changes one of them has to send the other as well: without "pin" the key carries an
        // empty PIN, without "hasPin" it ends in 0.
        if (field == QLatin1String("pin") || field == QLatin1String("hasPin")) {
            // The PIN travels in the key, with the login of the role's staff member.
            const DemoMembers::Account account = DemoMembers::staff(role.value(s("memberType")).toInt());
            role.insert(s("key"), roleKey(account.phone, account.password, body.value(s("pin")).toString(),
                                          body.value(s("hasPin")).toBool()));
        }
        roles.replace(at, role);
        return ok(role);
    });

    // Removes the role together with the settings inside it. The device stays registered, without
    // roles if this was its last.
    service.on("DELETE", s("branch/member"), [svc](const RecordedRequest &request) {
        QJsonArray &roles = svc->collection(s("branchMembers"));
        const qsizetype at = indexWhere(roles, s("id"), request.queryValue(s("id")));
        if (at < 0)
            return refused("Эрх олдсонгүй");
        roles.removeAt(at);
        return ok();
    });

    // Makes a handler that edits one field of the role settings stored under `key`. It tells two
    // failures apart: no settings with that id, and a field that is not allowed or not in the
    // body. `applied` can be captured by reference because changeSettings runs the change before
    // it returns.
    const auto settingsField = [svc](const QString &key, const QStringList &allowed) {
        return [svc, key, allowed](const RecordedRequest &request) {
            const QJsonObject body = request.json().toObject();
            bool applied = false;
            const bool found = changeSettings(*svc, key, body.value(s("id")).toString(), [&](QJsonObject &settings) {
                applied = applyField(settings, body, request.queryValue(s("field")), allowed);
            });
            if (!found)
                return notFound();
            return applied ? ok() : refused("field буруу байна");
        };
    };
    service.on("PUT", s("kiosk"), settingsField(s("kiosk"), {s("isPrint"), s("isNoVat"), s("isKass"), s("printerName")}));
    service.on("PUT", s("section"), settingsField(s("section"), {s("name"), s("isPrint"), s("printerName"), s("hint")}));

    // POST and DELETE share this handler and differ only in the flag they set. DELETE reads its
    // ids from the JSON body too, not from the query.
    const auto paymentMethod = [svc](bool matched) {
        return [svc, matched](const RecordedRequest &request) {
            const QJsonObject body = request.json().toObject();
            const bool found = changeSettings(*svc, s("kiosk"), body.value(s("kioskId")).toString(), [&](QJsonObject &kiosk) {
                matchItems(kiosk, s("paymentMethods"), s("id"), body.value(s("id")).toString(), matched);
            });
            return found ? ok() : notFound();
        };
    };
    service.on("POST", s("kiosk/paymentMethod"), paymentMethod(true));
    service.on("DELETE", s("kiosk/paymentMethod"), paymentMethod(false));

    // The same pattern for the products of a kitchen section, found by "sectionId" and
    // "productId".
    const auto sectionProduct = [svc](bool matched) {
        return [svc, matched](const RecordedRequest &request) {
            const QJsonObject body = request.json().toObject();
            const bool found = changeSettings(*svc, s("section"), body.value(s("sectionId")).toString(), [&](QJsonObject &section) {
                matchItems(section, s("products"), s("productId"), body.value(s("productId")).toString(), matched);
            });
            return found ? ok() : notFound();
        };
    };
    service.on("POST", s("section/product"), sectionProduct(true));
    service.on("DELETE", s("section/product"), sectionProduct(false));
    // A GET that writes: it switches all products of the section on when "isAdd" is "true" and off
    // for any other value. This is why changesRoles makes an exception for it.
    service.on("GET", s("section/product"), [svc](const RecordedRequest &request) {
        const bool matched = request.queryValue(s("isAdd")) == QLatin1String("true");
        const bool found = changeSettings(*svc, s("section"), request.queryValue(s("sectionId")), [&](QJsonObject &section) {
            matchItems(section, s("products"), s("productId"), QString(), matched);
        });
        return found ? ok() : notFound();
    });
}

// The calls after which the roles of a device may have changed.
bool changesRoles(const RecordedRequest &request)
{
    // The methods other than GET count for these paths. Among the GET calls only "section/product"
    // does, since it changes the section.
    static const QStringList paths = {s("branch/member"), s("device/members/branch"), s("kiosk"), s("section"),
                                      s("kiosk/paymentMethod"), s("section/product")};
    return request.method != "GET" ? paths.contains(request.path)
                                   : request.path == QLatin1String("section/product");
}

// Empty when no device has the id; the watcher below drops such entries before pushing.
QString codeOfDevice(FakeMainService &service, const QString &deviceId)
{
    const QJsonArray &devices = service.collection(s("devices"));
    const qsizetype at = indexWhere(devices, s("id"), deviceId);
    return at < 0 ? QString() : devices.at(at).toObject().value(s("code")).toString();
}

} // namespace

// The roles of a device as Base64 of a compact JSON array, the argument of "OnDeviceChanged". An
// unknown code and a device without roles both give the empty array "[]", that is "W10=".
QString rolePayload(FakeMainService &service, const QString &code)
{
    const qsizetype at = indexWhere(service.collection(s("devices")), s("code"), code);
    const QJsonArray roles =
        at < 0 ? QJsonArray() : rolesOf(service, service.collection(s("devices")).at(at).toObject().value(s("id")).toString());
    return QString::fromLatin1(QJsonDocument(roles).toJson(QJsonDocument::Compact).toBase64());
}

// Keeps connected devices up to date with their roles, and with a positive pairAfterMs gives an
// unpaired device a kiosk role that long after it joins. Zero or less turns the pairing off.
void pushRoleChanges(FakeMainService &service, FakeHubServer &hubs, int pairAfterMs)
{
    // The lambdas below may run from a timer after either object is gone, so they hold guarded
    // pointers, which become null when the object is destroyed.
    QPointer<FakeMainService> svc(&service);
    QPointer<FakeHubServer> server(&hubs);
    // The device code each connection of the device hub joined with.
    auto joined = std::make_shared<QHash<QString, QString>>();
    // Sends the current roles to each connection that joined with this code, of which there may be
    // several. The payload is read from the store at this moment, so the change must be stored
    // before the call.
    const auto pushTo = [svc, server, joined](const QString &code) {
        if (!svc || !server)
            return;
        const QString payload = rolePayload(*svc, code);
        for (auto it = joined->cbegin(); it != joined->cend(); ++it) {
            if (it.value() == code)
                server->pushTo(it.key(), s("OnDeviceChanged"), QJsonArray{payload});
        }
    };

    QObject::connect(&hubs, &FakeHubServer::invoked, &hubs, [=](const HubInvocation &invocation) {
        if (invocation.hub != QLatin1String("deviceHub") || invocation.method != QLatin1String("Join") || !svc)
            return;
        const QString code = invocation.arguments.at(0).toString();
        // Recorded before the pairing starts, so the later push finds this connection. Joining
        // again on the same connection replaces its code.
        joined->insert(invocation.connectionId, code);
        const qsizetype at = indexWhere(svc->collection(s("devices")), s("code"), code);
        // Unpaired means either that the code is unknown or that its device has no roles.
        const bool unpaired = at < 0 || rolesOf(*svc, svc->collection(s("devices")).at(at).toObject().value(s("id")).toString()).isEmpty();
        if (pairAfterMs > 0 && unpaired) {
            QTimer::singleShot(pairAfterMs, server, [=] {
                if (!svc)
                    return;
                // Checked again because a role may have been given during the wait; pairing then
                // would add a second one.
                const qsizetype now = indexWhere(svc->collection(s("devices")), s("code"), code);
                if (now >= 0 && !rolesOf(*svc, svc->collection(s("devices")).at(now).toObject().value(s("id")).toString()).isEmpty())
                    return;
                // addRole also creates the device if it never registered. No request is involved,
                // so the push has to be made here.
                addRole(*svc, code, kiosk);
                pushTo(code);
            });
        }
    });
    // Without this the table would keep connections that no longer exist and push to them.
    QObject::connect(&hubs, &FakeHubServer::clientDisconnected, &hubs,
                     [joined](const QString &connectionId) { joined->remove(connectionId); });

    // The affected devices are worked out while the request is being received, not afterwards:
    // once a DELETE has removed a role, or a PUT has moved it, the store no longer shows which
    // device had it.
    QObject::connect(&service, &FakeMainService::requestReceived, &service, [=](const RecordedRequest &request) {
        if (!changesRoles(request))
            return;
        // The device whose roles the call touches, as the store holds them before the call.
        QStringList codes;
        const QJsonObject body = request.json().toObject();
        // Only "branch/member" names a single role, by query for DELETE and by body otherwise.
        const QString roleId = request.path == QLatin1String("branch/member")
            ? (request.method == "DELETE" ? request.queryValue(s("id")) : body.value(s("id")).toString())
            : QString();
        for (const QJsonValue &value : svc->collection(s("branchMembers"))) {
            const QJsonObject role = value.toObject();
            // The kiosk and section calls name settings or items, not a device, so each device
            // that has a role is taken. A device whose roles did not change then merely receives
            // the same list again.
            const bool touched = request.path == QLatin1String("branch/member")
                ? role.value(s("id")).toString() == roleId
                : request.path == QLatin1String("device/members/branch")
                    ? role.value(s("deviceId")).toString() == request.queryValue(s("deviceId"))
                    : true;
            if (touched)
                codes << codeOfDevice(*svc, role.value(s("deviceId")).toString());
        }
        // The body may name a device that does not hold the role yet: the one a POST gives it to,
        // or the one a PUT of "deviceId" moves it to. In a move both the old and the new device
        // are told.
        if (request.path == QLatin1String("branch/member"))
            codes << codeOfDevice(*svc, body.value(s("deviceId")).toString());
        // Device ids not found in the store gave empty codes, and a device with several roles
        // appears once for each, which would push the same list repeatedly.
        codes.removeAll(QString());
        codes.removeDuplicates();
        // Pushed once the call has been answered, with the roles as they are then.
        QTimer::singleShot(0, svc, [pushTo, codes] {
            for (const QString &code : codes)
                pushTo(code);
        });
    });
}

} // namespace DemoDevices
