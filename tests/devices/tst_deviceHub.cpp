/*
 * Tests the device hub, the readers of its JSON data and the control of the local service process.
 * For a hub call the test scripts a reply on a fake main service, awaits the call, and then
 * compares the hub's state, the number of changed signals and the recorded request. The
 * application mode lives in the hub, in Utils::state() and in Preferences, and many checks are
 * about keeping these in step. Reader tests are tables that start from a complete JSON object and
 * alter or drop single fields. The process tests start real programs and partly depend on Linux.
 */
#include "countingTokenRepair.h"
#include "appSettings.h"
#include "branchMember.h"
#include "chefHub.h"
#include "chefOrder.h"
#include "device.h"
#include "deviceHub.h"
#include "deviceInfo.h"
#include "dtbLink.h"
#include "fakeLocalService.h"
#include "fakeMainService.h"
#include "processWaits.h"
#include "serviceFixture.h"
#include "fakePlatform.h"
#include "lang.h"
#include "localService.h"
#include "localServiceProcess.h"
#include "methodChannel.h"
#include "preferences.h"
#include "request.h"
#include "testSupport.h"
#include "utils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <qcoro/qcorotimer.h>

using TestSupport::await;

// AppMode values are stored in data table columns, which Qt Test handles through the metatype
// system.
Q_DECLARE_METATYPE(AppMode)

