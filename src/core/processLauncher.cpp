/*
 * Starts a program that keeps running after this one ends. The path is checked first, then the
 * process is configured and detached.
 */
#include "processLauncher.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

#if defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

Q_LOGGING_CATEGORY(lcProcess, "vurn.core.process")

bool SystemProcessLauncher::startDetached(const QString &program, const QStringList &arguments,
                                          const QString &workingDirectory)
{
    const QFileInfo file(program);
    // A bare name would otherwise be looked up on the search path.
    if (!file.isAbsolute() || !file.isFile()) {
        qCWarning(lcProcess) << "not a program at an absolute path:" << program;
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
#if defined(Q_OS_WIN)
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        // Added to the flags already set, which must stay.
        args->flags |= CREATE_NO_WINDOW;
    });
#endif
    // True means only that the program started; its exit code is never seen here.
    return process.startDetached();
}
