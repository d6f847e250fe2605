/*
 * Runs a DeviceHub against fake hub and main services inside the test process and checks its
 * state, its signals, its log lines and the calls that reach the servers. Each test gets a new hub
 * and new servers from init(), and cleanup() takes them down again. Roles enter the hub by a
 * scripted reply to reqMembers() or by a push from the fake server, and the tests then read them
 * back from the hub. Sign-in state lives in process-wide objects such as Utils::state() and
 * DataProvider, so it is reset before each test. Time is shortened by a scheduler that records the
 * reconnect delays.
 */
#include "appSettings.h"
#include "dataProvider.h"
#include "demoDevices.h"
#include "deviceHub.h"
#include "dtbLink.h"
#include "fakeHubServer.h"
#include "fakeMainService.h"
#include "fakePlatform.h"
#include "hubPayload.h"
#include "member.h"
#include "methodChannel.h"
#include "preferences.h"
#include "serviceFixture.h"
#include "testSupport.h"
#include "utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <qcoro/qcorotimer.h>

using TestSupport::await;

namespace {
// Hex digits only, so the same string can serve as a regular expression without escaping when the
// log is searched for it.
const QString code = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

// Builds a role in the form the service sends. Only id and type vary; branch, member and device
// are the same in each, so roles built here differ by what a test passes in.
QJsonObject roleJson(const QString &id, int type)
{
    return {{"id", id},          {"branchId", "branch-1"}, {"memberId", "member-1"}, {"deviceId", "device-1"},
            {"name", QJsonValue::Null}, {"memberType", type}, {"lang", "mn"},       {"pin", "1234"},
            {"hasPin", false}};
}

// Keeps the hub's order, so a comparison with an expected list checks the order of the roles as
// well as which ones are held.
QStringList roleIds(const DeviceHub &hub)
{
    QStringList out;
    for (const BranchMember &role : hub.branchMembers())
        out << role.id;
    return out;
}

// The card reader's channel: answers "bluetooth.isConnected" after a short while, or never.
class FakeReaderChannel final : public MethodChannel
{
public:
    QString name() const override { return DtbLink::methodChannelName; }
    QCoro::Task<Answer> invokeMethod(QString method, QJsonValue) override
    {
        calls << method;
        // Both flags are copied before the coroutine suspends. A call already waiting keeps the
        // answer it began with, and it does not touch the channel's fields when it resumes, even
        // if the channel has gone by then.
        const bool silent = this->silent;
        const bool connected = this->connected;
        // "Never" is 60 seconds, far beyond the timeout the test sets. The usual 20 ms still makes
        // the caller truly wait, so the answer does not arrive within the call itself.
        co_await QCoro::sleepFor(std::chrono::milliseconds(silent ? 60000 : 20));
        co_return Answer{true, QJsonValue(connected), {}};
    }
    bool connected = true;
    bool silent = false;
    QStringList calls;
};
} // namespace

class TestDeviceHubLive : public QObject
{
    Q_OBJECT

    MainServiceFixture service;
    FakeHubServer *server = nullptr;
    DeviceHub *hub = nullptr;
    FakeDeviceInfo *info = nullptr;
    // The reconnect delays the hub asked for, in order.
    QList<int> delays;

    // Roles held before a push.
    void holdRoles(const QJsonArray &roles)
    {
        // The reply is scripted first because reqMembers() fetches the roles from this endpoint.
        // The size check then shows that each role in the array was readable, so a test starts
        // from a known list.
        service->script("POST", QStringLiteral("device/members"), FakeReply::envelope(roles));
        const auto r = await(hub->reqMembers());
        QVERIFY(r && r->status);
        QCOMPARE(hub->branchMembers().size(), roles.size());
    }

    // joins is the total the current server has recorded, not the number of new ones. The count is
    // polled because it is read on the server's side of the connection.
    void startAndJoin(int joins = 1)
    {
        QVERIFY(await(hub->start()));
        QCOMPARE(hub->state(), DeviceHub::State::Connected);
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Join")).size(), joins);
    }

private slots:
    void initTestCase() { TestSupport::isolate(); }