namespace {
// Has the 32 hex digits of a Linux machine id. It must equal the code that FakeDeviceInfo reports,
// because the hub tests compare the sent code with it.
const QString code = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

// A role with a plain PIN and no key field. Tests of the key add that field with with().
QJsonObject roleJson(BranchMemberType type, const QString &id = QStringLiteral("role-1"))
{
    return {{"id", id},          {"branchId", "branch-1"}, {"memberId", "member-1"}, {"deviceId", "device-1"},
            {"name", QJsonValue::Null}, {"memberType", enumIndex(type)}, {"lang", "mn"},   {"pin", "1234"},
            {"hasPin", true}};
}

// Reverses whole code points, not UTF-16 units. A character outside the basic plane, like the
// emoji in one of the passwords, takes two units, and swapping those would destroy it.
QString reversedText(const QString &text)
{
    QList<uint> points = text.toUcs4();
    std::reverse(points.begin(), points.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

// Builds the key field from which the role reader takes a login. User and password are reversed,
// PIN and flag are not, and the four parts are joined by |1| before Base64. For example user, pw,
// 0852 and 0 give the text resu|1|wp|1|0852|1|0.
QString keyOf(const QString &user, const QString &password, const QString &pin, const QString &flag)
{
    const QString text = reversedText(user) + QStringLiteral("|1|") + reversedText(password) + QStringLiteral("|1|") + pin
        + QStringLiteral("|1|") + flag;
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// Leaves out isKass, isAds and the payment methods, so a test that uses it unchanged also shows
// that these are optional.
QJsonObject kioskJson()
{
    return {{"id", "kiosk-1"}, {"branchId", "branch-1"}, {"branchMemberId", "role-1"}, {"floorNo", 2},
            {"isPrint", true}, {"printerName", "POS-80"},  {"isNoVat", false}};
}

// The hint is empty but present. Dropping the key makes the reader fail, as sectionReader_data()
// checks.
QJsonObject sectionJson()
{
    return {{"id", "s-1"}, {"branchId", "branch-1"}, {"branchMemberId", "role-1"}, {"floorNo", 1},
            {"name", "Халуун"}, {"hint", ""}, {"isPrint", false}, {"printerName", ""}};
}

QJsonObject deviceJson()
{
    return {{"id", "device-1"}, {"name", "KIOSK-01"}, {"userName", "Касс 1"}, {"branchName", "Төв"},
            {"auth", "A1B2C3"},   {"code", code},       {"platform", 3},         {"hasSpeaker", true},
            {"useSearch", false}, {"newOrderSpeaker", true}};
}

// Leaves out table, address and arrival time, so the unchanged row gives the defaults of an order.
QJsonObject rowJson(const QString &no, const QString &itemId)
{
    return {{"no", no},           {"dayNo", 12},           {"orderType", 3},         {"deviceType", 1},
            {"memberSaleId", "sale-" + no}, {"memberId", "m-1"}, {"date", "2026-03-14T10:15:00.000Z"},
            {"name", "Бууз"},     {"qty", 2.5},            {"orderStatus", 5},       {"toTake", false},
            {"memberSaleItemId", itemId}};
}

// Works on its own copy, so the base object of a data table stays as it was. The merge is shallow:
// a nested object in changes replaces the old one entirely.
QJsonObject with(QJsonObject base, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// The counterpart of with(). Removing a key that is not there does nothing.
QJsonObject without(QJsonObject base, const QStringList &keys)
{
    for (const QString &key : keys)
        base.remove(key);
    return base;
}

// A pid of 0 or less means that no process is running. A child that has ended keeps its /proc
// entry until its parent collects it, so false also tells that this has happened.
bool processAlive(qint64 pid)
{
    return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}
} // namespace

class TestDeviceHub : public QObject
{
    Q_OBJECT

private:
    MainServiceFixture service;

    // A hub whose roles came from the service.
    void loadRoles(DeviceHub &hub, const QJsonArray &roles)
    {
        // The reply is scripted before the request is made. Roles enter the hub through
        // reqMembers() as in normal use, so the tests built on this helper start from data that
        // has passed the reader.
        service->script("POST", QStringLiteral("device/members"), FakeReply::envelope(roles));
        const auto r = await(hub.reqMembers());
        QVERIFY(r && r->status);
        QCOMPARE(hub.branchMembers().size(), roles.size());
    }

private slots:
    void initTestCase()
    {
        TestSupport::isolate();
        QHash<QString, Lang::Table> tables = Lang::tables();
        // These names go into the Mongolian table, so roleNamesAndActivity() has to choose the
        // language mn before it compares them.
        tables[QStringLiteral("mn")].insert({{"chef_app", "Тогооч"}, {"manager_app", "Менежер"}, {"kiosk_app", "Киоск"},
                                             {"waiter_app", "Зөөгч"}, {"none", "Хэрэглэгч"}});
        Lang::setTables(tables);
    }

    void init()
    {
        TestSupport::freshState();
        // Settings stay in memory, so a test neither sees nor changes stored ones. Afterwards the
        // shared mode is put to user, because it is not part of a hub and could come from an
        // earlier test.
        Preferences::useMemory();
        Utils::state().setAppMode(AppMode::user);
        QVERIFY(service.start());
    }

    void cleanup()
    {
        service.stop();
    }

    // ---- mode ----

    void getAppModeFallsBackToUser_data()
    {
        // An invalid QVariant means that nothing is stored. Index 5 is the last mode; 6, -1 and a
        // text are not modes and have to read as user.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<AppMode>("mode");
        QTest::newRow("missing") << QVariant() << AppMode::user;
        QTest::newRow("kiosk") << QVariant(4) << AppMode::kiosk;
        QTest::newRow("waiter, the last") << QVariant(5) << AppMode::waiter;
        QTest::newRow("above the last") << QVariant(6) << AppMode::user;
        QTest::newRow("negative") << QVariant(-1) << AppMode::user;
        QTest::newRow("unreadable") << QVariant(QStringLiteral("kiosk")) << AppMode::user;
    }

    void getAppModeFallsBackToUser()
    {
        QFETCH(QVariant, stored);
        QFETCH(AppMode, mode);
        // The type of the value selects the setter. Storing a text under a key that is read as a
        // number produces the unreadable case.
        if (stored.typeId() == QMetaType::Int)
            Preferences::instance().setInt(DeviceHub::appModeKey, stored.toInt());
        else if (stored.isValid())
            Preferences::instance().setString(DeviceHub::appModeKey, stored.toString());
        // No row expects manager, so a matching state afterwards proves that getAppMode() wrote
        // the mode it read, including the fallback to user.
        Utils::state().setAppMode(AppMode::manager);
        DeviceHub hub(nullptr);
        QSignalSpy changed(&hub, &DeviceHub::changed);
        const auto read = await(hub.getAppMode());
        QVERIFY(read);
        QCOMPARE(*read, mode);
        QCOMPARE(hub.appMode(), mode);
        QCOMPARE(Utils::state().appMode(), mode);
        QCOMPARE(changed.count(), 1);
    }

    void changeAppModeStoresTheIndex()
    {
        DeviceHub hub(nullptr);
        QSignalSpy changed(&hub, &DeviceHub::changed);
        QVERIFY(TestSupport::await(hub.changeAppMode(AppMode::chef)));
        QCOMPARE(hub.appMode(), AppMode::chef);
        QCOMPARE(Utils::state().appMode(), AppMode::chef);
        // Key and index are written out here on purpose of comparison with the stored form: chef
        // is 3. Changing either would make a mode stored earlier unreadable.
        QCOMPARE(Preferences::instance().getInt(QStringLiteral("appMode"), -1), 3);
        QCOMPARE(changed.count(), 1);
        // A second hub shares nothing with the first except the stored value and the application
        // state, and it reads the mode back.
        DeviceHub again(nullptr);
        QCOMPARE(*await(again.getAppMode()), AppMode::chef);
    }

    // ---- pairing gate ----

    void showQrScreen_data()
    {
        QTest::addColumn<AppMode>("mode");
        QTest::addColumn<QList<int>>("roleTypes");
        QTest::addColumn<bool>("gate");
        QTest::addColumn<AppMode>("modeAfter");
        using T = BranchMemberType;
        // In user mode the gate stays closed with or without roles, and the mode does not follow
        // the kiosk role.
        QTest::newRow("user mode without roles") << AppMode::user << QList<int>{} << false << AppMode::user;
        QTest::newRow("user mode with a kiosk role") << AppMode::user << QList<int>{int(T::kiosk)} << false << AppMode::user;
        // The one row that shows the gate: a mode other than user, with no roles at all.
        QTest::newRow("kiosk mode without roles") << AppMode::kiosk << QList<int>{} << true << AppMode::kiosk;
        QTest::newRow("a role of the mode") << AppMode::kiosk << QList<int>{int(T::chef), int(T::kiosk)} << false << AppMode::kiosk;
        // No role fits the manager mode, so the mode moves to that of the first role, kiosk, and
        // no pairing is asked for.
        QTest::newRow("manager mode, only a kiosk role") << AppMode::manager << QList<int>{int(T::kiosk)} << false << AppMode::kiosk;
        // The first role decides even if a later one names a real mode: none leads to user, and
        // the waiter role behind it is not considered.
        QTest::newRow("first role of type none") << AppMode::chef << QList<int>{int(T::none), int(T::waiter)} << false << AppMode::user;
    }

    void showQrScreen()
    {
        QFETCH(AppMode, mode);
        QFETCH(QList<int>, roleTypes);
        QFETCH(bool, gate);
        QFETCH(AppMode, modeAfter);

        DeviceHub hub(nullptr);
        QJsonArray roles;
        // The id uses the array size before the append, so the roles are role-0, role-1 and so on,
        // in the order of the row.
        for (int t : roleTypes)
            roles.append(roleJson(BranchMemberType(t), QStringLiteral("role-%1").arg(roles.size())));
        loadRoles(hub, roles);
        QVERIFY(TestSupport::await(hub.changeAppMode(mode)));

        // The spy is created after the roles and the mode are set, as both of those steps emit
        // changed themselves.
        QSignalSpy changed(&hub, &DeviceHub::changed);
        // This question can change the mode as a side effect. The checks that follow separate what
        // happens during the call from what is left to the event loop.
        QCOMPARE(hub.showQrScreen(), gate);
        // The switch is in effect at once ...
        QCOMPARE(Utils::state().appMode(), modeAfter);
        QCOMPARE(hub.appMode(), modeAfter);
        // ... but stored and told to listeners only after the reading is over.
        QCOMPARE(changed.count(), 0);
        const bool switched = modeAfter != mode;
        // Still the old index, since storing is part of the deferred work. The default of -1 tells
        // a stored value from an absent one.
        if (switched)
            QCOMPARE(Preferences::instance().getInt(DeviceHub::appModeKey, -1), enumIndex(mode));
        // Waiting turns the event loop, which lets the deferred step run. With nothing to switch,
        // the expected 0 is met immediately.
        QTRY_COMPARE(changed.count(), switched ? 1 : 0);
        QCOMPARE(Preferences::instance().getInt(DeviceHub::appModeKey, -1), enumIndex(modeAfter));
        // Once switched, the gate stays open.
        if (switched)
            QCOMPARE(hub.showQrScreen(), false);
    }

    // ---- roles ----

    void reqMembersReplacesTheRolesOnSuccessOnly()
    {
        FakeDeviceInfo info;
        DeviceHub hub(nullptr);
        // The request for roles carries the device code, so the hub has to know its device before
        // loadRoles().
        QVERIFY(await(hub.setDevice()));
        loadRoles(hub, {roleJson(BranchMemberType::kiosk)});
        RecordedRequest sent = service->last();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, QStringLiteral("device/members"));
        // The whole body is compared, so any field besides the code would fail the test.
        QCOMPARE(sent.json().toObject(), (QJsonObject{{"code", code}}));

        QSignalSpy changed(&hub, &DeviceHub::changed);
        service->script("POST", QStringLiteral("device/members"), FakeReply::failure(QStringLiteral("Алдаа")));
        auto r = await(hub.reqMembers());
        QVERIFY(r && !r->status);
        QCOMPARE(r->kind(), FailureKind::refusedByService);
        QCOMPARE(r->messageWS(), QStringLiteral("Алдаа"));
        // The kiosk role from the first reply is still there. Listeners are told all the same:
        // changed rises by one with each of the three failures below.
        QCOMPARE(hub.branchMembers().size(), 1);
        QCOMPARE(changed.count(), 1);

        // Roles that cannot be read leave the old ones and fail the call.
        service->script("POST", QStringLiteral("device/members"),
                        FakeReply::envelope(QJsonArray{without(roleJson(BranchMemberType::chef), {"lang"})}));
        r = await(hub.reqMembers());
        QVERIFY(r && !r->status);
        // The reply lacks lang in its role, and the message names that field, so the cause can be
        // found from the result alone.
        QVERIFY(r->message && r->message->contains(QLatin1String("lang")));
        QCOMPARE(r->kind(), FailureKind::unreadableReply);
        QCOMPARE(hub.branchMembers().first().memberType, BranchMemberType::kiosk);
        QCOMPARE(changed.count(), 2);

        // So does a reply that is not JSON.
        service->script("POST", QStringLiteral("device/members"), FakeReply::raw(200, "<html>", "text/html"));
        r = await(hub.reqMembers());
        QVERIFY(r && !r->status);
        QCOMPARE(r->kind(), FailureKind::unreadableReply);
        QCOMPARE(hub.branchMembers().size(), 1);
        QCOMPARE(hub.branchMembers().first().memberType, BranchMemberType::kiosk);
        QCOMPARE(changed.count(), 3);

        // A 401 comes back as it is: no new sign-in.
        CountingTokenRepair repairer;
        service->script("POST", QStringLiteral("device/members"), FakeReply::raw(401, "no"));
        r = await(hub.reqMembers());
        QVERIFY(r && !r->status);
        // The repairer counts attempts to get a new sign-in. A 401 on this request has to reach
        // the caller without one, and with the roles kept.
        QCOMPARE(repairer.repairs, 0);
        QCOMPARE(hub.branchMembers().size(), 1);
    }

    // Shows the three outcomes in turn: a made-up role when there are none, the role that fits the
    // mode, and the first role when none fits.
    void currentDeviceMember()
    {
        DeviceHub hub(nullptr);
        // Without roles: a role of type none that is not added.
        BranchMember none = hub.currentDeviceMember();
        QCOMPARE(none.memberType, BranchMemberType::none);
        QCOMPARE(none.pin, QStringLiteral("3691"));
        QVERIFY(!none.hasPin);
        QCOMPARE(none.kiosk, Kiosk());
        QVERIFY(none.id.isEmpty() && none.username.isEmpty() && none.password.isEmpty());
        QVERIFY(hub.branchMembers().isEmpty());

        // The chef role comes first on purpose: finding r-kiosk in kiosk mode then means a search
        // by type and not simply the first entry.
        loadRoles(hub, {roleJson(BranchMemberType::chef, "r-chef"), roleJson(BranchMemberType::kiosk, "r-kiosk")});
        Utils::state().setAppMode(AppMode::kiosk);
        QCOMPARE(hub.currentDeviceMember().id, QStringLiteral("r-kiosk"));
        // No role is a waiter, so the first one, r-chef, is returned. The mode is changed in
        // Utils::state() alone, which shows that the lookup reads it from there.
        Utils::state().setAppMode(AppMode::waiter);
        QCOMPARE(hub.currentDeviceMember().id, QStringLiteral("r-chef"));
    }

    void roleNamesAndActivity()
    {
        Utils::state().setLangCode(QStringLiteral("mn"));
        const QList<QPair<BranchMemberType, QString>> names = {{BranchMemberType::chef, "chef_app"},
                                                               {BranchMemberType::manager, "manager_app"},
                                                               {BranchMemberType::kiosk, "kiosk_app"},
                                                               {BranchMemberType::waiter, "waiter_app"},
                                                               {BranchMemberType::none, "none"}};
        for (const auto &[type, key] : names)
            QCOMPARE(BranchMember::onlyType(type).deviceTypeName(), Lang::get(key));
        // One name is compared with its real text. The loop above would also pass if both sides
        // returned the bare key.
        QCOMPARE(BranchMember::onlyType(BranchMemberType::kiosk).deviceTypeName(), QStringLiteral("Киоск"));

        // Activity compares the type with the current mode. The type none counts as the role of
        // user mode.
        Utils::state().setAppMode(AppMode::user);
        QVERIFY(BranchMember::onlyType(BranchMemberType::none).isActive());
        QVERIFY(!BranchMember::onlyType(BranchMemberType::kiosk).isActive());
        Utils::state().setAppMode(AppMode::kiosk);
        QVERIFY(BranchMember::onlyType(BranchMemberType::kiosk).isActive());
    }

    // ---- device ----

    void registerSendsThisInstallation()
    {
        FakeDeviceInfo info;
        DeviceHub hub(nullptr);
        QSignalSpy changed(&hub, &DeviceHub::changed);
        // The reply carries no data, so the device that the hub holds afterwards comes from the
        // local information and not from the service.
        service->script("POST", QStringLiteral("device"), FakeReply::envelope());
        const auto r = await(hub.registerDevice());
        QVERIFY(r && r->status);
        QCOMPARE(hub.device().code, code);
        QCOMPARE(hub.device().name, QStringLiteral("KIOSK-01"));
        QCOMPARE(hub.device().platform, DevicePlatform::windows);
        QCOMPARE(changed.count(), 1);

        const RecordedRequest sent = service->last();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, QStringLiteral("device"));
        // A full comparison: the id and user name are still empty, the flags are off, and platform
        // 3 is Windows. An extra field in the request would fail here.
        QCOMPARE(sent.json().toObject(), (QJsonObject{{"id", ""},
                                                      {"name", "KIOSK-01"},
                                                      {"userName", ""},
                                                      {"code", code},
                                                      {"version", VURN_APP_VERSION},
                                                      {"platform", 3},
                                                      {"hasSpeaker", false},
                                                      {"useSearch", false},
                                                      {"newOrderSpeaker", false}}));
    }

    void deviceWriterLeavesOutWhatIsNotSent()
    {
        auto device = Device::fromJson(with(deviceJson(), {{"branchMembers", QJsonArray{roleJson(BranchMemberType::kiosk)}}}));
        QVERIFY(device);
        const QJsonObject map = device->toMap();
        // QJsonObject returns its keys sorted, so the list is alphabetical. The roles, branch name
        // and auth were present in the source object but are not written.
        QCOMPARE(map.keys(), (QStringList{"code", "hasSpeaker", "id", "name", "newOrderSpeaker", "platform", "useSearch", "userName", "version"}));
    }

    void machineIdIsTheDeviceCode()
    {
        QTemporaryDir dir;
        // Rewrites the same file for each case. The file object is destroyed on return, which
        // flushes and closes it before readMachineId() opens the path.
        auto write = [&](const QByteArray &text) {
            QFile f(dir.filePath(QStringLiteral("machine-id")));
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(text);
            return f.fileName();
        };
        // The line break at the end of the file must not become part of the code. Text that is not
        // an id and a file that does not exist both give an empty string.
        QCOMPARE(DeviceInfo::readMachineId(write(code.toLatin1() + "\n")), code);
        QCOMPARE(DeviceInfo::readMachineId(write("not-an-id\n")), QString());
        QCOMPARE(DeviceInfo::readMachineId(dir.filePath(QStringLiteral("missing"))), QString());
#if defined(Q_OS_LINUX)
        const QString system = DeviceInfo::readMachineId(QStringLiteral("/etc/machine-id"));
        // A system may have no usable machine id, for instance in a container, so the comparison
        // depends on one being read.
        if (!system.isEmpty())
            QCOMPARE(Device::getInfo().code, system);
        QCOMPARE(Device::getInfo().name, QSysInfo::machineHostName());
#endif
    }

    void fullScreenPreference()
    {
        FakeWindowControl window;
        // Starts with the wrong value, so the false expected below has to be written by
        // getFullScreen().
        Utils::state().setIsFullScreen(true);
        // Absent: false, and a window already out of full screen is left alone.
        QCOMPARE(Device::getFullScreen(), false);
        QCOMPARE(Utils::state().isFullScreen(), false);
        QVERIFY(window.calls.isEmpty());

        Device::saveFullScreen(true);
        QCOMPARE(Preferences::instance().getBool(QStringLiteral("isFullScreen")), true);
        // The order counts: the title bar is removed first and full screen comes after it.
        QCOMPARE(window.calls, (QStringList{"noTitleBar", "fullScreen"}));
        QVERIFY(Utils::state().isFullScreen());

        // The stored value is applied again when the window differs from it.
        window.fullScreen = false;
        window.calls.clear();
        QCOMPARE(Device::getFullScreen(), true);
        QCOMPARE(window.calls, (QStringList{"noTitleBar", "fullScreen"}));

        window.calls.clear();
        window.screenMin = 900;
        Device::saveFullScreen(false);
        // The default passed here is true, so false can only be the stored value.
        QCOMPARE(Preferences::instance().getBool(QStringLiteral("isFullScreen"), true), false);
        // The way back runs in the opposite order: leave full screen, set the size, center, and
        // bring the title bar back last. With 900 as the shorter screen side, the window is 844 on
        // both sides, 56 less.
        QCOMPARE(window.calls, (QStringList{"normal", "size 844x844", "center", "titleBar"}));
        QVERIFY(!Utils::state().isFullScreen());
    }

    // A new hub does not report a network until it is told of one through
    // changeConnectionStatus().
    void connectivityStartsAsNone()
    {
        DeviceHub hub(nullptr);
        QCOMPARE(hub.connectivity(), Connectivity::none);
        QSignalSpy changed(&hub, &DeviceHub::changed);
        hub.changeConnectionStatus(Connectivity::wifi);
        QCOMPARE(hub.connectivity(), Connectivity::wifi);
        QCOMPARE(changed.count(), 1);
    }

    void hubsAreBuiltNotStarted()
    {
        DeviceHub devices(nullptr);
        QCOMPARE(devices.stateName(), QStringLiteral("Disconnected"));
        QCOMPARE(devices.device().platform, DevicePlatform::other);
        QVERIFY(devices.device().code.isEmpty());
        QCOMPARE(devices.appMode(), AppMode::user);
        QVERIFY(!devices.cardReaderConnected());
        QCOMPARE(DeviceHub::path, QStringLiteral("/deviceHub"));
        // The waits between attempts to reconnect grow from 2 to 30 seconds. Paths, delays and
        // handler names are pinned as literal values, so a change to any of them shows up here.
        QCOMPARE(DeviceHub::reconnectDelaysMs, (QList<int>{2000, 5000, 10000, 20000, 30000}));
        QCOMPARE(DeviceHub::handlers(), (QStringList{"OnDeviceChanged", "OnHallVoiceChanged", "OnFoodOrdered"}));

        ChefHub chef;
        QCOMPARE(chef.stateName(), QStringLiteral("Disconnected"));
        QVERIFY(chef.orders().isEmpty());
        QCOMPARE(ChefHub::path, QStringLiteral("/chefHub"));
        QCOMPARE(ChefHub::reconnectDelaysMs, (QList<int>{2000, 5000, 10000, 20000, 30000}));
        QCOMPARE(ChefHub::handlers(), QStringList{"OnOrderChanged"});
        // Building both hubs must not send anything: connecting is a separate step.
        QCOMPARE(service->count(), 0);
    }

    // ---- readers ----

    void roleReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        // username|password|pin|hasPin
        QTest::addColumn<QString>("login");

        const QJsonObject base = roleJson(BranchMemberType::kiosk);
        QTest::newRow("pin and hasPin without key") << base << true << "||1234|1";
        // The PIN text is read, but without hasPin the role counts as having none.
        QTest::newRow("without hasPin: no PIN") << without(base, {"hasPin"}) << true << "||1234|0";
        // With no key, pin is required; a role that has neither is refused.
        QTest::newRow("without key and pin fails") << without(base, {"pin"}) << false << QString();
        // The key wins over the plain field: the PIN becomes 0852 although pin holds 1234. The
        // password checks that code points outside the basic plane survive the reversal.
        QTest::newRow("key with a PIN")
            << with(base, {{"key", keyOf("кассир1", "p@ss😀w", "0852", "1")}}) << true << "кассир1|p@ss😀w|0852|1";
        // The flag inside the key also wins, since the base object says hasPin is true.
        QTest::newRow("key without a PIN") << with(base, {{"key", keyOf("user", "pw", "0852", "0")}}) << true << "user|pw|0852|0";
        // A key that cannot be read leaves no login and no PIN (the role fails closed).
        QTest::newRow("key that is not Base64 fails closed")
            << with(base, {{"key", "%%% not base64 %%%"}}) << true << "|||0";
        // The Base64 is valid, but the bytes FF FE cannot occur in UTF-8. The plain pin 1234 is
        // not used as a substitute, so the login stays empty.
        QTest::newRow("key that is not UTF-8 fails closed")
            << with(base, {{"key", QString::fromLatin1(QByteArray("\xff\xfe|1|").toBase64())}}) << true << "|||0";
        // Two parts where four are expected. The parts that are present are not used either.
        QTest::newRow("key with two parts fails closed")
            << with(base, {{"key", QString::fromLatin1(QByteArray("resu|1|wp").toBase64())}}) << true << "|||0";
        // A key of the wrong JSON type fails the whole role, unlike a text that cannot be read,
        // which still gives a role without a login.
        QTest::newRow("key that is not text fails") << with(base, {{"key", 5}}) << false << QString();
        QTest::newRow("null key reads pin") << with(base, {{"key", QJsonValue::Null}}) << true << "||1234|1";
        QTest::newRow("type out of range fails") << with(base, {{"memberType", 5}}) << false << QString();
        QTest::newRow("lang missing fails") << without(base, {"lang"}) << false << QString();
        QTest::newRow("name as number fails") << with(base, {{"name", 3}}) << false << QString();
        // An error in a nested kiosk or section fails the role; it is not replaced by default
        // settings.
        QTest::newRow("a malformed kiosk fails") << with(base, {{"kiosk", without(kioskJson(), {"printerName"})}}) << false << QString();
        QTest::newRow("a malformed section fails") << with(base, {{"section", without(sectionJson(), {"hint"})}}) << false << QString();
    }

    void roleReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        QFETCH(QString, login);
        QString why;
        const auto role = BranchMember::fromJson(json, &why);
        QCOMPARE(role.has_value(), ok);
        // The reason is empty exactly when the role was read, so neither a silent failure nor a
        // leftover message passes.
        QCOMPARE(why.isEmpty(), ok);
        if (ok) {
            // The three texts are filled in together, so a percent sign in one of them is not
            // taken as a place for the next. The flag follows as 0 or 1.
            QCOMPARE(QStringLiteral("%1|%2|%3|%4").arg(role->username, role->password, role->pin).arg(int(role->hasPin)), login);
            QVERIFY(role->isSaved);
        }
    }

