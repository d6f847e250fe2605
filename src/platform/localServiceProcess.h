#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

class QProcess;

// Starts and stops the local service program (printing and card-terminal operations) that runs
// beside the client. It starts the program at an absolute path with a list of arguments and no
// shell in between, and it only ever stops the process it started itself: nothing is stopped
// by image name, so another program of the same name is never touched. A process it started is
// stopped when this object goes away.
class LocalServiceProcess : public QObject
{
    Q_OBJECT

public:
    explicit LocalServiceProcess(QObject *parent = nullptr);
    ~LocalServiceProcess() override;

    // The program's absolute path; a relative path is never looked up anywhere.
    void setProgram(const QString &absolutePath);
    QString program() const { return m_program; }
    void setArguments(const QStringList &arguments);
    QStringList arguments() const { return m_arguments; }
    // The pause after a start, before restart() returns (700 ms unless set).
    void setGraceMs(int ms);
    int graceMs() const { return m_graceMs; }

    // Stops the process this object started (when it still runs), starts the program again and
    // waits the grace period. False when the program could not be started: no absolute path,
    // no executable file there, or the start failed. A restart asked for while one is running
    // waits for that one and shares its result.
    QCoro::Task<bool> restart();
    // Stops the process this object started, if it still runs; nothing else.
    QCoro::Task<> stop();

    bool isRunning() const;
    // The process id of the running process this object started; 0 when none.
    qint64 processId() const;
    // How many times a start was attempted.
    int startCount() const { return m_starts; }

signals:
    void started(qint64 pid);
    void restartFinished(bool ok);

private:
    QCoro::Task<bool> runRestart();

    QString m_program;
    QStringList m_arguments;
    int m_graceMs = 700;
    QPointer<QProcess> m_process;
    bool m_restarting = false;
    int m_starts = 0;
};