    // The server runs before its URL is taken, and the scheduler is installed before a test can
    // call start(), so no delay escapes the recording. The hub itself stays idle until a test
    // starts it.
    void init()
    {
        TestSupport::freshState();
        Preferences::useMemory();
        QVERIFY(service.start());
        server = new FakeHubServer(this);
        QVERIFY(server->start());
        info = new FakeDeviceInfo(code);
        hub = new DeviceHub(server->hubUrl(QStringLiteral("deviceHub")), nullptr);
        // One test object serves all the test functions, so delays left from the previous one
        // would otherwise show up in the comparisons.
        delays.clear();
        // Reconnect delays are recorded and run a thousand times faster: no test waits for real seconds.
        hub->connection()->setScheduler([this](int ms, QObject *context, std::function<void()> fire) {
            delays << ms;
            // Whole-number division: 2000 becomes 2 ms and 30000 becomes 30 ms. Passing context
            // ties the timer to that object, so a retry still pending does not fire once the
            // object is destroyed.
            QTimer::singleShot(ms / 1000, context, std::move(fire));
        });
    }

    // The hub goes first, so it does not see its server vanish and begin to reconnect. The
    // pointers may be null here, which delete accepts. Clearing the channel also covers a test
    // that stopped at a failed check while its local channel was still registered.
    void cleanup()
    {
        delete hub;
        hub = nullptr;
        delete server;
        server = nullptr;
        delete info;
        info = nullptr;
        service.stop();
        MethodChannel::registerChannel(DtbLink::methodChannelName, nullptr);
    }

    void builtWithItsPathAndDelays()
    {
        QCOMPARE(hub->connection()->url().path(), QStringLiteral("/deviceHub"));
        QCOMPARE(hub->connection()->reconnectDelays(), (QList<int>{2000, 5000, 10000, 20000, 30000}));
        QCOMPARE(hub->stateName(), QStringLiteral("Disconnected"));
        // Building the hub makes no contact with the server; that begins with start().
        QVERIFY(server->negotiations().isEmpty());
    }

