/*
 * Runs a device hub and plain requests against a fake main service that holds the demo devices,
 * and checks registration, roles and look-up. Before each test the shared state is reset, the mode
 * set to user and the service started; afterwards the service is stopped. A test first installs
 * the demo devices on the service, then sets up the fake device info, and only then lets the hub
 * ask. What the hub reports is compared with the demo data it should come from, not with copies of
 * that data.
 */
#include "demoDevices.h"
#include "demoMembers.h"
#include "demoMenu.h"
#include "demoOrders.h"
#include "device.h"
#include "deviceHub.h"
#include "fakeMainService.h"
#include "serviceFixture.h"
#include "fakePlatform.h"
#include "paymentCodes.h"
#include "preferences.h"
#include "request.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using TestSupport::await;

namespace {
// The one code shared by the tests: the fake device reports it, roles are added under it, and the
// qr row below encodes it.
const QString code = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

// GET "device" with one query value, read as a device.
std::optional<Device> lookUp(const QString &name, const QString &value, QString *message = nullptr)
{
    const auto reply = await(Utils::request(myUrl(QStringLiteral("device"), queryOf({{name, value}}))));
    if (!reply || !reply->status) {
        // The message is written only when a refusal with a text arrived. With no reply at all it
        // stays as the caller passed it, so a lost reply can't pass for a refusal.
        if (message && reply && reply->message)
            *message = *reply->message;
        return std::nullopt;
    }
    return dataToDevice(*reply);
}
} // namespace

class TestDemoDevices : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