    void roleSettings()
    {
        auto role = BranchMember::fromJson(roleJson(BranchMemberType::chef));
        QVERIFY(role);
        QCOMPARE(role->kiosk, Kiosk());
        QCOMPARE(role->section, Section());
        QVERIFY(!role->isNotified);
        QVERIFY(!role->name);

        // The empty id makes isSaved false below, whereas the roles in roleReader() have an id and
        // count as saved.
        role = BranchMember::fromJson(with(roleJson(BranchMemberType::kiosk, ""),
                                           {{"kiosk", with(kioskJson(), {{"isKass", true}, {"devport", "COM3"}})},
                                            {"section", sectionJson()},
                                            {"isNotified", true}}));
        QVERIFY(role);
        QVERIFY(!role->isSaved);
        QVERIFY(role->isNotified);
        QVERIFY(role->kiosk.isKass);
        QCOMPARE(role->kiosk.printerName, QStringLiteral("POS-80"));
        QCOMPARE(role->kiosk.devport, std::optional<QString>(QStringLiteral("COM3")));
        QCOMPARE(role->section.name, QStringLiteral("Халуун"));
    }

    void kioskReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("isKass");
        QTest::newRow("isKass missing") << kioskJson() << true << false;
        QTest::newRow("a cash desk") << with(kioskJson(), {{"isKass", true}}) << true << true;
        QTest::newRow("isKass as text fails") << with(kioskJson(), {{"isKass", "true"}}) << false << false;
        // The type of isAds is checked although its value is not kept, as the next row shows, so a
        // text there still fails the kiosk.
        QTest::newRow("isAds must be a boolean") << with(kioskJson(), {{"isAds", "yes"}}) << false << false;
        QTest::newRow("isAds read and dropped") << with(kioskJson(), {{"isAds", true}}) << true << false;
        QTest::newRow("floorNo missing fails") << without(kioskJson(), {"floorNo"}) << false << false;
        QTest::newRow("payment methods")
            << with(kioskJson(), {{"paymentMethods", QJsonArray{QJsonObject{{"id", "pm"}, {"kioskId", "kiosk-1"}, {"name", "QPay"},
                                                                              {"isMatched", true}, {"paymentType", 12}, {"order", 1},
                                                                              {"imgUrl", QJsonValue::Null}}}}})
            << true << false;
        // One incomplete method fails the whole kiosk; it is not skipped from the list.
        QTest::newRow("a payment method without order fails")
            << with(kioskJson(), {{"paymentMethods", QJsonArray{QJsonObject{{"id", "pm"}, {"kioskId", "k"}, {"name", "QPay"},
                                                                              {"isMatched", true}, {"paymentType", 12}}}}})
            << false << false;
    }

    void kioskReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        QFETCH(bool, isKass);
        const auto kiosk = Kiosk::fromJson(json);
        QCOMPARE(kiosk.has_value(), ok);
        if (ok) {
            QCOMPARE(kiosk->isKass, isKass);
            QVERIFY(kiosk->terminalId.isEmpty());
        }
    }

    void deviceReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("complete") << deviceJson() << true;
        // Null roles mean the same as no roles, while a list with one bad role fails the device.
        QTest::newRow("roles null") << with(deviceJson(), {{"branchMembers", QJsonValue::Null}}) << true;
        QTest::newRow("auth missing fails") << without(deviceJson(), {"auth"}) << false;
        QTest::newRow("platform out of range fails") << with(deviceJson(), {{"platform", 6}}) << false;
        QTest::newRow("platform as text fails") << with(deviceJson(), {{"platform", "windows"}}) << false;
        QTest::newRow("flag missing fails") << without(deviceJson(), {"useSearch"}) << false;
        QTest::newRow("a bad role fails") << with(deviceJson(), {{"branchMembers", QJsonArray{QJsonObject{{"id", "r"}}}}}) << false;
    }

    void deviceReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        // Each row gets a version, which the reader has to ignore. The empty version further down
        // therefore shows that the field was skipped and not just absent.
        const auto device = Device::fromJson(with(json, {{"version", "9.9.9"}}));
        QCOMPARE(device.has_value(), ok);
        if (ok) {
            QCOMPARE(device->platform, DevicePlatform::windows);
            QVERIFY(device->version.isEmpty()); // not read
            QVERIFY(device->branchMembers.isEmpty());
        }
    }

    // A successful result without data gives an empty value from each reader, so callers need no
    // separate branch for it.
    void readersWithoutData()
    {
        const MyResult nothing = MyResult::success();
        QCOMPARE(*dataToBranchMembers(nothing), QList<BranchMember>());
        QCOMPARE(*dataToDevice(nothing), Device());
        QCOMPARE(dataToDevice(nothing)->platform, DevicePlatform::other);
        QCOMPARE(*dataToSection(nothing), Section());
        QCOMPARE(*dataToChefOrders(nothing), QList<ChefOrder>());
        // An empty object is still the wrong shape for a list. It has to fail and must not pass as
        // an empty list.
        MyResult list = MyResult::success();
        list.data = QJsonObject{};
        QVERIFY(!dataToBranchMembers(list));
        QVERIFY(!dataToChefOrders(list));
    }

    void sectionReader_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("ok");
        QTest::newRow("complete") << sectionJson() << true;
        QTest::newRow("hint missing fails") << without(sectionJson(), {"hint"}) << false;
        // A fraction is refused and not cut down to floor 1.
        QTest::newRow("floorNo fractional fails") << with(sectionJson(), {{"floorNo", 1.5}}) << false;
        // A null name is accepted, but the price is required, as the next row shows.
        QTest::newRow("products")
            << with(sectionJson(), {{"products", QJsonArray{QJsonObject{{"price", 4500.0}, {"isMatched", true}, {"name", QJsonValue::Null}}}}})
            << true;
        QTest::newRow("a product without price fails")
            << with(sectionJson(), {{"products", QJsonArray{QJsonObject{{"isMatched", true}}}}}) << false;
    }

    void sectionReader()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, ok);
        QCOMPARE(Section::fromJson(json).has_value(), ok);
    }

    void chefOrderReader_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("address");
        QTest::addColumn<qint64>("arrivalMs");

        const QJsonObject base = rowJson("A", "i-1");
        // An order without table or address gets these two display texts in their place.
        QTest::newRow("defaults") << base << true << "None" << "Хоосон" << qint64(0);
        // An empty table number and a null address are treated like absent ones.
        QTest::newRow("empty table, null address")
            << with(base, {{"tableNo", ""}, {"address", QJsonValue::Null}}) << true << "None" << "Хоосон" << qint64(0);
        QTest::newRow("table and address")
            << with(base, {{"tableNo", "12"}, {"address", "Сүхбаатар 1"}}) << true << "12" << "Сүхбаатар 1" << qint64(0);
        // Two parts are minutes and seconds: 1:30 is 90 seconds, so 90000 ms. With three parts the
        // first one would be hours.
        QTest::newRow("arrival minutes and seconds") << with(base, {{"arrivalTime", "1:30"}}) << true << "None" << "Хоосон" << qint64(90000);
        // Ten hours are 36000000 ms, and the fraction .500000 adds 500.
        QTest::newRow("arrival with fraction")
            << with(base, {{"arrivalTime", "10:00:00.500000"}}) << true << "None" << "Хоосон" << qint64(36000500);
        QTest::newRow("arrival not a duration fails") << with(base, {{"arrivalTime", "soon"}}) << false << "" << "" << qint64(0);
        QTest::newRow("date not a date fails") << with(base, {{"date", "yesterday"}}) << false << "" << "" << qint64(0);
        QTest::newRow("qty missing fails") << without(base, {"qty"}) << false << "" << "" << qint64(0);
        // Status 8 and, in the next row, device type 2 have no enum value, so the row fails
        // instead of carrying an unknown number along.
        QTest::newRow("line status out of range fails") << with(base, {{"orderStatus", 8}}) << false << "" << "" << qint64(0);
        QTest::newRow("device type out of range fails") << with(base, {{"deviceType", 2}}) << false << "" << "" << qint64(0);
        QTest::newRow("dayNo missing fails") << without(base, {"dayNo"}) << false << "" << "" << qint64(0);
    }

    void chefOrderReader()
    {
        QFETCH(QJsonObject, row);
        QFETCH(bool, ok);
        QFETCH(QString, table);
        QFETCH(QString, address);
        QFETCH(qint64, arrivalMs);
        const auto order = ChefOrder::fromJson(row);
        QCOMPARE(order.has_value(), ok);
        // Rows that fail hold placeholders in the remaining columns, and there is no order to
        // compare them with.
        if (!ok)
            return;
        QCOMPARE(order->tableNo, table);
        QCOMPARE(order->address, address);
        QCOMPARE(std::chrono::duration_cast<std::chrono::milliseconds>(order->arrivalTime).count(), arrivalMs);
        QCOMPARE(order->orderType, OrderType::pickup);
        QCOMPARE(order->deviceType, SaleDeviceType::desktop);
        // fromJson() turns one row into an order with one line. Joining the rows of an order is
        // the work of dataToChefOrders().
        QCOMPARE(order->items.size(), 1);
        QCOMPARE(order->items.first().qty, 2.5);
        QCOMPARE(order->items.first().orderStatus, OrderStatus::paid);
        QVERIFY(order->items.first().imageUrl.isEmpty());
    }

    void chefRowsGroupByOrderNumber()
    {
        MyResult r = MyResult::success();
        // The second line of A comes after B. It has to join the first order and not open a third
        // one.
        r.data = QJsonArray{rowJson("A", "a-1"), rowJson("B", "b-1"), rowJson("A", "a-2")};
        const auto orders = dataToChefOrders(r);
        QVERIFY(orders);
        QCOMPARE(orders->size(), 2);
        QCOMPARE(orders->at(0).no, QStringLiteral("A"));
        QCOMPARE(orders->at(0).items.size(), 2);
        QCOMPARE(orders->at(0).items.at(1).memberSaleItemId, QStringLiteral("a-2"));
        QCOMPARE(orders->at(1).items.size(), 1);
    }

    // ---- local service ----

    void localServiceVersion_data()
    {
        // The deciding question is whether the service gave a readable envelope. If it did, even
        // with status false, it is alive and is not restarted; any other outcome leads to one
        // restart.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("answer with status true") << "ok" << "2.4.1" << false;
        QTest::newRow("answer with status false") << "false" << "" << false;
        QTest::newRow("status 500") << "500" << "" << true;
        QTest::newRow("unreadable body") << "garbage" << "" << true;
        // The status is the text "true" and not a boolean, so the reply is no envelope and its
        // version 2.4.1 is not taken over.
        QTest::newRow("not an envelope") << "shapeless" << "" << true;
        QTest::newRow("connection refused") << "refuse" << "" << true;
        QTest::newRow("no answer") << "stall" << "" << true;
    }

    void localServiceVersion()
    {
        QFETCH(QString, how);
        QFETCH(QString, version);
        QFETCH(bool, restarted);

        FakeLocalService local;
        QVERIFY(local.start());
        local.useInSettings();
        LocalServiceProcess process; // no program: a restart is only counted
        process.setGraceMs(0);
        // LocalService keeps this pointer, but the object lives only as long as this function. It
        // is set back to null before the first check of the answer, because a failed check returns
        // early.
        LocalService::setProcess(&process);
        const int receiveTimeout = AppSettings::instance().receiveTimeoutMs;
        // With 300 ms the stalled case ends quickly. The old limit is put back after the call, as
        // the settings are shared with later tests.
        AppSettings::instance().receiveTimeoutMs = 300;
        // A recognisable earlier version, to see that a call without a version leaves the last
        // known one in place.
        Utils::state().setLocalServiceVersion(QStringLiteral("kept-before"));

        if (how == QLatin1String("false"))
            local.script(FakeLocalService::getVersion, FakeReply::failure(QStringLiteral("busy")));
        else if (how == QLatin1String("500"))
            local.script(FakeLocalService::getVersion, FakeReply::raw(500, "oops"));
        else if (how == QLatin1String("garbage"))
            local.script(FakeLocalService::getVersion, FakeReply::raw(200, "<html>", "text/html"));
        else if (how == QLatin1String("shapeless"))
            local.script(FakeLocalService::getVersion, FakeReply::json(QJsonObject{{"status", "true"}, {"data", "2.4.1"}}));
        else if (how == QLatin1String("refuse"))
            local.refuse();
        else if (how == QLatin1String("stall")) {
            FakeReply stall;
            stall.stall = true;
            local.script(FakeLocalService::getVersion, stall);
        }

        // The process has no program, so a restart logs a warning. An expected message that does
        // not appear also fails the test, so it is announced only for the rows that restart.
        if (restarted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not an executable file"));
        const auto answer = await(LocalService::getVersion());
        AppSettings::instance().receiveTimeoutMs = receiveTimeout;
        LocalService::setProcess(nullptr);
        QVERIFY(answer);
        QCOMPARE(*answer, version);
        QCOMPARE(process.startCount(), restarted ? 1 : 0);
        QCOMPARE(LocalService::version(), version.isEmpty() ? QStringLiteral("kept-before") : version);

        // A refused connection leaves nothing to record. In the other cases exactly one request
        // must have arrived, so a failure is not followed by a second try.
        if (how != QLatin1String("refuse")) {
            QCOMPARE(local.count(), 1);
            const RecordedRequest sent = local.last();
            QCOMPARE(sent.method, QByteArray("GET"));
            QCOMPARE(sent.path, QString()); // the root, "/"
            // The operation is named by a header and not by the path, which is just the root.
            QCOMPARE(sent.header("getVersion"), QByteArray("need"));
            QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
            QCOMPARE(FakeLocalService::operationOf(sent), FakeLocalService::getVersion);
        }
    }

    void restartStartsTheProgramByPathAndStopsOnlyIt()
    {
#if !defined(Q_OS_LINUX)
        QSKIP("uses a shell script and /proc");
#else
        QTemporaryDir dir;
        // The script writes its arguments to this file. The marker would be created only if a
        // shell ran the $(touch ...) argument.
        const QString record = dir.filePath(QStringLiteral("arguments.txt"));
        const QString marker = dir.filePath(QStringLiteral("touched"));
        const QString program = dir.filePath(QStringLiteral("local-service"));
        {
            // The inner scope closes the script before it is started. Linux refuses to execute a
            // file that is still open for writing.
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // Prints one argument per line. exec then replaces the shell with sleep under the same
            // pid, so stopping that pid ends the program itself and leaves no child behind.
            script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + "'\nexec sleep 30\n");
        }
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Another program of the same kind that this layer did not start.
        QProcess other;
        other.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(TestSupport::waitForStart(other));

        LocalServiceProcess process;
        // Checks the default wait of 700 ms once, then shortens it so that the restarts do not
        // slow the test.
        QCOMPARE(process.graceMs(), 700);
        process.setGraceMs(20);
        process.setProgram(program);
        // Blanks at both ends, a command substitution and a semicolon are all things that a shell
        // would alter or act on.
        const QStringList arguments{QStringLiteral(" start "), QStringLiteral("$(touch ") + marker + QLatin1Char(')'),
                                    QStringLiteral("a b; rm -rf x")};
        process.setArguments(arguments);

        auto ok = await(process.restart());
        QVERIFY(ok && *ok);
        const qint64 first = process.processId();
        QVERIFY(processAlive(first));
        // Gives an empty text while the file does not exist yet. The script writes it some time
        // after restart() has returned, hence the repeated comparison.
        auto written = [&record] {
            QFile f(record);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        // Each argument arrived as it was given; nothing was interpreted by a shell.
        QTRY_COMPARE(written(), arguments.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QVERIFY(!QFile::exists(marker));

        // A second restart replaces the process it started, and only that one.
        ok = await(process.restart());
        QVERIFY(ok && *ok);
        const qint64 second = process.processId();
        QVERIFY(second != first);
        // The old process must be gone by the time restart() finishes, so two instances do not run
        // side by side.
        QVERIFY(!processAlive(first));
        QVERIFY(processAlive(second));
        // The other sleep is the control: stopping by program name would have ended it too.
        QCOMPARE(other.state(), QProcess::Running);

        QVERIFY(TestSupport::await(process.stop()));
        QVERIFY(!process.isRunning());
        QVERIFY(!processAlive(second));
        QCOMPARE(other.state(), QProcess::Running);
        other.kill();
        QVERIFY(TestSupport::waitForEnd(other));

        // No path lookup: a bare name or a relative path is not started.
        for (const QString &bad : {QStringLiteral("sleep"), QStringLiteral("service/Vurn.Local.Client")}) {
            process.setProgram(bad);
            // Announced inside the loop, because one call covers one message and each name logs
            // its own.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not an executable file"));
            ok = await(process.restart());
            // The call completes and reports false. sleep does exist on the search path, so this
            // shows that the path is not searched.
            QVERIFY(ok && !*ok);
            QVERIFY(!process.isRunning());
        }
#endif
    }

    void overlappingRestartsStartOnce()
    {
#if !defined(Q_OS_LINUX)
        QSKIP("uses /bin/sleep");
#else
        LocalServiceProcess process;
        process.setProgram(QStringLiteral("/bin/sleep"));
        process.setArguments({QStringLiteral("30")});
        process.setGraceMs(50);
        QSignalSpy started(&process, &LocalServiceProcess::started);
        // Both calls are made before either is awaited, so the second begins while the first is
        // still under way.
        auto a = process.restart();
        auto b = process.restart();
        const auto first = await(std::move(a));
        const auto second = await(std::move(b));
        QVERIFY(first && *first);
        // The second caller is told of success as well, although it caused no start: the signal
        // and the counter both stay at 1.
        QVERIFY(second && *second);
        QCOMPARE(started.count(), 1);
        QCOMPARE(process.startCount(), 1);
#endif
    }

    void defaultProgramPathIsAbsolute()
    {
        const QString saved = AppSettings::instance().localServiceProgram;
        // An empty setting selects the default path, which must be absolute because the process
        // refuses a relative one.
        AppSettings::instance().localServiceProgram.clear();
        QVERIFY(QFileInfo(LocalService::programPath()).isAbsolute());
        QVERIFY(LocalService::programPath().contains(QLatin1String("/service/Vurn.Local.Client")));
        AppSettings::instance().localServiceProgram = QStringLiteral("/opt/vurn/local-service");
        QCOMPARE(LocalService::programPath(), QStringLiteral("/opt/vurn/local-service"));
        // The settings object is shared by the whole program, so the value found at the beginning
        // is put back.
        AppSettings::instance().localServiceProgram = saved;

        // The variable is read when settings are loaded, so load() is called after it is set. It
        // is removed again so that no later load picks it up.
        qputenv("VURN_LOCAL_SERVICE_PROGRAM", "/opt/vurn/from-env");
        QCOMPARE(AppSettings::load().localServiceProgram, QStringLiteral("/opt/vurn/from-env"));
        qunsetenv("VURN_LOCAL_SERVICE_PROGRAM");
    }
};

// The tests need an event loop for the network, the processes and the awaited calls, but no
// window, so a core application object is enough.
QTEST_GUILESS_MAIN(TestDeviceHub)
#include "tst_deviceHub.moc"
