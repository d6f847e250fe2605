/*
 * Runs one child program through QProcess without blocking the event loop, except in the
 * destructor. restart() lets one run through at a time, and runRestart() does the work in order:
 * stop the old process, check the path, start a new process, wait out the grace period. The object
 * may be destroyed while one of these steps is awaited, so weak pointers are checked before its
 * members are touched again.
 */
#include "localServiceProcess.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <qcoro/qcoroprocess.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

Q_LOGGING_CATEGORY(lcLocalProcess, "vurn.platform.localservice")

namespace {
constexpr int stopWaitMs = 3000;
}

LocalServiceProcess::LocalServiceProcess(QObject *parent)
    : QObject(parent)
{
}

// A destructor cannot await, so this blocks: up to 3 s after terminate and, if the process is
// still there, up to 3 s more after kill.
LocalServiceProcess::~LocalServiceProcess()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(stopWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(stopWaitMs);
        }
    }
    delete m_process;
}

void LocalServiceProcess::setProgram(const QString &absolutePath)
{
    m_program = absolutePath;
}

void LocalServiceProcess::setArguments(const QStringList &arguments)
{
    m_arguments = arguments;
}

void LocalServiceProcess::setGraceMs(int ms)
{
    // A negative pause becomes 0.
    m_graceMs = qMax(0, ms);
}

bool LocalServiceProcess::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 LocalServiceProcess::processId() const
{
    return isRunning() ? m_process->processId() : 0;
}

QCoro::Task<> LocalServiceProcess::stop()
{
    // The process may be deleted during the wait below; the weak pointer is then null and the kill
    // is skipped.
    QPointer<QProcess> process = m_process;
    if (!process || process->state() == QProcess::NotRunning)
        co_return;
    qCInfo(lcLocalProcess) << "stopping the local service program, process" << process->processId();
    process->terminate();
    bool ended = co_await qCoro(process.data()).waitForFinished(std::chrono::milliseconds(stopWaitMs));
    if (!ended && process && process->state() != QProcess::NotRunning) {
        process->kill();
        co_await qCoro(process.data()).waitForFinished(std::chrono::milliseconds(stopWaitMs));
    }
}

QCoro::Task<bool> LocalServiceProcess::restart()
{
    // A caller that comes in during a restart waits for its restartFinished signal, so the program
    // is not started twice.
    if (m_restarting) {
        const auto result = co_await qCoro(this, &LocalServiceProcess::restartFinished);
        co_return result;
    }
    m_restarting = true;
    QPointer<LocalServiceProcess> self(this);
    const bool ok = co_await runRestart();
    if (self) {
        m_restarting = false;
        emit restartFinished(ok);
    }
    co_return ok;
}

QCoro::Task<bool> LocalServiceProcess::runRestart()
{
    QPointer<LocalServiceProcess> self(this);
    co_await stop();
    if (!self)
        co_return false;

    // Counted before the path check, so a refused path counts as an attempt too.
    ++m_starts;
    const QFileInfo file(m_program);
    if (m_program.isEmpty() || !file.isAbsolute() || !file.isFile() || !file.isExecutable()) {
        qCWarning(lcLocalProcess) << "the local service program is not an executable file at an absolute path:"
                                  << m_program;
        co_return false;
    }

    delete m_process;
    auto *process = new QProcess(this);
    m_process = process;
    process->setProgram(m_program);
    process->setArguments(m_arguments);
    // The program reads end-of-file at once instead of sharing the client's input.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    const bool didStart = co_await qCoro(process).waitForStarted(std::chrono::milliseconds(stopWaitMs));
    if (!self)
        co_return false;
    if (!didStart) {
        qCWarning(lcLocalProcess) << "the local service program did not start:" << process->errorString();
        co_return false;
    }
    qCInfo(lcLocalProcess) << "started the local service program, process" << process->processId();
    emit started(process->processId());

    // Give the program a moment to open its port.
    co_await QCoro::sleepFor(std::chrono::milliseconds(m_graceMs));
    co_return true;
}
