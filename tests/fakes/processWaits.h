#pragma once

#include <QProcess>

// Waits on a child process that hold whatever state it already reached. QProcess::waitForFinished
// answers false for a process that has already ended, and waitForStarted for one that has
// already started and ended: both happen whenever the event loop (a QTRY_*, QTest::qWaitFor, a
// signal spy's wait) ran while the child ended, which a loaded machine makes likely.
namespace TestSupport {

// Whether the started process ended, waiting at most timeoutMs for it: true as well when it had
// already ended; false when it is still running after the wait or never started.
inline bool waitForEnd(QProcess &process, int timeoutMs = 30000)
{
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(timeoutMs);
    return process.state() == QProcess::NotRunning && process.error() != QProcess::FailedToStart;
}

// Whether the process, after start(), did start, waiting at most timeoutMs for it: true as well
// when it has already started, or started and ended.
inline bool waitForStart(QProcess &process, int timeoutMs = 30000)
{
    if (process.state() == QProcess::Starting)
        process.waitForStarted(timeoutMs);
    if (process.state() == QProcess::Running)
        return true;
    return process.state() == QProcess::NotRunning && process.error() != QProcess::FailedToStart;
}

} // namespace TestSupport
