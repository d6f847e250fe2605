/*
 * Drives the hub client against a fake server in the same process and checks what both sides saw:
 * states, signals and log lines at the client, negotiations, handshakes and invocations at the
 * server. Before each test a fresh server is started and a client is built on its address; after
 * it, the client goes first. Reconnect waits pass through a scheduler that records the delay asked
 * for and fires a thousand times sooner. A process-wide message handler gathers the client's log
 * lines, so tests can look for the reason of an ending and for payload text that must not be
 * there.
 */
#include "appSettings.h"
#include "fakeHubServer.h"
#include "hubConnection.h"
#include "hubPayload.h"
#include "testSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>
#include <optional>

using TestSupport::await;
using State = HubConnection::State;

namespace {
// What the hub client wrote to its logging category, to check that reports are made and that
// no payload leaks into them.
QStringList *capturedLogs = nullptr;
// The handler that was active before captureLogs; messages are passed on to it, and it is put back
// at the end.
QtMessageHandler previousHandler = nullptr;

// Sorts messages by category: those of "vurn.signalr" are appended to the list behind
// capturedLogs, and the hub client's debug lines stop there. Its warnings and the messages of
// other categories also go on to the previous handler, so they still show in the test output.
void captureLogs(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message can come without a category, and qstrcmp would then have nothing to compare, hence
    // the null check first.
    const bool hubClient = context.category && qstrcmp(context.category, "vurn.signalr") == 0;
    if (hubClient && capturedLogs)
        capturedLogs->append(message);
    if (!hubClient || type != QtDebugMsg)
        previousHandler(type, context, message);
}

// Builds one message as it travels: compact JSON followed by the separator 0x1E. Leaving the
// separator out makes an unfinished record, which the tests for protocol errors do on purpose with
// hand-written text.
QString record(const QJsonObject &message)
{
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)) + QChar(0x1E);
}

// An invocation of "Count" with n as its single argument: countRecord(7) makes a handler that
// reads args.at(0) see 7. The numbers let a test tell which records arrived and in which order.
QString countRecord(int n)
{
    return record(QJsonObject{{QStringLiteral("type"), 1},
                              {QStringLiteral("target"), QStringLiteral("Count")},
                              {QStringLiteral("arguments"), QJsonArray{n}}});
}
} // namespace

