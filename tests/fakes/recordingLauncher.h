#pragma once

#include "processLauncher.h"
#include "utils.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// A process launcher that records every start and answers with `succeeds`, starting nothing;
// `whenStarted` runs after each recorded start. Installs itself in the application state while
// it lives.
class RecordingLauncher final : public ProcessLauncher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };

    RecordingLauncher() { Utils::state().setProcessLauncher(this); }
    ~RecordingLauncher() override
    {
        if (&Utils::state().processLauncher() == this)
            Utils::state().setProcessLauncher(nullptr);
    }
    RecordingLauncher(const RecordingLauncher &) = delete;
    RecordingLauncher &operator=(const RecordingLauncher &) = delete;

    QList<Start> starts;
    bool succeeds = true;
    std::function<void()> whenStarted;

    bool startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory) override
    {
        starts.append({program, arguments, workingDirectory});
        if (whenStarted)
            whenStarted();
        return succeeds;
    }
};
