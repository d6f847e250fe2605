#pragma once

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QString>

class FakeHubServer;
class FakeMainService;

// The device calls of the fake main service, answered from its in-memory store, and demo roles.
//
// Collections of the store: "devices" (the registered installations, kept without their roles)
// and "branchMembers" (the roles; a role belongs to the device whose id is its "deviceId").
//
// Calls:
//   POST "device"          registers an installation by its "code": a new code gets a new id
//                          ("D1", "D2", ...) and a six-character pairing code ("auth"); a known
//                          code keeps both and takes the new name, version, platform and flags.
//                          Answers the device with its roles.
//   GET "device"           one device with its roles, looked up by "id", by "code", or by "qr"
//                          (the Base64 text of the device's code); an unknown one is a failure.
//   POST "device/members"  {"code"}: the roles of the device with that code; an unknown code has
//                          none (an empty list), unless new devices get roles: the code is then
//                          a new device with those roles; a body without a code is a failure.
//
//   GET "device/detail"    one device with its roles, by "id".
//   PUT "device"           ?field=: the named field of the body is applied to the stored device.
//   GET "devices"          ?masterId&branchId: the devices with a role in the branch ("null":
//                          every device with a role).
//   PUT "device/members/branch"  ?deviceId&branchId: the device's roles move to the branch.
//   GET "pos/raises"       a small settlement record.
//   POST/PUT/DELETE "branch/member"   a role created (new id, the demo login), one field
//                          changed (?field=), or removed (?id=).
//   PUT "kiosk", PUT "section"        ?field=: one field of a role's kiosk or section settings.
//   POST/DELETE "kiosk/paymentMethod", POST/DELETE/GET "section/product": a kiosk's payment
//                          method or a section's product matched or not (GET: all at once).
//
// Roles are sent as the service sends them: the login of the role type's staff member
// (DemoMembers::staff) in "key" and that member's id in "memberId", a kiosk role with its kiosk
// settings (the payment methods the service offers on its orders, DemoOrders::paymentMethods),
// a chef role with its kitchen section (the products of the demo menu, DemoMenu::products).
namespace DemoDevices {

// The role types, by the index the service sends ("memberType").
enum RoleType { chef = 0, manager = 1, kiosk = 2, waiter = 3, none = 4 };

// The branch the demo roles belong to (a branch of the demo restaurant).
inline const QString demoBranchId = QStringLiteral("B1");

// Installs the handlers. Every device seen for the first time (registered, or asking for its
// roles) gets one role of each type in `rolesForNewDevices`, in that order; by default none, so
// a new installation is unpaired.
void install(FakeMainService &service, const QList<RoleType> &rolesForNewDevices = {});

// Gives the device with this code a role of the type in the demo branch (creating the device
// record when the code is not registered yet) and returns the role as stored.
QJsonObject addRole(FakeMainService &service, const QString &code, RoleType type);

// Follows the device hub of the hub server: remembers which connection joined ("Join") with
// which device code, and after every call above that changes roles pushes "OnDeviceChanged"
// (Base64 of the JSON role list) to the connections of the devices concerned. With
// pairAfterMs above 0, a device that joins without roles is given a kiosk role that long after
// (the pairing screen then gives way live).
void pushRoleChanges(FakeMainService &service, FakeHubServer &hubs, int pairAfterMs = 0);

// The roles of the device with this code as "OnDeviceChanged" carries them.
QString rolePayload(FakeMainService &service, const QString &code);

// The names roleTypesFromText accepts, in the order of RoleType.
QStringList roleNames();

// The role types named in a text such as "kiosk,chef" (names as in roleNames(), in any case,
// spaces around them ignored). Names it does not know are left out and, when `unknown` is given,
// listed there. The demo service reads its default roles from such a text.
QList<RoleType> roleTypesFromText(const QString &text, QStringList *unknown = nullptr);

} // namespace DemoDevices