// Fixture for the client's tests. Server and hub live for one test or one data row, while the log
// capture lasts for the whole run. A test that needs reconnect delays swaps the hub with
// replaceHub before it connects anything to it.
class TestHubConnection : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so counters such as negotiations() start from
    // nothing in every test.
    FakeHubServer *server = nullptr;
    // The client under test. Tests may delete or replace it; they set it to null or to a new hub,
    // because cleanup deletes whatever it points to.
    HubConnection *hub = nullptr;
    QList<int> requestedDelays;   // every reconnect delay the client asked for, in order
    // Filled by captureLogs through capturedLogs. Emptied in init, and again by tests that care
    // only about the lines from a certain moment on.
    QStringList logs;

    // A hub whose reconnect delays run a thousand times faster: 2000 ms waits 2 ms.
    HubConnection *makeHub(QList<int> delays = {})
    {
        // The address comes from the running server, so the server has to be started before this
        // is called. An empty list of delays means a lost connection is not retried.
        auto *h = new HubConnection(server->hubUrl(QStringLiteral("deviceHub")), std::move(delays), this);
        // The recorded value is the delay as asked for, while the timer gets it divided by 1000 in
        // whole numbers: 30000 waits 30 ms, and a delay below 1000 would wait 0 ms. Passing the
        // context to singleShot drops the callback if that object is gone by then.
        h->setScheduler([this](int ms, QObject *context, std::function<void()> fire) {
            requestedDelays << ms;
            QTimer::singleShot(ms / 1000, context, std::move(fire));
        });
        return h;
    }

    // Gives the test a hub with the delays it needs. Handlers, signal spies and settings such as
    // the message limit belong to the old hub and go with it, so call this before setting up any
    // of them.
    void replaceHub(QList<int> delays)
    {
        delete hub;
        hub = makeHub(std::move(delays));
    }

    // Starts the hub and runs the event loop until the result is there, for at most five seconds.
    // A refused or failed start is an ordinary result with ok false; only a start that does not
    // finish aborts the run.
    HubResult startHub()
    {
        const auto result = await(hub->start(), 5000);
        // QVERIFY returns from its function without a value, which a function returning a
        // HubResult cannot do, so a hang ends the whole run here.
        if (!result)
            qFatal("start did not finish");
        return *result;
    }

    // Like startHub, but for one call to the server: it returns once the completion or a failure
    // is known. Tests that need the call to stay open use hub->invoke directly and keep the task.
    HubResult invoke(const QString &method, const QJsonArray &arguments = {})
    {
        const auto result = await(hub->invoke(method, arguments), 5000);
        if (!result)
            qFatal("invoke did not finish");
        return *result;
    }

    // True when some captured line contains the part, with regard to case. The checks for leaked
    // payload rely on this reading single lines in full, not just their beginnings.
    bool logged(const QString &part) const
    {
        for (const QString &line : logs) {
            if (line.contains(part))
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        // The signal spies keep the state argument as a QVariant, which needs the type to be
        // registered before the first spy on stateChanged records something.
        qRegisterMetaType<HubConnection::State>();
        // Set before the handler is installed, so no hub line is missed between the two.
        capturedLogs = &logs;
        previousHandler = qInstallMessageHandler(captureLogs);
    }

    void cleanupTestCase()
    {
        // The handler is taken out before its list is withdrawn, and before the fixture that holds
        // the list is destroyed.
        qInstallMessageHandler(previousHandler);
        capturedLogs = nullptr;
    }

    // Order matters: the settings are reset first, then the server listens, and only then is the
    // hub made, because its address needs the port. Should the server not start, hub stays null
    // from the last cleanup.
    void init()
    {
        TestSupport::freshState();
        server = new FakeHubServer(this);
        QVERIFY(server->start());
        requestedDelays.clear();
        logs.clear();
        hub = makeHub();
    }

    // The client is deleted while its server still runs, so that taking the server down is not
    // seen by it as one more lost connection. Deleting null is harmless, which covers tests that
    // have deleted the hub themselves.
    void cleanup()
    {
        delete hub;
        hub = nullptr;
        delete server;
        server = nullptr;
    }

    void stateNames()
    {
        QCOMPARE(HubConnection::stateName(State::Disconnected), QStringLiteral("Disconnected"));
        QCOMPARE(HubConnection::stateName(State::Connecting), QStringLiteral("Connecting"));
        QCOMPARE(HubConnection::stateName(State::Connected), QStringLiteral("Connected"));
        QCOMPARE(HubConnection::stateName(State::Disconnecting), QStringLiteral("Disconnecting"));
        QCOMPARE(HubConnection::stateName(State::Reconnecting), QStringLiteral("Reconnecting"));
        // The overload without an argument names the hub's current state; a hub that was not
        // started is Disconnected.
        QCOMPARE(hub->stateName(), QStringLiteral("Disconnected"));
    }

    // Each row changes what the server answers; the client's request stays the same. With version
    // 1 the WebSocket's address has to carry a token, with version 0 the connection id.
    void negotiatesAndShakesHands_data()
    {
        QTest::addColumn<int>("negotiateVersion");
        QTest::addColumn<bool>("unsafeTokens");
        QTest::newRow("version 1: connection token") << 1 << false;
        QTest::newRow("version 1: a token the address must encode") << 1 << true;
        QTest::newRow("version 0: connection id") << 0 << false;
    }

    void negotiatesAndShakesHands()
    {
        QFETCH(int, negotiateVersion);
        QFETCH(bool, unsafeTokens);
        server->setNegotiateVersion(negotiateVersion);
        server->setUnsafeTokens(unsafeTokens);
        // The spy has to exist before the start, otherwise the change to Connecting would be
        // missed and the count of two below would not hold.
        QSignalSpy states(hub, &HubConnection::stateChanged);

        const HubResult result = startHub();
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(hub->state(), State::Connected);
        QCOMPARE(hub->stateName(), QStringLiteral("Connected"));
        // Exactly two changes: Connecting, then Connected. The negotiation and the handshake do
        // not show as states of their own.
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.at(0).at(0).value<State>(), State::Connecting);
        QCOMPARE(states.at(1).at(0).value<State>(), State::Connected);

        QCOMPARE(server->negotiations().size(), 1);
        QCOMPARE(server->negotiations().at(0).path(), QStringLiteral("/deviceHub/negotiate"));
        // The client asks for version 1 in the version 0 row too and has to accept the lower
        // version in the reply.
        QCOMPARE(server->negotiations().at(0).query(), QStringLiteral("negotiateVersion=1"));
        QCOMPARE(server->handshakes(), (QList<QJsonObject>{QJsonObject{{QStringLiteral("protocol"), QStringLiteral("json")},
                                                                      {QStringLiteral("version"), 1}}}));
        // The server only lets in the WebSocket that carries the token it handed out (one that
        // holds "+", "/" and "=" only when the address encodes them).
        QCOMPARE(server->connectionIds(QStringLiteral("deviceHub")), QStringList{hub->connectionId()});
        // The hub reports the connection id from the negotiation, not the token it used in the
        // address. The fake server is new for this row, so its first connection is number 1.
        QCOMPARE(hub->connectionId(), QStringLiteral("connection-1"));
    }

    // The second column is a text the error has to contain, so a start that fails for another
    // reason than the intended one does not pass.
    void startFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("negotiation refused") << "refuse" << "503";
        QTest::newRow("handshake refused") << "handshake" << "protocol not supported here";
        QTest::newRow("nothing listens") << "closed" << "negotiation";
    }

    void startFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, errorPart);
        // The hub gets delays although none may be used: without them, an empty requestedDelays at
        // the end would prove nothing about failed starts.
        replaceHub({2000, 5000});
        if (failure == QLatin1String("refuse")) {
            // One refusal is enough for this start, and it is then used up, so the second start
            // below gets through without another call to the server.
            server->refuseNegotiation(1);
        } else if (failure == QLatin1String("handshake")) {
            server->setHandshakeError(QStringLiteral("protocol not supported here"));
        } else {
            // Listening for a moment and closing again yields a port number on which nothing
            // answers afterwards. This hub is built by hand because makeHub would take the address
            // of the running server.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const quint16 port = probe.serverPort();
            probe.close();
            delete hub;
            hub = new HubConnection(QUrl(QStringLiteral("http://127.0.0.1:%1/deviceHub").arg(port)), {2000}, this);
        }
        // Placed after the branches, since the last of them replaces the hub and a spy on the old
        // one would see nothing.
        QSignalSpy closed(hub, &HubConnection::closed);

        const HubResult result = startHub();
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(errorPart), qPrintable(result.error));
        QCOMPARE(hub->state(), State::Disconnected);
        // A failed start is the caller's to report: no closed callback, no reconnect.
        // Checks that nothing more happens: a bounded wait, no condition to wait for.
        QTest::qWait(20);
        QCOMPARE(closed.size(), 0);
        QVERIFY(requestedDelays.isEmpty());

        // The next start may succeed.
        if (failure != QLatin1String("closed")) {
            // Needed for the row with the refused handshake, whose error would otherwise meet the
            // second start as well; in the other row it changes nothing. Without a listener there
            // is nothing a second start could reach, so that row is left out.
            server->setHandshakeError(QString());
            QVERIFY(startHub().ok);
        }
    }

    // Checks that a start in the wrong state fails at once and leaves the running start or the
    // open connection alone.
    void startWhileStartingIsRefused()
    {
        // The task runs up to its first wait as soon as it is called, so the state is Connecting
        // here before the event loop has turned once.
        QCoro::Task<HubResult> first = hub->start();
        QCOMPARE(hub->state(), State::Connecting);

        const HubResult second = startHub();
        QVERIFY(!second.ok);
        // The error names the state that stood in the way, which tells the caller why the start
        // was refused.
        QVERIFY2(second.error.contains(QStringLiteral("Connecting")), qPrintable(second.error));
        QCOMPARE(hub->state(), State::Connecting);

        const auto firstResult = await(std::move(first), 5000);
        QVERIFY(firstResult.has_value());
        QVERIFY2(firstResult->ok, qPrintable(firstResult->error));
        // One negotiation for two calls of start: the refused one did not reach the server.
        QCOMPARE(server->negotiations().size(), 1);

        // The same refusal once the hub is Connected; the single open connection below shows that
        // no second one was made beside it.
        const HubResult third = startHub();
        QVERIFY(!third.ok);
        QCOMPARE(hub->state(), State::Connected);
        QCOMPARE(server->connectionIds().size(), 1);
    }

    // The accepted rows differ from the plain empty object in ways that carry no refusal: a null
    // or empty error, type 0 or null, and members the client does not know.
    void handshakeResponses_data()
    {
        QTest::addColumn<QJsonObject>("response");
        QTest::addColumn<QString>("refusal");   // empty: accepted
        QTest::newRow("empty object") << QJsonObject{} << QString();
        QTest::newRow("type 0") << QJsonObject{{"type", 0}} << QString();
        QTest::newRow("null error") << QJsonObject{{"error", QJsonValue::Null}} << QString();
        QTest::newRow("empty error and other members")
            << QJsonObject{{"error", ""}, {"type", QJsonValue::Null}, {"minorVersion", 1}} << QString();
        // A ping in place of the handshake response: valid as a message, but not yet allowed at
        // this point.
        QTest::newRow("a message of another type") << QJsonObject{{"type", 6}} << "expected a handshake response";
        QTest::newRow("an error") << QJsonObject{{"error", "Protocol 'json' is not supported."}}
                                  << "Protocol 'json' is not supported.";
    }

    void handshakeResponses()
    {
        QFETCH(QJsonObject, response);
        QFETCH(QString, refusal);
        server->setHandshakeResponse(response);
        const HubResult result = startHub();
        if (refusal.isEmpty()) {
            QVERIFY2(result.ok, qPrintable(result.error));
            QCOMPARE(hub->state(), State::Connected);
            // Being Connected is not enough: a completed call shows that records after the
            // handshake are read as ordinary messages.
            QVERIFY(invoke(QStringLiteral("Join")).ok);
            return;
        }
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(refusal), qPrintable(result.error));
        QCOMPARE(hub->state(), State::Disconnected);
        // A failed handshake also has to leave a line in the log, not just an error with the
        // caller.
        QVERIFY2(logged(QStringLiteral("handshake failed:")), qPrintable(logs.join(QLatin1Char('\n'))));
    }

    // An error counts only if it is a text that is not empty; otherwise the completion succeeds,
    // with or without a result. A null result beside an error does not count as a second answer,
    // whereas a real result beside an error is a protocol error and is tested further down.
    void completionsAreReadAsTheOfficialClientsReadThem_data()
    {
        QTest::addColumn<QJsonObject>("completion");   // without its type and invocation id
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QJsonValue>("expected");      // the result, or the error's text
        const QJsonObject order{{"no", "K1"}};
        QTest::newRow("result") << QJsonObject{{"result", order}} << true << QJsonValue(order);
        QTest::newRow("result beside a null error")
            << QJsonObject{{"result", order}, {"error", QJsonValue::Null}} << true << QJsonValue(order);
        QTest::newRow("result beside an empty error")
            << QJsonObject{{"result", order}, {"error", ""}} << true << QJsonValue(order);
        // A completion without a result gives Undefined, not null, so a caller can tell "nothing
        // was sent" from a null that was sent.
        QTest::newRow("neither") << QJsonObject{} << true << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("error") << QJsonObject{{"error", "Order is closed."}} << false << QJsonValue("Order is closed.");
        QTest::newRow("error beside a null result")
            << QJsonObject{{"error", "Order is closed."}, {"result", QJsonValue::Null}} << false
            << QJsonValue("Order is closed.");
    }

    // The server is told not to answer "Slow", which leaves the invocation open, and the test then
    // sends the completion itself in the exact form of the row.
    void completionsAreReadAsTheOfficialClientsReadThem()
    {
        QFETCH(QJsonObject, completion);
        QFETCH(bool, succeeds);
        QFETCH(QJsonValue, expected);
        server->setNoAnswer(QStringLiteral("Slow"));
        QVERIFY(startHub().ok);
        QCoro::Task<HubResult> pending = hub->invoke(QStringLiteral("Slow"), {});
        // The invocation has to have arrived before the completion is built, because its id is
        // read from the server's list.
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Slow")).size(), 1);
        completion.insert(QStringLiteral("type"), 3);
        // The client matches completions to waiting calls by this id. With another id the message
        // would be ignored and the call would go on waiting.
        completion.insert(QStringLiteral("invocationId"), server->invocationsOf(QStringLiteral("Slow")).at(0).invocationId);
        server->sendRaw(record(completion));
        const auto result = await(std::move(pending), 5000);
        QVERIFY(result.has_value());
        QCOMPARE(result->ok, succeeds);
        if (succeeds)
            QCOMPARE(result->result, expected);
        else
            QCOMPARE(result->error, expected.toString());
        // An error in a completion concerns that one call; the connection goes on.
        QCOMPARE(hub->state(), State::Connected);
    }

    void invokeCompletes_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("result") << true;
        QTest::newRow("error") << false;
    }

    // Uses the server's own answers instead of hand-written records, and checks how the call
    // arrived at the other end: method, arguments, hub and connection.
    void invokeCompletes()
    {
        QFETCH(bool, succeeds);
        const QJsonObject answer{{QStringLiteral("joined"), true}};
        if (succeeds)
            server->setResult(QStringLiteral("Join"), answer);
        else
            server->setError(QStringLiteral("Join"), QStringLiteral("Device is unknown."));
        QVERIFY(startHub().ok);

        const HubResult result = invoke(QStringLiteral("Join"), {QStringLiteral("device-7")});
        QCOMPARE(result.ok, succeeds);
        if (succeeds)
            QCOMPARE(result.result, QJsonValue(answer));
        else
            QCOMPARE(result.error, QStringLiteral("Device is unknown."));

        // No answer was set for this method, so the server completes it with its default, a null
        // result. The error row also shows here that one failed call does not disturb the next.
        const HubResult other = invoke(QStringLiteral("Ping"));
        QVERIFY(other.ok);
        QCOMPARE(other.result, QJsonValue(QJsonValue::Null));

        const auto calls = server->invocations();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).method, QStringLiteral("Join"));
        QCOMPARE(calls.at(0).arguments, QJsonArray{QStringLiteral("device-7")});
        QCOMPARE(calls.at(0).connectionId, hub->connectionId());
        QCOMPARE(calls.at(0).hub, QStringLiteral("deviceHub"));
        QVERIFY(!calls.at(0).invocationId.isEmpty());
        // Ids have to differ within a connection, since a completion finds its call by nothing
        // else.
        QVERIFY(calls.at(0).invocationId != calls.at(1).invocationId);
        QCOMPARE(hub->state(), State::Connected);
    }

    // Covers both ways to be without a connection: calling before the start, and losing the
    // connection while a call waits. In both cases the task has to finish with an error rather
    // than hang.
    void invokeFailsWithoutConnection()
    {
        const HubResult before = invoke(QStringLiteral("Join"), {QStringLiteral("x")});
        QVERIFY(!before.ok);
        QVERIFY(!before.error.isEmpty());

        // A completion that never comes: the lost connection ends the wait.
        server->setNoAnswer(QStringLiteral("Slow"));
        QVERIFY(startHub().ok);
        QCoro::Task<HubResult> pending = hub->invoke(QStringLiteral("Slow"), {});
        // Without this wait the connection might be dropped before the call was sent, and the test
        // would no longer be about a pending invocation.
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Slow")).size(), 1);
        server->dropAll();
        const auto result = await(std::move(pending), 5000);
        QVERIFY(result.has_value());
        QVERIFY(!result->ok);
        QVERIFY2(result->error.contains(QStringLiteral("canceled")), qPrintable(result->error));
        // This hub has no reconnect delays, so the loss leads straight to Disconnected.
        QCOMPARE(hub->state(), State::Disconnected);
        // Just "Slow" is counted: the call made before the start failed in the client and was not
        // kept to be sent later.
        QCOMPARE(server->invocations().size(), 1);
    }

    // Handlers are added before the start and must work on the connection made afterwards. Two
    // handlers for one method both get the call, and the arguments come through unchanged.
    void serverPushReachesHandlers()
    {
        QList<QJsonArray> changed;
        QList<QJsonArray> changedAgain;
        int voices = 0;
        hub->on(QStringLiteral("OnDeviceChanged"), [&](const QJsonArray &args) { changed << args; });
        hub->on(QStringLiteral("OnDeviceChanged"), [&](const QJsonArray &args) { changedAgain << args; });
        // Method names compare without regard to case, as the server treats them.
        hub->on(QStringLiteral("onhallvoicechanged"), [&](const QJsonArray &) { ++voices; });
        QVERIFY(startHub().ok);

        const QJsonArray roles{QJsonObject{{QStringLiteral("type"), 3}, {QStringLiteral("branchId"), QStringLiteral("B1")}}};
        server->push(QStringLiteral("OnDeviceChanged"), {HubPayload::encode(roles)});
        server->pushTo(hub->connectionId(), QStringLiteral("OnHallVoiceChanged"), {});
        // The voice call was pushed last, and one connection keeps its messages in order, so once
        // it has arrived the call before it must have been handled. That is why the next checks
        // need no wait of their own.
        QTRY_COMPARE(voices, 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changedAgain, changed);
        const auto payload = HubPayload::decode(changed.at(0).at(0));
        QVERIFY(payload.has_value());
        QCOMPARE(*payload, QJsonValue(roles));

        // Calls of other hubs and of methods nobody handles change nothing here.
        server->push(QStringLiteral("OnDeviceChanged"), {}, QStringLiteral("chefHub"));
        server->push(QStringLiteral("OnFoodOrdered"), {QStringLiteral("x")});
        server->push(QStringLiteral("OnHallVoiceChanged"), {});
        // Serves as the end mark again: the voice call went out after the two that must have no
        // effect, so an unchanged count of one below is final.
        QTRY_COMPARE(voices, 2);
        QCOMPARE(changed.size(), 1);

        // Written with other capitals than in hub->on above: removing a handler ignores case as
        // well.
        hub->off(QStringLiteral("OnHallVoiceChanged"));
        server->push(QStringLiteral("OnHallVoiceChanged"), {});
        QVERIFY(invoke(QStringLiteral("Join")).ok);   // the push went ahead of this completion
        QCOMPARE(voices, 2);
    }

    // Decoding happens inside the handler, on arguments the client has passed on as they came. A
    // payload that cannot be decoded gives an empty optional, and the connection is not affected.
    void badPayloadIsAFailureNotACrash()
    {
        QList<bool> decoded;
        hub->on(QStringLiteral("OnOrderChanged"), [&](const QJsonArray &args) {
            decoded << HubPayload::decode(args.at(0)).has_value();
        });
        QVERIFY(startHub().ok);
        server->push(QStringLiteral("OnOrderChanged"), {QStringLiteral("not base64 at all!")});
        // Proper base64 this time, but the text inside is JSON that breaks off, so the failure
        // comes one step later than in the line before.
        server->push(QStringLiteral("OnOrderChanged"), {QString::fromLatin1(QByteArray("{\"cut").toBase64())});
        // An empty list is a valid payload. It must decode to a value, so that "no entries" is not
        // taken for a failure.
        server->push(QStringLiteral("OnOrderChanged"), {HubPayload::encode(QJsonArray{})});
        QTRY_COMPARE(decoded.size(), 3);
        QCOMPARE(decoded, (QList<bool>{false, false, true}));
        QCOMPARE(hub->state(), State::Connected);
    }

    // Each string of the first column is sent as one WebSocket message. Records may share a
    // message, as in the second row; a record that spans two messages is a protocol error and
    // belongs to the tests below.
    void recordFraming_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("expected");
        const QString one = countRecord(1), two = countRecord(2), three = countRecord(3);
        QTest::newRow("one record per message") << QStringList{one, two} << QList<int>{1, 2};
        QTest::newRow("three records in one message") << QStringList{one + two + three} << QList<int>{1, 2, 3};
    }

    void recordFraming()
    {
        QFETCH(QStringList, messages);
        QFETCH(QList<int>, expected);
        QList<int> counted;
        hub->on(QStringLiteral("Count"), [&](const QJsonArray &args) { counted << args.at(0).toInt(); });
        QVERIFY(startHub().ok);
        for (const QString &message : messages)
            server->sendRaw(message);
        // Compares the list and not just its size, so the order of the records is checked too.
        QTRY_COMPARE(counted, expected);
    }

    // What the official clients cannot read is not read here either: the connection ends with a
    // protocol error and its pending invocation fails (the same rows run against the official
    // JavaScript client in signalr_officialClient).
    void protocolErrorsEndTheConnection_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<int>>("counted");
        const QChar rs(0x1E);
        // The completion of the pending invocation (the first of this connection: id "0").
        const QString completion = QStringLiteral("{\"type\":3,\"invocationId\":\"0\",\"result\":7}") + rs;
        // The cut after 12 characters leaves {"type":3,"i as the first message. It has no
        // separator at its end, so the connection ends there and the rest cannot complete it.
        QTest::newRow("a record split over two messages")
            << QStringList{completion.left(12), completion.mid(12)} << QList<int>{};
        // SECRET-4321 plays the part of confidential content in these rows. The test later looks
        // for SECRET in the log, so a report that quotes the offending message makes it fail.
        QTest::newRow("a message without type")
            << QStringList{QStringLiteral("{\"target\":\"Count\",\"arguments\":[\"SECRET-4321\"]}") + rs} << QList<int>{};
        QTest::newRow("an empty target")
            << QStringList{QStringLiteral("{\"type\":1,\"target\":\"\",\"arguments\":[\"SECRET-4321\"]}") + rs} << QList<int>{};
        // The closing brace is missing but the separator is there: the record is complete as a
        // frame and fails only when it is parsed.
        QTest::newRow("a message that is not JSON")
            << QStringList{QStringLiteral("{\"pin\":\"SECRET-4321\"") + rs} << QList<int>{};
        QTest::newRow("an invocation without target")
            << QStringList{QStringLiteral("{\"type\":1,\"arguments\":[\"SECRET-4321\"]}") + rs} << QList<int>{};
        QTest::newRow("a JSON list") << QStringList{QStringLiteral("[\"SECRET-4321\"]") + rs} << QList<int>{};
        QTest::newRow("type as text")
            << QStringList{QStringLiteral("{\"type\":\"1\",\"target\":\"SECRET-4321\"}") + rs} << QList<int>{};
        QTest::newRow("a completion without invocation id")
            << QStringList{QStringLiteral("{\"type\":3,\"result\":\"SECRET-4321\"}") + rs} << QList<int>{};
        // Just a separator, that is, a record of length zero. It is not skipped as a blank but
        // counts as unreadable.
        QTest::newRow("an empty record") << QStringList{QString(rs)} << QList<int>{};
        // Names the id of a waiting invocation, yet it must not complete it: that call has to end
        // as canceled like the other one.
        QTest::newRow("a completion with both a result and an error")
            << QStringList{QStringLiteral("{\"type\":3,\"invocationId\":\"0\",\"result\":7,\"error\":\"SECRET-4321\"}") + rs}
            << QList<int>{};
        // Every record of a message is read before any is handled: none of it is.
        QTest::newRow("a bad record between good ones")
            << QStringList{countRecord(7) + QStringLiteral("{oops SECRET-4321") + rs + countRecord(8)} << QList<int>{};
        // Here the bad record is valid JSON with a missing member. It has to be found before 7 is
        // handed to the handler, so checking members belongs to the reading step and not to the
        // handling.
        QTest::newRow("an invocation without target between good ones")
            << QStringList{countRecord(7) + QStringLiteral("{\"type\":1,\"arguments\":[\"SECRET-4321\"]}") + rs
                           + countRecord(8)}
            << QList<int>{};
        QTest::newRow("a completion without invocation id between good ones")
            << QStringList{countRecord(7) + QStringLiteral("{\"type\":3,\"result\":\"SECRET-4321\"}") + rs + countRecord(8)}
            << QList<int>{};
    }

    // Runs with the hub from init, which has no reconnect delays, so the error shows as closed and
    // the state ends at Disconnected. Both the signal and the log line have to carry the reason
    // with the same beginning.
    void protocolErrorsEndTheConnection()
    {
        QFETCH(QStringList, messages);
        QFETCH(QList<int>, counted);
        QList<int> calls;
        hub->on(QStringLiteral("Count"), [&](const QJsonArray &args) { calls << args.at(0).toInt(); });
        server->setNoAnswer(QStringLiteral("Pending"));
        QSignalSpy closed(hub, &HubConnection::closed);
        QVERIFY(startHub().ok);
        // Two invocations wait: every one fails, whatever the message names.
        std::optional<HubResult> pending;
        // Empty until the call has ended, which lets the test tell "still waiting" from "failed".
        std::optional<HubResult> another;
        QCoro::connect(hub->invoke(QStringLiteral("Pending"), {}), this, [&pending](const HubResult &r) { pending = r; });
        QCoro::connect(hub->invoke(QStringLiteral("Pending"), {}), this, [&another](const HubResult &r) { another = r; });
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Pending")).size(), 2);
        // Invocation ids start at "0" on a connection. The completions in the data rows are
        // written for that id, so a change of numbering has to show here first.
        QCOMPARE(server->invocationsOf(QStringLiteral("Pending")).first().invocationId, QStringLiteral("0"));
        // Drops the lines of the start, so the checks below concern what the bad message caused.
        logs.clear();

        for (const QString &message : messages)
            server->sendRaw(message);
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY2(closed.at(0).at(0).toString().startsWith(QStringLiteral("protocol error: ")),
                 qPrintable(closed.at(0).at(0).toString()));
        QCOMPARE(hub->state(), State::Disconnected);
        // Waited for separately, because the results reach these callbacks through the event loop
        // and need not be there yet when closed is emitted.
        QTRY_VERIFY(pending.has_value() && another.has_value());
        for (const HubResult &result : {*pending, *another}) {
            QVERIFY(!result.ok);
            QVERIFY2(result.error.contains(QStringLiteral("canceled")), qPrintable(result.error));
        }
        QCOMPARE(calls, counted);
        QVERIFY2(logged(QStringLiteral("connection ended: protocol error: ")), qPrintable(logs.join(QLatin1Char('\n'))));
        QVERIFY2(!logged(QStringLiteral("SECRET")), qPrintable(logs.join(QLatin1Char('\n'))));
    }

    // With reconnect delays a protocol error is a lost connection like any other.
    void protocolErrorReconnects()
    {
        replaceHub({2000});
        QSignalSpy reconnected(hub, &HubConnection::reconnected);
        QVERIFY(startHub().ok);
        const QString firstId = hub->connectionId();
        // A record that breaks off without its separator, enough to end the connection with a
        // protocol error.
        server->sendRaw(QStringLiteral("{\"type\":3,\"invo"));
        QTRY_COMPARE(reconnected.size(), 1);
        QCOMPARE(hub->state(), State::Connected);
        // A new id proves that this is a new connection and not the old one carried on.
        QVERIFY(hub->connectionId() != firstId);
        QVERIFY(invoke(QStringLiteral("Join")).ok);
    }

    // These messages can be read but not acted on, which is the line between them and the protocol
    // errors above: they are reported and skipped, and the connection stays.
    void malformedMessagesAreReportedAndSurvived_data()
    {
        QTest::addColumn<QString>("text");
        const QChar rs(0x1E);
        QTest::newRow("arguments not a list")
            << QStringLiteral("{\"type\":1,\"target\":\"Count\",\"arguments\":{\"pin\":\"SECRET-4321\"}}") + rs;
        // No invocation with this id is waiting, as the test has made none when the message
        // arrives.
        QTest::newRow("completion of an unknown invocation")
            << QStringLiteral("{\"type\":3,\"invocationId\":\"999\",\"result\":\"SECRET-4321\"}") + rs;
        QTest::newRow("stream item") << QStringLiteral("{\"type\":2,\"invocationId\":\"1\",\"item\":\"SECRET-4321\"}") + rs;
    }

    void malformedMessagesAreReportedAndSurvived()
    {
        QFETCH(QString, text);
        QList<int> counted;
        hub->on(QStringLiteral("Count"), [&](const QJsonArray &args) { counted << args.at(0).toInt(); });
        QVERIFY(startHub().ok);
        logs.clear();

        server->sendRaw(text);
        // A good call right behind the bad message. When its 1 arrives, the message before it has
        // been dealt with, and the log can be checked without a further wait.
        server->push(QStringLiteral("Count"), {1});
        QTRY_VERIFY(counted.contains(1));
        QVERIFY2(logged(QStringLiteral("Hub message ignored")), qPrintable(logs.join(QLatin1Char('\n'))));
        QVERIFY2(!logged(QStringLiteral("SECRET")), qPrintable(logs.join(QLatin1Char('\n'))));
        // A single entry means the handler did not run for the first row's message either,
        // although that one names "Count" as its target.
        QCOMPARE(counted, QList<int>{1});

        QCOMPARE(hub->state(), State::Connected);
        QVERIFY(invoke(QStringLiteral("Join")).ok);
    }

    // The limit applies to one WebSocket message, not to a sum over several: the first and the
    // last row send the same thirty records, once apart and once joined.
    void messageLimit_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("withinLimit");
        QStringList small;
        for (int i = 1; i <= 30; ++i)
            small << countRecord(i);
        // Guards the rows themselves. A record takes 44 characters for a number of one digit and
        // 45 for two, so 9 times 44 plus 21 times 45 gives 1,341; shorter records could slip below
        // the limit and make the rows meaningless.
        QVERIFY(small.join(QString()).size() > 1024);
        // The limit is 1,024 bytes.
        QTest::newRow("records adding up past the limit") << small << true;
        QTest::newRow("one message past the limit") << QStringList{QString(2000, QLatin1Char('y'))} << false;
        QTest::newRow("records in one message past the limit") << QStringList{small.join(QString())} << false;
    }

    void messageLimit()
    {
        QFETCH(QStringList, messages);
        QFETCH(bool, withinLimit);
        replaceHub({2000});
        // Set on the new hub before the start, so it holds from the first message on.
        hub->setMessageLimit(1024);
        QList<int> counted;
        hub->on(QStringLiteral("Count"), [&](const QJsonArray &args) { counted << args.at(0).toInt(); });
        QSignalSpy reconnecting(hub, &HubConnection::reconnecting);
        QSignalSpy reconnected(hub, &HubConnection::reconnected);
        QVERIFY(startHub().ok);
        const QString firstId = hub->connectionId();

        for (const QString &message : messages)
            server->sendRaw(message);
        if (withinLimit) {
            QTRY_COMPARE(counted.size(), messages.size());
            QCOMPARE(hub->state(), State::Connected);
            QCOMPARE(reconnecting.size(), 0);
            // The rest is about a lost connection, which the row within the limit must not have.
            return;
        }
        // The connection ends with an error and the reconnect rules take over.
        QTRY_COMPARE_WITH_TIMEOUT(reconnecting.size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(reconnected.size(), 1, 5000);
        QCOMPARE(hub->state(), State::Connected);
        QVERIFY(hub->connectionId() != firstId);
        // None of the thirty records in the joined message was handled, though each was valid by
        // itself.
        QVERIFY(counted.isEmpty());
        QVERIFY(invoke(QStringLiteral("Join")).ok);
    }

    void messageLimitWithoutReconnectCloses()
    {
        hub->setMessageLimit(1024);
        QSignalSpy closed(hub, &HubConnection::closed);
        QVERIFY(startHub().ok);
        // 1,201 bytes with the separator. The record is complete, so its size alone is the reason
        // for the ending.
        server->sendRaw(QString(1200, QLatin1Char('x')) + QChar(0x1E));
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000);
        // The reason names the limit in bytes, so whoever reads it can see which setting was in
        // force.
        QVERIFY2(closed.at(0).at(0).toString().contains(QStringLiteral("1024")), qPrintable(closed.at(0).at(0).toString()));
        QCOMPARE(hub->state(), State::Disconnected);
        QVERIFY2(logged(QStringLiteral("connection ended: message over the limit of 1024 bytes")),
                 qPrintable(logs.join(QLatin1Char('\n'))));
    }

    // Why a connection ended is in the log.
    void endingsAreLoggedWithTheirReason_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("reason");
        QTest::newRow("one WebSocket message over the limit") << "message" << "message over the limit of 1024 bytes";
        // The 700 bytes sent for this row stay below the limit of 1,024, so what ends the
        // connection is the missing separator.
        QTest::newRow("an unfinished record") << "record" << "protocol error: Message is incomplete.";
        QTest::newRow("a server close with an error") << "close" << "server closed: Server is restarting.";
        QTest::newRow("a server close without one") << "bare close" << "server closed the connection";
        QTest::newRow("a lost network") << "drop" << "WebSocket";
        QTest::newRow("a silent server") << "silence" << "Server timeout";
    }

    // One way to lose the connection per row; the reason has to appear both in the reconnecting
    // signal and in the log, after the same words "connection ended: ".
    void endingsAreLoggedWithTheirReason()
    {
        QFETCH(QString, ending);
        QFETCH(QString, reason);
        replaceHub({2000});
        hub->setMessageLimit(1024);
        // Keeps the server quiet, so that in the row with the silent server nothing arrives to put
        // off the timeout.
        server->setPingInterval(0);
        if (ending == QLatin1String("silence"))
            hub->setServerTimeout(200);
        QSignalSpy reconnecting(hub, &HubConnection::reconnecting);
        QVERIFY(startHub().ok);
        logs.clear();

        if (ending == QLatin1String("message")) {
            server->sendRaw(QString(1500, QLatin1Char('x')) + QChar(0x1E));
        } else if (ending == QLatin1String("record")) {
            server->sendRaw(QString(700, QLatin1Char('x')));
        } else if (ending == QLatin1String("close")) {
            // The second argument allows the client to reconnect. Without it the hub would close,
            // and reconnecting would not be emitted.
            server->sendClose(QStringLiteral("Server is restarting."), true);
        } else if (ending == QLatin1String("bare close")) {
            server->sendClose(QString(), true);
        } else if (ending == QLatin1String("drop")) {
            server->dropAll();
        }
        QTRY_COMPARE_WITH_TIMEOUT(reconnecting.size(), 1, 5000);
        QVERIFY2(reconnecting.at(0).at(0).toString().contains(reason), qPrintable(reconnecting.at(0).at(0).toString()));
        QVERIFY2(logged(QStringLiteral("connection ended: ") + reason), qPrintable(logs.join(QLatin1Char('\n'))));
        QTRY_COMPARE_WITH_TIMEOUT(hub->state(), State::Connected, 5000);
    }

    void messageLimitDefaults()
    {
        // A busy kitchen's push of its paid orders is several MiB: the limit is that of the main
        // service's replies, in the program's settings too.
        QCOMPARE(HubConnection::builtInMessageLimit, qint64(32 * 1024 * 1024));
        QCOMPARE(qint64(AppSettings().hubMessageLimitBytes), HubConnection::builtInMessageLimit);
        QCOMPARE(qint64(AppSettings().hubMessageLimitBytes), qint64(AppSettings().maxReplyBytes));
        QCOMPARE(hub->messageLimit(), HubConnection::defaultMessageLimit());
        // The default is shared by the whole process, so it is remembered here and put back below
        // for the tests that follow.
        const qint64 saved = HubConnection::defaultMessageLimit();
        HubConnection::setDefaultMessageLimit(2048);
        // Made after the default was changed, because a hub takes the default that is in force
        // when it is constructed.
        HubConnection fresh(server->hubUrl(QStringLiteral("deviceHub")));
        QCOMPARE(fresh.messageLimit(), qint64(2048));
        fresh.setMessageLimit(0);   // not a limit: the built-in one
        QCOMPARE(fresh.messageLimit(), HubConnection::builtInMessageLimit);
        HubConnection::setDefaultMessageLimit(saved);
    }

    // Follows two losses in a row: the first with refused attempts in between, the second without.
    // It checks the delays, the signals, the states, and that the caller can join again from the
    // reconnected signal.
    void droppedConnectionReconnectsAlongDelaysAndRejoins()
    {
        replaceHub({2000, 5000, 10000, 20000, 30000});
        QStringList reconnectedIds;
        QList<State> states;
        connect(hub, &HubConnection::stateChanged, this, [&](State s) { states << s; });
        // The caller's rejoin, as the hubs do it after every reconnect.
        connect(hub, &HubConnection::reconnected, this, [&](const QString &id) {
            reconnectedIds << id;
            // The returned task is not kept. The call goes out all the same, as the count of joins
            // at the server shows further down.
            hub->invoke(QStringLiteral("Join"), {QStringLiteral("device-7")});
        });
        QSignalSpy reconnecting(hub, &HubConnection::reconnecting);
        QSignalSpy closed(hub, &HubConnection::closed);
        QVERIFY(startHub().ok);
        QVERIFY(invoke(QStringLiteral("Join"), {QStringLiteral("device-7")}).ok);
        const QString firstId = hub->connectionId();

        // Two refused attempts, then the third gets through.
        server->refuseNegotiation(2);
        server->dropAll();
        QTRY_COMPARE_WITH_TIMEOUT(reconnectedIds.size(), 1, 5000);
        // The attempts after 2000 and 5000 are refused and the one after 10000 succeeds, so 20000
        // and 30000 are not asked for. In real time the three waits come to 2 + 5 + 10 = 17 ms.
        QCOMPARE(requestedDelays, (QList<int>{2000, 5000, 10000}));
        // The signal is emitted once for the loss, not again for each attempt.
        QCOMPARE(reconnecting.size(), 1);
        QCOMPARE(closed.size(), 0);
        QCOMPARE(hub->state(), State::Connected);
        QCOMPARE(states, (QList<State>{State::Connecting, State::Connected, State::Reconnecting, State::Connected}));
        QVERIFY(hub->connectionId() != firstId);
        QCOMPARE(reconnectedIds.at(0), hub->connectionId());
        // One negotiation for the start, then the two refused ones and the one that succeeded.
        QCOMPARE(server->negotiations().size(), 1 + 3);
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Join")).size(), 2);
        // The second join has to come from the new connection; one sent over the lost connection
        // would not count.
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).last().connectionId, hub->connectionId());

        // A second loss starts the delays over.
        requestedDelays.clear();
        server->dropAll();
        QTRY_COMPARE_WITH_TIMEOUT(reconnectedIds.size(), 2, 5000);
        // Back at the first delay rather than going on with 20000: a successful reconnect resets
        // the position in the list.
        QCOMPARE(requestedDelays, QList<int>{2000});
        QCOMPARE(reconnecting.size(), 2);
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Join")).size(), 3);
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).last().connectionId, reconnectedIds.at(1));
        // Exactly one connection is left after two losses, so no earlier one is still held open.
        QCOMPARE(server->connectionIds(), QStringList{hub->connectionId()});
        QVERIFY(invoke(QStringLiteral("Ping")).ok);
    }

    // With every attempt refused, the list of delays is also the number of attempts: four delays,
    // four attempts, then closed.
    void staysClosedAfterTheLastDelay()
    {
        replaceHub({2000, 5000, 10000, 20000});
        QSignalSpy reconnecting(hub, &HubConnection::reconnecting);
        QSignalSpy reconnected(hub, &HubConnection::reconnected);
        QSignalSpy closed(hub, &HubConnection::closed);
        QVERIFY(startHub().ok);

        // Called without a count, the refusal lasts until allowNegotiation below.
        server->refuseNegotiation();
        server->dropAll();
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000);
        QCOMPARE(requestedDelays, (QList<int>{2000, 5000, 10000, 20000}));
        QCOMPARE(reconnecting.size(), 1);
        QCOMPARE(reconnected.size(), 0);
        QCOMPARE(hub->state(), State::Disconnected);
        // The reason is that of the last failed attempt, the refused negotiation, not that of the
        // drop which started it.
        QVERIFY2(closed.at(0).at(0).toString().contains(QStringLiteral("503")), qPrintable(closed.at(0).at(0).toString()));
        QCOMPARE(server->negotiations().size(), 1 + 4);

        // Nothing more happens by itself ...
        // Checks that nothing more happens: a bounded wait, no condition to wait for.
        QTest::qWait(50);
        QCOMPARE(server->negotiations().size(), 1 + 4);
        QCOMPARE(requestedDelays.size(), 4);
        // ... until somebody starts it again.
        server->allowNegotiation();
        QVERIFY(startHub().ok);
        QCOMPARE(hub->state(), State::Connected);
        // The new start adds no further closed signal to the one from the loss.
        QCOMPARE(closed.size(), 1);
    }

    void serverCloseMessage_data()
    {
        QTest::addColumn<bool>("allowReconnect");
        QTest::newRow("reconnect allowed") << true;
        QTest::newRow("reconnect not allowed") << false;
    }

    // The server's close message decides whether the delays are used. The hub has some in both
    // rows, so staying closed in the second row follows from the message alone.
    void serverCloseMessage()
    {
        QFETCH(bool, allowReconnect);
        replaceHub({2000, 5000});
        QSignalSpy reconnected(hub, &HubConnection::reconnected);
        QSignalSpy closed(hub, &HubConnection::closed);
        QVERIFY(startHub().ok);

        server->sendClose(QStringLiteral("Server is restarting."), allowReconnect);
        if (allowReconnect) {
            QTRY_COMPARE_WITH_TIMEOUT(reconnected.size(), 1, 5000);
            QCOMPARE(requestedDelays, QList<int>{2000});
            QCOMPARE(hub->state(), State::Connected);
            QCOMPARE(closed.size(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 5000);
            // The server's own words have to reach whoever listens to closed.
            QVERIFY(closed.at(0).at(0).toString().contains(QStringLiteral("Server is restarting.")));
            QCOMPARE(hub->state(), State::Disconnected);
            // Checks that nothing more happens: a bounded wait, no condition to wait for.
            QTest::qWait(20);
            QVERIFY(requestedDelays.isEmpty());
            QCOMPARE(server->negotiations().size(), 1);
        }
    }

    // A stop that was asked for is not a loss: although the hub has delays, none is used. It
    // passes through Disconnecting and emits closed with an empty reason.
    void stopEndsTheConnectionForGood()
    {
        replaceHub({2000, 5000});
        QSignalSpy closed(hub, &HubConnection::closed);
        QSignalSpy reconnecting(hub, &HubConnection::reconnecting);
        QList<State> states;
        connect(hub, &HubConnection::stateChanged, this, [&](State s) { states << s; });
        QVERIFY(startHub().ok);

        QVERIFY(await(hub->stop(), 5000));
        QCOMPARE(hub->state(), State::Disconnected);
        QCOMPARE(states, (QList<State>{State::Connecting, State::Connected, State::Disconnecting, State::Disconnected}));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toString(), QString());
        // The client says goodbye with a close message before the WebSocket goes. The server takes
        // it in later than stop returns, hence the waits here and in the next line.
        QTRY_COMPARE(server->closesReceived(), 1);
        QTRY_VERIFY(server->connectionIds().isEmpty());
        // Checks that nothing more happens: a bounded wait, no condition to wait for.
        QTest::qWait(20);
        QCOMPARE(reconnecting.size(), 0);
        QVERIFY(requestedDelays.isEmpty());
        QCOMPARE(server->negotiations().size(), 1);

        // Stopping again does nothing; starting again works.
        QVERIFY(await(hub->stop(), 5000));
        // Stopping a hub that is already Disconnected emits no second closed.
        QCOMPARE(closed.size(), 1);
        QVERIFY(startHub().ok);
    }

    void stopDuringStartOrReconnect()
    {
        // During a start: the start fails, nothing stays open.
        QCoro::Task<HubResult> starting = hub->start();
        QVERIFY(await(hub->stop(), 5000));
        QCOMPARE(hub->state(), State::Disconnected);
        const auto started = await(std::move(starting), 5000);
        QVERIFY(started.has_value());
        // The waiting start has to finish with a failure, because its caller would otherwise wait
        // for a connection that was given up.
        QVERIFY(!started->ok);
        // Checks that nothing more happens: a bounded wait, no condition to wait for.
        QTest::qWait(20);
        QCOMPARE(hub->state(), State::Disconnected);
        QVERIFY(server->connectionIds().isEmpty());

        // During the wait before a reconnect: the wait ends without an attempt.
        delete hub;
        // Built without makeHub, whose scheduler would fire after 2 ms. The one set below keeps
        // the callback instead, so the hub stays in the wait for as long as the test needs.
        hub = new HubConnection(server->hubUrl(QStringLiteral("deviceHub")), {2000, 5000}, this);
        std::function<void()> held;
        hub->setScheduler([&](int, QObject *, std::function<void()> fire) { held = std::move(fire); });
        QSignalSpy closed(hub, &HubConnection::closed);
        QVERIFY(startHub().ok);
        // Counted after the start, so any attempt made later would show as a difference.
        const int negotiations = server->negotiations().size();
        server->dropAll();
        QTRY_COMPARE(hub->state(), State::Reconnecting);
        QVERIFY(held);
        QVERIFY(await(hub->stop(), 5000));
        QCOMPARE(hub->state(), State::Disconnected);
        QCOMPARE(closed.size(), 1);
        // Fires the wait that was still open when the hub was stopped, as a late timer would. It
        // must neither negotiate nor change the state.
        held();
        // Checks that nothing more happens: a bounded wait, no condition to wait for.
        QTest::qWait(20);
        QCOMPARE(server->negotiations().size(), negotiations);
        QCOMPARE(hub->state(), State::Disconnected);
    }

    void keepAlivePingsGoOut()
    {
        // Shortened before the start, so that two pings arrive within the time the check below
        // waits.
        hub->setKeepAliveInterval(20);
        QVERIFY(startHub().ok);
        QTRY_VERIFY(server->pingsReceived() >= 2);
        QCOMPARE(hub->state(), State::Connected);
    }

    void silentServerTimesOut_data()
    {
        QTest::addColumn<int>("serverPingMs");
        QTest::addColumn<bool>("lost");
        QTest::newRow("silent server") << 0 << true;
        QTest::newRow("server pings") << 20 << false;
    }

    // The client's timeout has to depend on what arrives from the server. With server pings each
    // 20 ms, the 250 ms limit is not reached; with pings switched off it is.
    void silentServerTimesOut()
    {
        QFETCH(int, serverPingMs);
        QFETCH(bool, lost);
        replaceHub({2000});
        hub->setServerTimeout(250);
        hub->setKeepAliveInterval(20);   // the client's own pings do not keep the server alive
        server->setPingInterval(serverPingMs);
        QSignalSpy reconnecting(hub, &HubConnection::reconnecting);
        QVERIFY(startHub().ok);
        if (lost) {
            QTRY_COMPARE_WITH_TIMEOUT(reconnecting.size(), 1, 5000);
            QVERIFY(reconnecting.at(0).at(0).toString().contains(QStringLiteral("Server timeout")));
            QTRY_COMPARE_WITH_TIMEOUT(hub->state(), State::Connected, 5000);
        } else {
            // Checks that nothing more happens: a bounded wait, no condition to wait for.
            QTest::qWait(500);
            // The wait of 500 ms is twice the timeout, so a hub that did not count the server's
            // pings would have given up by now.
            QCOMPARE(reconnecting.size(), 0);
            QCOMPARE(hub->state(), State::Connected);
        }
    }

    // Tasks may outlive the hub that made them. Both a waiting call and a start in progress have
    // to finish with an error when the hub is deleted, or their callers would wait for good.
    void destructionEndsEveryWait()
    {
        server->setNoAnswer(QStringLiteral("Slow"));
        QVERIFY(startHub().ok);
        QCoro::Task<HubResult> pending = hub->invoke(QStringLiteral("Slow"), {});
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Slow")).size(), 1);
        delete hub;
        hub = nullptr;
        // Awaited after the hub is gone: an empty optional would mean the task was left hanging.
        const auto result = await(std::move(pending), 5000);
        QVERIFY(result.has_value());
        QVERIFY(!result->ok);

        hub = makeHub();
        QCoro::Task<HubResult> starting = hub->start();
        delete hub;
        // Cleared because cleanup deletes the hub again, which is harmless on null but not on a
        // deleted object.
        hub = nullptr;
        const auto started = await(std::move(starting), 5000);
        QVERIFY(started.has_value());
        QVERIFY(!started->ok);
    }
};

// Provides an application object without a GUI, which is enough for the sockets and timers used
// here. The moc file is included because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestHubConnection)
#include "tst_hubConnection.moc"
