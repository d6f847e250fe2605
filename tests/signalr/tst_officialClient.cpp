// The official SignalR JavaScript client (npm package "@microsoft/signalr", run by node) against
// the fake hub server, as any client of the demo service's hubs talks to it. The script
// tests/signalr/interop/officialClient.mjs drives the client step by step; this side runs the
// fake, acts between the steps and checks both ends.
//
// The package is installed into the build tree (<build>/tests/signalr-interop) from the
// committed package-lock.json with "npm ci", again whenever the lock file changes; npm's cache
// serves later installs. Without node 18+ and npm the test fails under CI (CI=true) and is
// skipped elsewhere.
#include "fakeHubServer.h"
#include "processWaits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>
#include <optional>

namespace {

// An exact match: an unset variable or "1" counts as not in CI, and a missing tool then skips the
// test instead of failing it.
bool inCi()
{
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

// The environment variable wins. Otherwise the folder is two levels above this source's own:
// /src/tests/signalr/tst_officialClient.cpp gives /src/tests/signalr/../.., that is /src.
QString sourceDir()
{
    const QString fromEnvironment = qEnvironmentVariable("VURN_SOURCE_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // Run by hand: this file lives in <source>/tests/signalr (a relative name is relative to
    // the build folder, one above this program's).
    QFileInfo file(QStringLiteral(__FILE__));
    if (file.isRelative())
        file.setFile(QCoreApplication::applicationDirPath() + QStringLiteral("/../") + QStringLiteral(__FILE__));
    return file.absoluteDir().absoluteFilePath(QStringLiteral("../.."));
}

// Gives empty bytes both for an empty file and for one that cannot be opened. initTestCase()
// relies on this: an empty source file counts as missing, and a missing stamp differs from the
// lock file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True means the file holds these bytes, whether or not it had to be written. The exists() check
// is needed because readAll() gives empty bytes for a missing file too, which would match empty
// content and leave the file uncreated. A short write gives false.
bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo::exists(path) && readAll(path) == bytes)
        return true;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// Runs the script in lockstep with the test. The script prints one JSON object per line for a
// step, runScript() collects these in events, expect() takes the oldest and checks its name, and
// proceed() sends the newline that lets the script go on. Between expect() and proceed() the test
// can act on the fake server. A test starts the server first, then the script; cleanup() ends them
// in the reverse order.
class TestOfficialClient : public QObject
{
    Q_OBJECT

    QString node;
    QString interopDir;   // the script and the installed package, in the build tree
    FakeHubServer *server = nullptr;
    QProcess *script = nullptr;
    QByteArray output;    // standard output not yet read as lines
    QList<QJsonObject> events;
    QString problem;      // why the last expect() failed

    // Starts a fake hub server that pings every pingMs, on the given port (0: a free one).
    bool startServer(int pingMs, quint16 port = 0)
    {
        // Overwrites the pointer, so an earlier server has to be deleted first, as conversation()
        // does before its restart.
        server = new FakeHubServer(this, pingMs);
        // With a port asked for, getting another one is a failure: the running script was given
        // the address once and would look for the server in the old place.
        if (!server->start(port) || (port && server->port() != port))
            return false;
        server->setResult(QStringLiteral("Join"), QJsonObject{{QStringLiteral("joined"), true}});
        server->setError(QStringLiteral("Refused"), QStringLiteral("Device is unknown."));
        return true;
    }

    // Needs a started server, since the address comes from it. The arguments after the script's
    // path are the hub address, the scenario name and the options as one compact JSON text.
    // start() does not wait; a node that fails to start shows up in expect() as a script that is
    // not running.
    void runScript(const QString &scenario, const QJsonObject &options)
    {
        script = new QProcess(this);
        script->setWorkingDirectory(interopDir);
        script->setProgram(node);
        script->setArguments({interopDir + QStringLiteral("/officialClient.mjs"),
                              server->hubUrl(QStringLiteral("deviceHub")).toString(), scenario,
                              QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact))});
        // Output arrives in pieces that need not end at a line end. With {"event":"sta and then
        // rted"} plus a newline, the first piece stays in output until the second completes the
        // line; one piece with two lines appends two events.
        connect(script, &QProcess::readyReadStandardOutput, this, [this] {
            output += script->readAllStandardOutput();
            qsizetype end;
            while ((end = output.indexOf('\n')) >= 0) {
                const QByteArray line = output.left(end);
                output.remove(0, end + 1);
                const QJsonDocument doc = QJsonDocument::fromJson(line);
                // A line that is no JSON object becomes a step named "unreadable" with its text,
                // so the expect() that reaches it fails and shows it instead of waiting in vain.
                events.append(doc.isObject() ? doc.object()
                                             : QJsonObject{{QStringLiteral("event"), QStringLiteral("unreadable")},
                                                           {QStringLiteral("line"), QString::fromUtf8(line)}});
            }
        });
        script->start();
    }