    void startJoinsWithTheDeviceCode()
    {
        QSignalSpy changed(hub, &DeviceHub::changed);
        // The device code is printed only shortened.
        QTest::ignoreMessage(QtInfoMsg, "Attempting to join with device code: 0f1e2d…");
        // An ignoreMessage() is also an expectation: the test fails if the message never comes. It
        // must therefore be registered before the call that prints it.
        QTest::ignoreMessage(QtInfoMsg, "Successfully joined hub.");
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^DeviceHub started successfully. Connection ID: .+"));
        QTest::failOnWarning(QRegularExpression(code));
        startAndJoin();
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).first().arguments, QJsonArray{code});
        QCOMPARE(hub->connectionId(), server->connectionIds(QStringLiteral("deviceHub")).value(0));
        // Needed beside the comparison above: value(0) on an empty list gives an empty string,
        // which would equal an empty connection id.
        QVERIFY(!hub->connectionId().isEmpty());
        QCOMPARE(changed.count(), 1);

        // Started: a second start is ignored.
        QTest::ignoreMessage(QtInfoMsg, "Hub start() called but state is already Connected. Ignoring.");
        QVERIFY(await(hub->start()));
        QCOMPARE(server->negotiations().size(), 1);
    }

    void startWhileConnectingIsRefused()
    {
        // A QCoro task runs at once up to its first suspension, so the state is already Connecting
        // here although the event loop has not run. The task is kept so that it can be awaited
        // below.
        QCoro::Task<> first = hub->start();
        QCOMPARE(hub->state(), DeviceHub::State::Connecting);
        QTest::ignoreMessage(QtInfoMsg, "Hub start() called but state is already Connecting. Ignoring.");
        QSignalSpy changed(hub, &DeviceHub::changed);
        QVERIFY(await(hub->start()));
        // Checked before the first start is awaited, because that start emits changed itself when
        // it completes.
        QCOMPARE(changed.count(), 0);
        QVERIFY(await(std::move(first)));
        QCOMPARE(hub->state(), DeviceHub::State::Connected);
        QCOMPARE(server->negotiations().size(), 1);
    }

    void failedStartIsPrintedAndNotified()
    {
        server->refuseNegotiation();
        QSignalSpy changed(hub, &DeviceHub::changed);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error starting Hub connection: .+"));
        // A failed start still completes its task, so the await succeeds; the failure shows in the
        // state, the log line and offline().
        QVERIFY(await(hub->start()));
        QCOMPARE(hub->state(), DeviceHub::State::Disconnected);
        QCOMPARE(changed.count(), 1);
        QVERIFY(server->invocations().isEmpty());
        QVERIFY(hub->offline());
        // Nobody has to open a screen: the start is tried again after the last delay, again
        // and again, until the service answers.
        QTRY_VERIFY(server->negotiations().size() >= 4);
        // The fourth negotiation can only follow three scheduled retries. Their delay is 30000,
        // not the 2000 that begins a reconnect, because this hub has never been connected.
        QVERIFY(delays.size() >= 3);
        QCOMPARE(delays.first(), 30000);
        QVERIFY(hub->offline());
        server->allowNegotiation();
        QTRY_COMPARE(hub->state(), DeviceHub::State::Connected);
        // One join in total: the refused attempts ended at negotiation and never got as far as
        // joining.
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Join")).size(), 1);
        QVERIFY(!hub->offline());
    }

    void failedJoinIsPrinted()
    {
        server->setError(QStringLiteral("Join"), QStringLiteral("no such device"));
        QTest::ignoreMessage(QtInfoMsg, "Error invoking 'Join' method: no such device");
        QVERIFY(await(hub->start()));
        // A refused join is only printed; the connection stays up and the state remains Connected.
        QCOMPARE(hub->state(), DeviceHub::State::Connected);
    }

    void droppedHubRejoinsWithTheCodeReadAgain()
    {
        startAndJoin();
        const QString first = hub->connectionId();
        // The platform now reports another code: the join after the reconnect reads it again.
        info->code = QStringLiteral("ffeeddccbbaa99887766554433221100");
        QSignalSpy changed(hub, &DeviceHub::changed);
        QTest::ignoreMessage(QtInfoMsg, "Hub connection reconnecting...");
        QTest::ignoreMessage(QtInfoMsg, "Hub connection reconnected!");
        server->dropAll();
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Join")).size(), 2);
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).last().arguments, QJsonArray{info->code});
        // A single entry means the first retry, after 2 ms of real time, already succeeded.
        QCOMPARE(delays, QList<int>{2000});
        QTRY_COMPARE(hub->state(), DeviceHub::State::Connected);
        QVERIFY(hub->connectionId() != first);
        // The id the hub reports must be the one the last Join came in on, not merely a different
        // one from before.
        QCOMPARE(hub->connectionId(), server->invocationsOf(QStringLiteral("Join")).last().connectionId);
        QVERIFY(changed.count() >= 2);
    }

    // An unattended kiosk outlives any outage: past the last delay it keeps trying at that delay,
    // says it is offline meanwhile, and comes back when the service does.
    void aLongOutageEndsInAReconnect()
    {
        startAndJoin();
        // The hub keeps the URL it was built with, so the replacement server has to listen on this
        // same port.
        const quint16 port = server->port();
        QSignalSpy connection(hub, &DeviceHub::connectionChanged);
        QTest::ignoreMessage(QtInfoMsg, "Hub connection reconnecting...");
        // The service stops: its connections are cut and its port refuses.
        delete server;
        // Cleared at once so that cleanup() does not delete the server a second time if a check
        // below fails.
        server = nullptr;
        QTRY_VERIFY(hub->offline());
        QTRY_VERIFY_WITH_TIMEOUT(delays.size() >= 8, 10000);
        // Five configured delays, then the last one repeated. With the scheduler these add up to
        // 157 ms of waiting; the longer timeout above leaves room for the failing attempts in
        // between.
        QCOMPARE(delays.mid(0, 8), (QList<int>{2000, 5000, 10000, 20000, 30000, 30000, 30000, 30000}));
        QCOMPARE(hub->state(), DeviceHub::State::Reconnecting);
        QVERIFY(hub->offline());
        QVERIFY(connection.count() >= 1);

        // The service is back on its address: the hub reconnects and joins by itself.
        server = new FakeHubServer(this);
        QCOMPARE(server->start(port), port);
        QTest::ignoreMessage(QtInfoMsg, "Hub connection reconnected!");
        QTRY_COMPARE_WITH_TIMEOUT(hub->state(), DeviceHub::State::Connected, 10000);
        // The new server starts with an empty record, so the rejoin counts as its first Join, not
        // its second.
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Join")).size(), 1);
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).first().arguments, QJsonArray{code});
        QVERIFY(!hub->offline());
    }

    // ---- server calls ----

    void onDeviceChanged_data()
    {
        QTest::addColumn<QJsonArray>("arguments");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<bool>("notified");
        QTest::addColumn<bool>("signedOut");

        // The expected list for rows whose push must leave the roles as holdRoles() set them.
        const QStringList held{"held-kiosk"};
        QTest::newRow("a role list")
            << QJsonArray{HubPayload::encode(QJsonArray{roleJson("new-chef", 0), roleJson("new-kiosk", 2)})}
            << QStringList{"new-chef", "new-kiosk"} << true << false;
        QTest::newRow("an empty list clears and signs out") << QJsonArray{HubPayload::encode(QJsonArray{})} << QStringList{}
                                                            << true << true;
        QTest::newRow("no arguments: nothing") << QJsonArray{} << held << false << false;
        QTest::newRow("not Base64: roles kept") << QJsonArray{"%%%garbage%%%"} << held << false << false;
        QTest::newRow("not JSON: roles kept") << QJsonArray{QString::fromLatin1(QByteArray("[{").toBase64())} << held << false
                                              << false;
        QTest::newRow("not a list: roles kept") << QJsonArray{HubPayload::encode(QJsonObject{{"id", "x"}})} << held << false
                                                << false;
        QTest::newRow("null: roles kept") << QJsonArray{HubPayload::encode(QJsonValue::Null)} << held << false << false;
        // One unreadable entry rejects the whole push: the valid role "ok" is not taken over
        // either.
        QTest::newRow("a role that does not read: roles kept")
            << QJsonArray{HubPayload::encode(QJsonArray{roleJson("ok", 2), QJsonObject{{"id", "broken"}}})} << held << false
            << false;
        QTest::newRow("an argument that is not text: roles kept") << QJsonArray{42} << held << false << false;
    }

    void onDeviceChanged()
    {
        QFETCH(QJsonArray, arguments);
        QFETCH(QStringList, roles);
        QFETCH(bool, notified);
        QFETCH(bool, signedOut);

        holdRoles({roleJson("held-kiosk", 2)});
        // Token and member are set beforehand so that signing out is visible; with nothing held,
        // both outcomes would look the same.
        Member::setToken(QStringLiteral("held-token"));
        Member remembered;
        remembered.id = QStringLiteral("member-1");
        remembered.phone = QStringLiteral("99119911");
        Member::set(remembered);
        QCOMPARE(DataProvider::instance()->member().id, QStringLiteral("member-1"));
        startAndJoin();

        QSignalSpy changed(hub, &DeviceHub::changed);
        QTest::ignoreMessage(QtInfoMsg, "_onDeviceChanged working");
        // A push without arguments is passed over silently, while an unreadable argument must also
        // produce this warning.
        if (!notified && !arguments.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^a role push could not be read; the roles are kept:"));
        server->push(QStringLiteral("OnDeviceChanged"), arguments, QStringLiteral("deviceHub"));
        if (notified)
            QTRY_COMPARE(changed.count(), 1);
        // A push that changes nothing is followed by one that does, so its silence is seen.
        server->push(QStringLiteral("OnHallVoiceChanged"), QJsonArray{1}, QStringLiteral("deviceHub"));
        // The hall voice push always adds one signal, so a role list gives 1 + 1 = 2 and a kept
        // list gives 0 + 1 = 1. Once it has arrived, the role push sent before it has been handled
        // too.
        QTRY_COMPARE(changed.count(), notified ? 2 : 1);
        QCOMPARE(roleIds(*hub), roles);
        QCOMPARE(Utils::state().userToken().isEmpty(), signedOut);
        QCOMPARE(DataProvider::instance()->member().id.isEmpty(), signedOut);
        QCOMPARE(Member::get().has_value(), !signedOut);
        if (signedOut) {
            // Outside user mode the next rebuild shows the pairing screen.
            Utils::state().setAppMode(AppMode::kiosk);
            QVERIFY(hub->showQrScreen());
        }
    }

    void otherServerCalls()
    {
        holdRoles({roleJson("held-kiosk", 2)});
        startAndJoin();
        QSignalSpy changed(hub, &DeviceHub::changed);
        QSignalSpy voice(hub, &DeviceHub::hallVoiceChanged);
        QTest::ignoreMessage(QtInfoMsg, "_onHallVoiceChanged working");
        server->push(QStringLiteral("OnHallVoiceChanged"), QJsonArray{}, QStringLiteral("deviceHub"));
        QTest::ignoreMessage(QtInfoMsg, "on membersale paid working");
        server->push(QStringLiteral("OnFoodOrdered"), QJsonArray{HubPayload::encode(QJsonObject{{"id", "sale-1"}})},
                     QStringLiteral("deviceHub"));
        // Each registration covers one message, so the same text is registered again for the
        // second hall voice push.
        QTest::ignoreMessage(QtInfoMsg, "_onHallVoiceChanged working");
        server->push(QStringLiteral("OnHallVoiceChanged"), QJsonArray{true}, QStringLiteral("deviceHub"));
        // Three pushes, one signal: a hall voice call without an argument and a food order are
        // logged but emit neither signal, and the roles stay untouched.
        QTRY_COMPARE(voice.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(roleIds(*hub), QStringList{"held-kiosk"});
    }

    // ---- the demo service ----

    void demoServicePushesRoleChanges()
    {
        DemoDevices::install(*service, {DemoDevices::kiosk});
        DemoDevices::pushRoleChanges(*service, *server);
        const auto registered = await(hub->registerDevice());
        QVERIFY(registered && registered->status);
        const auto loaded = await(hub->reqMembers());
        QVERIFY(loaded && loaded->status);
        QCOMPARE(hub->branchMembers().size(), 1);
        // The hub must be connected before the roles change, since the steps below rely on pushes
        // and do not call reqMembers() again.
        startAndJoin();

        // The administrator detaches the role: the device hears of it at once.
        BranchMember role = hub->branchMembers().first();
        // Saved before the role is detached, because the kitchen role created later needs the same
        // device id to reach this hub.
        const QString deviceId = role.deviceId;
        role.deviceId = QString();
        const auto detached = await(role.requestUpdate(QStringLiteral("deviceId")));
        QVERIFY(detached && detached->status);
        QTRY_VERIFY(hub->branchMembers().isEmpty());
        Utils::state().setAppMode(AppMode::kiosk);
        QVERIFY(hub->showQrScreen());

        // ... and gives it a kitchen role.
        BranchMember chef = BranchMember::onlyType(BranchMemberType::chef);
        chef.deviceId = deviceId;
        chef.branchId = DemoDevices::demoBranchId;
        const auto created = await(chef.requestCreate());
        QVERIFY(created && created->status);
        QTRY_COMPARE(hub->branchMembers().size(), 1);
        QCOMPARE(hub->branchMembers().first().memberType, BranchMemberType::chef);
        QVERIFY(hub->branchMembers().first().canSignIn());
    }

    void demoServicePairsAnUnpairedDevice()
    {
        DemoDevices::install(*service);
        DemoDevices::pushRoleChanges(*service, *server, 10);
        QVERIFY(await(hub->registerDevice()));
        startAndJoin();
        // The device joins with no role, and the test creates none itself; the kiosk role awaited
        // next comes from the demo service through the hub.
        QVERIFY(hub->branchMembers().isEmpty());
        QTRY_COMPARE(hub->branchMembers().size(), 1);
        QCOMPARE(hub->branchMembers().first().memberType, BranchMemberType::kiosk);
    }

    // ---- roles given up and the card reader ----

    void removeDeviceMemberForgetsTheMember()
    {
        holdRoles({roleJson("r-1", 2), roleJson("r-2", 0)});
        Member::setToken(QStringLiteral("held-token"));
        QSignalSpy changed(hub, &DeviceHub::changed);
        QVERIFY(await(hub->removeDeviceMember(hub->branchMembers().first())));
        QCOMPARE(roleIds(*hub), QStringList{"r-2"});
        // Giving up one role clears the token even though the hub still holds r-2.
        QVERIFY(Utils::state().userToken().isEmpty());
        QCOMPARE(changed.count(), 1);
    }

    void cardReaderFlagIsTheFreshAnswer()
    {
        FakeReaderChannel channel;
        MethodChannel::registerChannel(DtbLink::methodChannelName, &channel);
        QSignalSpy changed(hub, &DeviceHub::changed);
        auto answer = await(hub->isConnected());
        // Tests that the await produced a result; the reader's own yes or no is inside it and is
        // compared separately.
        QVERIFY(answer);
        QCOMPARE(*answer, true);
        QVERIFY(hub->cardReaderConnected());
        QCOMPARE(channel.calls, QStringList{"bluetooth.isConnected"});
        QCOMPARE(changed.count(), 1);

        // The very next answer counts, not the one before it.
        channel.connected = false;
        answer = await(hub->isConnected());
        QVERIFY(answer);
        QCOMPARE(*answer, false);
        QVERIFY(!hub->cardReaderConnected());

        // A reader that does not answer in time is not connected.
        channel.connected = true;
        channel.silent = true;
        // 50 ms leaves room for the usual 20 ms answer but not for the silent channel's 60
        // seconds.
        AppSettings::instance().readerAnswerTimeoutMs = 50;
        QTest::ignoreMessage(QtInfoMsg, "the card reader did not answer in time");
        answer = await(hub->isConnected());
        // Set back before the checks, because a failing QVERIFY or QCOMPARE leaves the function
        // and this setting is shared by the whole process.
        AppSettings::instance().readerAnswerTimeoutMs = 3000;
        QVERIFY(answer);
        QCOMPARE(*answer, false);

        // Without a card-reader plug-in: not connected.
        MethodChannel::registerChannel(DtbLink::methodChannelName, nullptr);
        answer = await(hub->isConnected());
        QVERIFY(answer);
        QCOMPARE(*answer, false);
    }
};

QTEST_GUILESS_MAIN(TestDeviceHubLive)
#include "tst_deviceHubLive.moc"
