#pragma once

#include <QString>
#include <QStringList>

// Starts programs that outlive this one (the update step). The application state holds the one
// in use (AppState::processLauncher); the system's launcher serves when none is installed, and
// tests install a recorder.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program detached, by absolute path, with an argument list and no shell, in the
    // working folder; true when it started.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingDirectory) = 0;
};

// The real detached start: refuses anything but a file at an absolute path, runs it without a
// shell, its standard streams on the null device (and without a console window on Windows).
class SystemProcessLauncher final : public ProcessLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory) override;
};
