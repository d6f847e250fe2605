#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <qcoro/qcorotask.h>

class UpdateProgress;

// Replaces the program by another version: downloads "app-<version>.zip" from the update
// repository with the progress dialog, then starts the update step shipped with the program,
// which installs the archive and starts the program again.
//
// The version text goes into an address and a command, so only digits and dots are accepted.
// The archive and the copied-out update step live in a private folder of ours (never a shared
// temporary folder under fixed names), and the step is started by its absolute path with an
// argument list, detached and without a shell.
class Update
{
public:
    // The version being installed, set by update().
    static inline QString installingVersion;

    // A step the update awaits before it replaces the program: the caller (the application root)
    // stops the local service program that this program started. Empty: nothing to stop.
    using StopLocalService = std::function<QCoro::Task<>()>;

    // Installs a version: stops the local service program this program started, downloads the
    // archive with the progress dialog and starts the update step. When the dialog closes (the
    // download failed, or the step could not be started) the error is shown. A version that is
    // not digits and dots is refused with a message and nothing is downloaded or run.
    static QCoro::Task<> update(QString version, StopLocalService stopLocalService = {});
    // Digits separated by single dots: "1.3.21".
    static bool isSafeVersion(const QString &version);
    // The message that refuses a version text that is not safe.
    static QCoro::Task<> refuse(QString version);

    // Opens the progress dialog and downloads; on success starts the update step and leaves the
    // dialog open, otherwise closes it. Returns when the dialog has closed.
    static QCoro::Task<> showUpdateDialog();
    // Downloads url() to archivePath(), reporting floor(received / total x 100) to the progress
    // (nothing while the total is unknown). False on any error; a partial file never stays.
    static QCoro::Task<bool> downloadUpdate(UpdateProgress *progress);
    // Starts the update step detached through the state's process launcher
    // (AppState::processLauncher). False when it could not be started.
    static QCoro::Task<bool> startBatch();

    // Copies the shipped command ":/commands/<name>" byte for byte into commandFolder() and
    // returns the copy's path; empty when there is no such command or the copy failed.
    static QCoro::Task<QString> getCommandPath(QString name);
    static QCoro::Task<QString> getBatchPath() { return getCommandPath(QStringLiteral("update.bat")); }
    static QCoro::Task<QString> getVbsPath() { return getCommandPath(QStringLiteral("runcmd.vbs")); }
    // The update step of this platform's build ("update.sh" outside Windows).
    static QCoro::Task<QString> getScriptPath() { return getCommandPath(QStringLiteral("update.sh")); }

    // The update repository address + appName() + ".zip".
    static QUrl url();
    // "app-" + the version being installed.
    static QString appName();
    // The working folder, which the update step replaces.
    static QString currentPath();
    // Where the archive is downloaded: "update.zip" in the private update folder (on Windows in
    // the working folder).
    static QString archivePath();
    // The private folder of the update (owner-only), made when missing; empty when it cannot be.
    static QString privateFolder();
    // Where the commands are copied out: the private folder (on Windows the temporary folder).
    static QString commandFolder();

    // Desktop systems have no storage permission to ask for: always true.
    static QCoro::Task<bool> checkAndRequestStoragePermission();

    // The texts of the failure dialog.
    static inline const QString errorTitle = QStringLiteral("Алдаа гарлаа");
    static inline const QString errorNote = QStringLiteral("Уучлаарай шинэчлэлт хийхэд алдаа гарлаа");
};
