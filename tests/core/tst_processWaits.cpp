#include "callsUnderWay.h"
#include "processWaits.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

// The tests' waits on a child process: they hold when the child already ended, where
// QProcess::waitForFinished and waitForStarted answer false. Also a double's wait for its own
// calls before it goes.
class TestProcessWaits : public QObject
{
    Q_OBJECT

    QString shell;

    // Starts "sh -c <script>".
    void run(QProcess &process, const char *script)
    {
        process.start(shell, {QStringLiteral("-c"), QString::fromLatin1(script)});
    }

private slots:
    void initTestCase()
    {
        shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
        QVERIFY2(!shell.isEmpty(), "no sh to run");
    }

    // The child's end was delivered by the event loop before the wait, as after a script's last
    // line was awaited with QTRY_*: Qt's waits answer false, the tests' true.
    void aProcessThatAlreadyEnded()
    {
        QProcess process;
        QSignalSpy finished(&process, &QProcess::finished);
        run(process, "exit 3");
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(process.state(), QProcess::NotRunning);
        QVERIFY(!process.waitForFinished(1000));
        QVERIFY(!process.waitForStarted(1000));
        QVERIFY(TestSupport::waitForEnd(process, 1000));
        QVERIFY(TestSupport::waitForStart(process, 1000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 3);
    }

    // A running child is waited for until it ends; one that outlasts the time-out is not ended.
    void aRunningProcess()
    {
        QProcess process;
        run(process, "read line; exit 4");
        QVERIFY(TestSupport::waitForStart(process, 10000));
        QCOMPARE(process.state(), QProcess::Running);
        QVERIFY(!TestSupport::waitForEnd(process, 100));
        QCOMPARE(process.state(), QProcess::Running);
        process.write("go\n");
        QVERIFY(TestSupport::waitForEnd(process, 10000));
        QCOMPARE(process.exitCode(), 4);
        // Asked again, the end still holds.
        QVERIFY(TestSupport::waitForEnd(process, 1000));
    }

    // A program that cannot start neither starts nor ends.
    void aProgramThatCannotStart()
    {
        QProcess process;
        process.start(QStringLiteral("/nonexistent/vurn-no-such-program"), {});
        QVERIFY(!TestSupport::waitForStart(process, 1000));
        QVERIFY(!TestSupport::waitForEnd(process, 1000));
        QCOMPARE(process.error(), QProcess::FailedToStart);
    }

    // A double's calls under way are waited for before it goes: a call resumed afterwards would
    // write into freed memory.
    void aDoubleWaitsForItsCallsUnderWay()
    {
        TestSupport::CallsUnderWay calls;
        bool ended = false;
        const auto call = [](TestSupport::CallsUnderWay &under, bool &done) -> QCoro::Task<> {
            const TestSupport::CallsUnderWay::Held held(under);
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
            done = true;
        };
        QCoro::Task<> running = call(calls, ended);
        QCOMPARE(calls.count(), 1);
        calls.waitForNone("the test's double");
        QVERIFY(ended);
        QCOMPARE(calls.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProcessWaits)
#include "tst_processWaits.moc"