    // Reading empties the error channel, so a second call gives just what has come since the
    // first.
    QString scriptErrors() const
    {
        return script ? QString::fromUtf8(script->readAllStandardError()) : QString();
    }

    // Waits for the script's next step, which must be the named one.
    std::optional<QJsonObject> expect(const QString &event, int timeoutMs = 15000)
    {
        // qWaitFor() runs the event loop, without which the script's output would not be
        // delivered. The wait also ends when the script does, so a crash is reported at once and
        // not after timeoutMs.
        const bool arrived = QTest::qWaitFor([&] { return !events.isEmpty() || script->state() == QProcess::NotRunning; },
                                             timeoutMs);
        // Looks at events, not at the script's state: a script that printed its last step and
        // exited still has that step to be read. With nothing there, arrived tells an early end
        // from a time-out.
        if (events.isEmpty()) {
            problem = QStringLiteral("no step \"%1\" %2; the script said: %3")
                          .arg(event, arrived ? QStringLiteral("before the script ended") : QStringLiteral("in time"),
                               scriptErrors());
            return std::nullopt;
        }
        const QJsonObject step = events.takeFirst();
        if (step.value(QLatin1String("event")).toString() != event) {
            problem = QStringLiteral("step \"%1\" where \"%2\" was expected: %3 %4")
                          .arg(step.value(QLatin1String("event")).toString(), event,
                               QString::fromUtf8(QJsonDocument(step).toJson(QJsonDocument::Compact)), scriptErrors());
            return std::nullopt;
        }
        return step;
    }