private slots:
    void initTestCase() { TestSupport::isolate(); }

    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        // The mode lives in state shared by the whole program and some tests change it, so each
        // one has to start from user again.
        Utils::state().setAppMode(AppMode::user);
        // If the start fails here, Qt Test doesn't run the test function itself.
        QVERIFY(service.start());
    }

    void cleanup()
    {
        service.stop();
    }

    // By default an installation registers unpaired: no roles, so the pairing test is true in
    // every mode but user.
    void registeredDeviceHasNoRolesByDefault()
    {
        DemoDevices::install(*service);
        // Never handed to the hub, yet the registered device carries its code and name. Declared
        // before the hub, it also outlives it.
        FakeDeviceInfo info(code, QStringLiteral("KIOSK-01"));
        DeviceHub hub(nullptr);
        const auto registered = await(hub.registerDevice());
        QVERIFY(registered && registered->status);
        const auto device = dataToDevice(*registered);
        QVERIFY(device);
        QCOMPARE(device->id, QStringLiteral("D1"));
        QCOMPARE(device->code, code);
        QCOMPARE(device->name, QStringLiteral("KIOSK-01"));
        QCOMPARE(device->auth.size(), 6);
        QVERIFY(device->branchMembers.isEmpty());

        const auto roles = await(hub.reqMembers());
        // Having no roles is a successful reply with an empty list, not a refusal.
        QVERIFY(roles && roles->status);
        QVERIFY(hub.branchMembers().isEmpty());
        // Leaves the user mode set by init(), in which the pairing test would be false whatever
        // the roles are.
        await(hub.changeAppMode(AppMode::kiosk));
        QVERIFY(hub.showQrScreen());

        // Registering again keeps the device's id and pairing code.
        const auto again = await(hub.registerDevice());
        QVERIFY(again && again->status);
        QCOMPARE(dataToDevice(*again)->id, device->id);
        QCOMPARE(dataToDevice(*again)->auth, device->auth);
        // Still one stored record: the second registration found the first by its code and added
        // none.
        QCOMPARE(service->collection(QStringLiteral("devices")).size(), 1);
    }

    // Roles read through the device hub, with their kiosk and kitchen settings and the login.
    void rolesReadThroughTheHub()
    {
        DemoDevices::install(*service);
        DemoDevices::addRole(*service, code, DemoDevices::kiosk);
        DemoDevices::addRole(*service, code, DemoDevices::chef);
        // A role under a different code: three are added, and the hub must get only the two of its
        // own.
        DemoDevices::addRole(*service, QStringLiteral("another"), DemoDevices::waiter);

        FakeDeviceInfo info(code);
        DeviceHub hub(nullptr);
        QVERIFY(await(hub.setDevice()));
        const auto r = await(hub.reqMembers());
        QVERIFY(r && r->status);
        // A copy of the list, so the references taken from it below don't depend on what the hub
        // does later. Roles come in the order they were added.
        const QList<BranchMember> roles = hub.branchMembers();
        QCOMPARE(roles.size(), 2);

        const BranchMember &kiosk = roles.at(0);
        QCOMPARE(kiosk.memberType, BranchMemberType::kiosk);
        QCOMPARE(kiosk.branchId, DemoDevices::demoBranchId);
        // The kiosk's own staff member's login, not the owner's.
        QCOMPARE(kiosk.username, DemoMembers::staff(DemoDevices::kiosk).phone);
        QCOMPARE(kiosk.password, DemoMembers::staff(DemoDevices::kiosk).password);
        QCOMPARE(kiosk.memberId, DemoMembers::staff(DemoDevices::kiosk).memberId);
        QCOMPARE(kiosk.pin, QStringLiteral("1234"));
        // Holding a pin and having hasPin set are separate things: here the pin is filled in and
        // the flag is off.
        QVERIFY(!kiosk.hasPin);
        QCOMPARE(kiosk.kiosk.branchMemberId, kiosk.id);
        QVERIFY(!kiosk.kiosk.isKass);
        QCOMPARE(kiosk.kiosk.paymentMethods.size(), DemoOrders::paymentMethods().size());
        // A role carries only the settings of its own kind: the kiosk has no section, and the chef
        // below has no kiosk.
        QVERIFY(kiosk.section.id.isEmpty());

        const BranchMember &chef = roles.at(1);
        QCOMPARE(chef.memberType, BranchMemberType::chef);
        QCOMPARE(chef.section.branchMemberId, chef.id);
        QCOMPARE(chef.section.products.size(), DemoMenu::products(*service).size());
        QCOMPARE(chef.memberId, DemoMembers::staff(DemoDevices::chef).memberId);
        QVERIFY(chef.kiosk.id.isEmpty());

        // The pairing test: in user mode false; in waiter mode (no waiter role) the hub
        // switches to the first role's mode.
        QVERIFY(!hub.showQrScreen());
        Utils::state().setAppMode(AppMode::waiter);
        QVERIFY(!hub.showQrScreen());
        QCOMPARE(Utils::state().appMode(), AppMode::kiosk);
    }

    void rolesOfAnUnknownOrMissingCode()
    {
        DemoDevices::install(*service);
        FakeDeviceInfo info(QStringLiteral("never-registered"));
        DeviceHub hub(nullptr);
        QVERIFY(await(hub.setDevice()));
        auto r = await(hub.reqMembers());
        // An unknown code isn't an error: the reply succeeds with no roles, unlike the missing
        // code below.
        QVERIFY(r && r->status);
        QVERIFY(hub.branchMembers().isEmpty());

        // A body without a code is refused.
        RequestOptions options;
        options.data = QJsonObject{};
        options.requestType = HttpRequestType::post;
        r = await(Utils::request(myUrl(QStringLiteral("device/members")), options));
        // A reply must have arrived and be negative; a request that got no answer would fail here.
        QVERIFY(r && !r->status);
    }

    void newDevicesGetTheConfiguredRoles()
    {
        // Names in any case, spaces around them ignored; an unknown name is left out and told.
        QStringList unknown;
        const auto types = DemoDevices::roleTypesFromText(QStringLiteral(" Kiosk, cook ,chef,, Manger"), &unknown);
        // The text splits into five pieces: Kiosk and chef are known, cook and Manger are told
        // with their own spelling, and the empty piece between the two commas is dropped without
        // being told.
        QCOMPARE(unknown, (QStringList{QStringLiteral("cook"), QStringLiteral("Manger")}));
        QCOMPARE(DemoDevices::roleNames(), (QStringList{QStringLiteral("chef"), QStringLiteral("manager"), QStringLiteral("kiosk"),
                                                        QStringLiteral("waiter"), QStringLiteral("none")}));
        DemoDevices::install(*service, types);
        FakeDeviceInfo info(code);
        DeviceHub hub(nullptr);
        const auto registered = await(hub.registerDevice());
        QVERIFY(registered && registered->status);
        const auto device = dataToDevice(*registered);
        QVERIFY(device);
        // The roles are already in the reply to the registration, in the order of the text, before
        // the hub asks for them.
        QCOMPARE(device->branchMembers.size(), 2);
        QCOMPARE(device->branchMembers.at(0).memberType, BranchMemberType::kiosk);
        QCOMPARE(device->branchMembers.at(1).memberType, BranchMemberType::chef);

        // Registering again adds no roles.
        QVERIFY(await(hub.registerDevice()));
        // The hub's list is read again from the service first; had the second registration added
        // its roles too, it would hold four.
        QVERIFY(await(hub.reqMembers()));
        QCOMPARE(hub.branchMembers().size(), 2);
    }

    void lookUpByIdCodeAndQr_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("found");
        QTest::newRow("id") << "id" << "D1" << true;
        QTest::newRow("code") << "code" << code << true;
        QTest::newRow("qr: Base64 of the code") << "qr" << QString::fromLatin1(code.toUtf8().toBase64()) << true;
        QTest::newRow("unknown id") << "id" << "D9" << false;
        // Well-formed Base64 whose decoded code belongs to no device, while the next row can't be
        // read as Base64 at all.
        QTest::newRow("qr of another code") << "qr" << QString::fromLatin1(QByteArray("other").toBase64()) << false;
        QTest::newRow("qr that is not Base64") << "qr" << "%%%" << false;
    }

    void lookUpByIdCodeAndQr()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, found);
        DemoDevices::install(*service);
        // No registration takes place here: adding a role is enough for a device with this code
        // and the id D1 to be found.
        DemoDevices::addRole(*service, code, DemoDevices::kiosk);

        QString message;
        const auto device = lookUp(name, value, &message);
        // Compared before the branches, since a failed check returns and the device is then never
        // read while empty.
        QCOMPARE(device.has_value(), found);
        if (found) {
            QCOMPARE(device->id, QStringLiteral("D1"));
            QCOMPARE(device->code, code);
            QCOMPARE(device->branchMembers.size(), 1);
            QCOMPARE(device->branchMembers.first().kiosk.paymentMethods.first().name,
                     DemoOrders::paymentMethods().first().toObject().value(QStringLiteral("name")).toString());
        } else {
            // A refused look-up has to say why, for each of the unknown values.
            QVERIFY(!message.isEmpty());
        }
    }
};

// Runs on a core application without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestDemoDevices)
#include "tst_demoDevices.moc"