    // Lets the script go on past the step it printed last.
    void proceed() { script->write("\n"); }

private slots:
    // Runs once before the tests. QFAIL and QSKIP return from here, and Qt Test then runs none of
    // the test functions, so these can rely on node, the script and the package being in place.
    void initTestCase()
    {
        node = QStandardPaths::findExecutable(QStringLiteral("node"));
        const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
        if (node.isEmpty() || npm.isEmpty()) {
            const char *why = "node and npm are needed to run the official SignalR client";
            if (inCi())
                QFAIL(why);
            QSKIP(why);
        }
        QProcess version;
        version.start(node, {QStringLiteral("--version")});
        QVERIFY(TestSupport::waitForEnd(version, 30000));
        // Takes the major version: "v20.11.1" gives 20, which passes the numeric check below,
        // while "v16.20.0" gives 16 and is too old.
        const auto match = QRegularExpression(QStringLiteral("^v(\\d+)\\.")).match(QString::fromUtf8(version.readAllStandardOutput()));
        QVERIFY2(match.hasMatch(), "node did not tell its version");
        if (match.captured(1).toInt() < 18) {
            const char *why = "the official SignalR client needs node 18 or later";
            if (inCi())
                QFAIL(why);
            QSKIP(why);
        }

        // The package and the script, in the build tree; the package again whenever the
        // committed lock file differs from the one installed last.
        const QString source = sourceDir() + QStringLiteral("/tests/signalr/interop");
        interopDir = QCoreApplication::applicationDirPath() + QStringLiteral("/signalr-interop");
        QVERIFY(QDir().mkpath(interopDir));
        for (const QString &name : {QStringLiteral("package.json"), QStringLiteral("package-lock.json"),
                                   QStringLiteral("officialClient.mjs")}) {
            const QByteArray bytes = readAll(source + QLatin1Char('/') + name);
            QVERIFY2(!bytes.isEmpty(), qPrintable(QStringLiteral("%1 is missing in %2").arg(name, source)));
            QVERIFY2(writeIfChanged(interopDir + QLatin1Char('/') + name, bytes), qPrintable(interopDir));
        }
        const QByteArray lock = readAll(interopDir + QStringLiteral("/package-lock.json"));
        // A copy of the lock file from the last install that succeeded. It lies inside
        // node_modules, which npm ci removes before it installs, so an install that breaks off
        // leaves no stamp and the next run tries again.
        const QString stamp = interopDir + QStringLiteral("/node_modules/.installed-lock.json");
        if (!QFileInfo::exists(interopDir + QStringLiteral("/node_modules/@microsoft/signalr/package.json"))
            || readAll(stamp) != lock) {
            QProcess install;
            install.setWorkingDirectory(interopDir);
            install.setProcessChannelMode(QProcess::MergedChannels);
            install.start(npm, {QStringLiteral("ci"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                                QStringLiteral("--prefer-offline")});
            const bool finished = TestSupport::waitForEnd(install, 240000);
            const QString said = QString::fromUtf8(install.readAll());
            // Out of time, crashed or ended with a nonzero code: each is a failure, and the stamp
            // below is then not written.
            QVERIFY2(finished && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
                     qPrintable(QStringLiteral("npm ci failed in %1: %2").arg(interopDir, said)));
            QVERIFY(writeIfChanged(stamp, lock));
        }
    }

    // Runs after each test function, failed ones too, so the script may be missing or in the
    // middle of a scenario. The script goes first, while its server is still there.
    void cleanup()
    {
        if (script) {
            // The script ends by itself when its input closes.
            script->closeWriteChannel();
            // A script that hangs is killed after 5 s. The second wait lets the kill take effect
            // before the QProcess is deleted, since Qt warns when one is destroyed while its
            // process still runs.
            if (!TestSupport::waitForEnd(*script, 5000))
                script->kill();
            TestSupport::waitForEnd(*script, 5000);
            delete script;
            script = nullptr;
        }
        delete server;
        server = nullptr;
        // Left in place, bytes or steps of a failed test would be taken for those of the next
        // script.
        output.clear();
        events.clear();
    }

    // One client lives through the whole scenario, and the order counts: the reconnects need the
    // connection made first, and the close without reconnect comes last because the client stays
    // down after it. Steps with the same name, such as "invoked", are told apart by their place
    // alone.
    void conversation()
    {
        QVERIFY(startServer(100));
        runScript(QStringLiteral("conversation"),
                  QJsonObject{{QStringLiteral("reconnectDelays"), QJsonArray{0, 50, 100, 200, 400, 800, 1600, 3200}},
                              {QStringLiteral("keepAliveMs"), 100},
                              {QStringLiteral("serverTimeoutMs"), 1000}});

        // Negotiation, then the WebSocket with the token as the client puts it into the address.
        auto step = expect(QStringLiteral("started"));
        // expect() gives an empty optional on failure, so this check has to come before step is
        // read; problem then holds the reason.
        QVERIFY2(step, qPrintable(problem));
        const QString firstId = step->value(QLatin1String("connectionId")).toString();
        QCOMPARE(step->value(QLatin1String("state")).toString(), QStringLiteral("Connected"));
        QCOMPARE(server->negotiations().size(), 1);
        QCOMPARE(server->negotiations().at(0).path(), QStringLiteral("/deviceHub/negotiate"));
        QVERIFY(server->negotiations().at(0).query().contains(QStringLiteral("negotiateVersion=1")));
        QCOMPARE(server->handshakes().size(), 1);
        QCOMPARE(server->handshakes().at(0).value(QLatin1String("protocol")).toString(), QStringLiteral("json"));
        QCOMPARE(server->connectionIds(QStringLiteral("deviceHub")), QStringList{firstId});
        proceed();

        // Invocations: a result and an error.
        step = expect(QStringLiteral("invoked"));
        QVERIFY2(step, qPrintable(problem));
        QVERIFY(step->value(QLatin1String("ok")).toBool());
        QCOMPARE(step->value(QLatin1String("result")), QJsonValue(QJsonObject{{QStringLiteral("joined"), true}}));
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).size(), 1);
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).at(0).arguments, QJsonArray{QStringLiteral("device-7")});
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).at(0).connectionId, firstId);
        proceed();
        // The error text expected here is the one startServer() set for Refused. contains() leaves
        // room for words around it.
        step = expect(QStringLiteral("invoked"));
        QVERIFY2(step, qPrintable(problem));
        QVERIFY(!step->value(QLatin1String("ok")).toBool());
        QVERIFY2(step->value(QLatin1String("error")).toString().contains(QStringLiteral("Device is unknown.")),
                 qPrintable(step->value(QLatin1String("error")).toString()));
        proceed();

        // A call of the server reaches the client's handler.
        step = expect(QStringLiteral("awaitingServerCall"));
        QVERIFY2(step, qPrintable(problem));
        // The script has said that it is waiting, so the call is sent before proceed(). A text and
        // a number must arrive with their types and order kept.
        server->pushTo(firstId, QStringLiteral("OnOrderChanged"), {QStringLiteral("cGF5bG9hZA=="), 7});
        proceed();
        step = expect(QStringLiteral("serverCall"));
        QVERIFY2(step, qPrintable(problem));
        QCOMPARE(step->value(QLatin1String("arguments")).toArray(), (QJsonArray{QStringLiteral("cGF5bG9hZA=="), 7}));
        proceed();

        // Pings both ways while idle, past the client's server time-out of 1 s.
        step = expect(QStringLiteral("idle"));
        QVERIFY2(step, qPrintable(problem));
        // The ping count includes those sent before this step, so the wait is for 15 more: at 100
        // ms apart they take about 1500 ms, longer than the 1000 ms after which a client that
        // hears nothing gives up.
        const int sentBefore = server->pingsSent();
        QTRY_VERIFY_WITH_TIMEOUT(server->pingsReceived() >= 3 && server->pingsSent() >= sentBefore + 15, 10000);
        QCOMPARE(server->connectionIds(QStringLiteral("deviceHub")), QStringList{firstId});
        proceed();

        // A server close that allows a reconnect: the client comes back on a new connection.
        step = expect(QStringLiteral("awaitingClose"));
        QVERIFY2(step, qPrintable(problem));
        server->sendClose(QStringLiteral("Server is restarting."), true);
        proceed();
        step = expect(QStringLiteral("reconnected"));
        QVERIFY2(step, qPrintable(problem));
        QVERIFY2(step->value(QLatin1String("error")).toString().contains(QStringLiteral("Server is restarting.")),
                 qPrintable(step->value(QLatin1String("error")).toString()));
        const QString secondId = step->value(QLatin1String("connectionId")).toString();
        // A reconnect means a new connection id, and the server must list that one alone, with the
        // old connection gone.
        QVERIFY(secondId != firstId);
        QCOMPARE(server->connectionIds(QStringLiteral("deviceHub")), QStringList{secondId});
        proceed();
        step = expect(QStringLiteral("invoked"));
        QVERIFY2(step, qPrintable(problem));
        QVERIFY(step->value(QLatin1String("ok")).toBool());
        // This server has recorded the Join of the first connection too, hence last() and not
        // at(0).
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).last().connectionId, secondId);
        proceed();

        // The server restarts on the same port: the client reconnects to the new one.
        step = expect(QStringLiteral("awaitingRestart"));
        QVERIFY2(step, qPrintable(problem));
        const quint16 port = server->port();
        delete server;
        server = nullptr;
        QVERIFY(startServer(100, port));
        proceed();
        step = expect(QStringLiteral("reconnected"));
        QVERIFY2(step, qPrintable(problem));
        const QString thirdId = step->value(QLatin1String("connectionId")).toString();
        QCOMPARE(server->connectionIds(QStringLiteral("deviceHub")), QStringList{thirdId});
        // The new server's records start empty, so these entries come from the reconnect. How
        // often the client negotiates is left open, whereas Join must have come exactly once.
        QVERIFY(!server->negotiations().isEmpty());
        proceed();
        step = expect(QStringLiteral("invoked"));
        QVERIFY2(step, qPrintable(problem));
        QVERIFY(step->value(QLatin1String("ok")).toBool());
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).size(), 1);
        QCOMPARE(server->invocationsOf(QStringLiteral("Join")).at(0).connectionId, thirdId);
        proceed();

        // A server close for good: the client closes with the server's error and stays closed.
        step = expect(QStringLiteral("awaitingClose"));
        QVERIFY2(step, qPrintable(problem));
        // Counted before the close: an equal count after "closed" shows that the client did not
        // try to connect again.
        const int negotiations = server->negotiations().size();
        server->sendClose(QStringLiteral("Closing for good."), false);
        proceed();
        step = expect(QStringLiteral("closed"));
        QVERIFY2(step, qPrintable(problem));
        QVERIFY2(step->value(QLatin1String("error")).toString().contains(QStringLiteral("Closing for good.")),
                 qPrintable(step->value(QLatin1String("error")).toString()));
        QCOMPARE(step->value(QLatin1String("state")).toString(), QStringLiteral("Disconnected"));
        QCOMPARE(server->negotiations().size(), negotiations);
        proceed();

        QVERIFY2(expect(QStringLiteral("done")), qPrintable(problem));
        QVERIFY(TestSupport::waitForEnd(*script, 30000));
        QCOMPARE(script->exitCode(), 0);
    }

    void idleConnectionStaysUpOnTheServersPings_data()
    {
        QTest::addColumn<int>("pingMs");
        QTest::addColumn<bool>("lost");
        // An interval of 0 means no pings, so in the second row the client hears nothing while
        // idle and must report the loss.
        QTest::newRow("the server pings") << 100 << false;
        QTest::newRow("a silent server") << 0 << true;
    }

    void idleConnectionStaysUpOnTheServersPings()
    {
        QFETCH(int, pingMs);
        QFETCH(bool, lost);
        QVERIFY(startServer(pingMs));
        // The client's own pings (every 100 ms) do not keep it up: only what the server sends does.
        runScript(QStringLiteral("idle"), QJsonObject{{QStringLiteral("keepAliveMs"), 100},
                                                      {QStringLiteral("serverTimeoutMs"), 600}});
        auto step = expect(QStringLiteral("started"));
        QVERIFY2(step, qPrintable(problem));
        QCOMPARE(server->connectionIds(QStringLiteral("deviceHub")).size(), 1);
        proceed();

        step = expect(QStringLiteral("idled"));
        QVERIFY2(step, qPrintable(problem));
        QCOMPARE(step->value(QLatin1String("lost")).toBool(), lost);
        if (lost) {
            QVERIFY2(step->value(QLatin1String("error")).toString().contains(QStringLiteral("Server timeout")),
                     qPrintable(step->value(QLatin1String("error")).toString()));
        } else {
            QCOMPARE(step->value(QLatin1String("state")).toString(), QStringLiteral("Connected"));
            // 1800 ms is three times the 600 ms time-out. At 100 ms apart some 18 server pings fit
            // in; asking for 10 leaves room for a slow machine.
            QCOMPARE(step->value(QLatin1String("spanMs")).toInt(), 1800);
            QVERIFY(server->pingsSent() >= 10);
            QCOMPARE(server->connectionIds(QStringLiteral("deviceHub")).size(), 1);
            // The client pings too, on the server's messages (it keeps its ping timer going
            // only while it hears from the server).
            QVERIFY(server->pingsReceived() >= 3);
        }
        proceed();
        QVERIFY2(expect(QStringLiteral("done")), qPrintable(problem));
        QVERIFY(TestSupport::waitForEnd(*script, 30000));
        QCOMPARE(script->exitCode(), 0);
    }

    // Wire texts the official client cannot read end its connection and fail its pending
    // invocation (our own client does the same: signalr_hubConnection).
    void protocolErrorsEndTheConnection_data()
    {
        QTest::addColumn<QStringList>("messages");
        // In SignalR's JSON protocol this character ends a record, so a text without it is
        // incomplete.
        const QChar rs(0x1E);
        const QString completion = QStringLiteral("{\"type\":3,\"invocationId\":\"0\",\"result\":7}") + rs;
        // Cuts after {"type":3,"i so that just the second message ends with the separator. Joined,
        // the two would be a valid completion of invocation 0, so the cut alone makes this row
        // fail.
        QTest::newRow("a record split over two messages") << QStringList{completion.left(12), completion.mid(12)};
        QTest::newRow("a message without type")
            << QStringList{QStringLiteral("{\"target\":\"Count\",\"arguments\":[1]}") + rs};
        QTest::newRow("an empty target") << QStringList{QStringLiteral("{\"type\":1,\"target\":\"\",\"arguments\":[]}") + rs};
        QTest::newRow("a message that is not JSON") << QStringList{QStringLiteral("{\"pin\":\"1234\"") + rs};
        QTest::newRow("an invocation without target") << QStringList{QStringLiteral("{\"type\":1,\"arguments\":[1]}") + rs};
        QTest::newRow("a completion without invocation id")
            << QStringList{QStringLiteral("{\"type\":3,\"result\":7}") + rs};
        QTest::newRow("a completion with both a result and an error")
            << QStringList{QStringLiteral("{\"type\":3,\"invocationId\":\"0\",\"result\":7,\"error\":\"Order is closed.\"}") + rs};
        // A good record stands before and after the bad one in a single message: the bad record
        // must end the connection and not be skipped in favour of its neighbours.
        const QString count = QStringLiteral("{\"type\":1,\"target\":\"Count\",\"arguments\":[1]}") + rs;
        QTest::newRow("an invocation without target between good ones")
            << QStringList{count + QStringLiteral("{\"type\":1,\"arguments\":[1]}") + rs + count};
        QTest::newRow("a completion without invocation id between good ones")
            << QStringList{count + QStringLiteral("{\"type\":3,\"result\":7}") + rs + count};
    }

    void protocolErrorsEndTheConnection()
    {
        QFETCH(QStringList, messages);
        QVERIFY(startServer(0));
        // Pending stays unanswered, so it is still open when the bad text arrives.
        server->setNoAnswer(QStringLiteral("Pending"));
        runScript(QStringLiteral("protocolError"), QJsonObject{});
        auto step = expect(QStringLiteral("invoking"));
        QVERIFY2(step, qPrintable(problem));
        // The script may print its step before the call has reached the server, so the arrival is
        // awaited. Sending earlier could end the connection before there is a pending invocation.
        QTRY_COMPARE(server->invocationsOf(QStringLiteral("Pending")).size(), 1);
        // The completion of the split row answers exactly this invocation.
        QCOMPARE(server->invocationsOf(QStringLiteral("Pending")).first().invocationId, QStringLiteral("0"));
        for (const QString &message : messages)
            server->sendRaw(message);
        proceed();

        step = expect(QStringLiteral("ended"));
        QVERIFY2(step, qPrintable(problem));
        // The whole step as text, so that a failed check shows the other values as well.
        const QString said = QString::fromUtf8(QJsonDocument(*step).toJson(QJsonDocument::Compact));
        QVERIFY2(!step->value(QLatin1String("pending")).toBool(), qPrintable(said));
        QVERIFY2(step->value(QLatin1String("closed")).toBool(), qPrintable(said));
        QVERIFY2(!step->value(QLatin1String("invocation")).toObject().value(QLatin1String("ok")).toBool(), qPrintable(said));
        QCOMPARE(step->value(QLatin1String("state")).toString(), QStringLiteral("Disconnected"));
        proceed();
        QVERIFY2(expect(QStringLiteral("done")), qPrintable(problem));
        QVERIFY(TestSupport::waitForEnd(*script, 30000));
        QCOMPARE(script->exitCode(), 0);
    }
};

// Sets up a QCoreApplication and no GUI; applicationDirPath() in initTestCase() needs that object.
QTEST_GUILESS_MAIN(TestOfficialClient)
#include "tst_officialClient.moc"
