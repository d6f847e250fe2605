/*
 * Carries out an update from the version text to the launch of the step that replaces the program.
 * update() checks the text, stores it in installingVersion, awaits the stop of the local service,
 * then hands over to showUpdateDialog(), which runs downloadUpdate() and, if that succeeds,
 * startBatch(). The address and the script arguments are derived from installingVersion through
 * appName(), so it must be set before them. Failures travel up as false or an empty path and end
 * in one error dialog.
 */
#include "update.h"

#include "appSettings.h"
#include "dialogs.h"
#include "fileWrite.h"
#include "folders.h"
#include "lang.h"
#include "processLauncher.h"
#include "request.h"
#include "updateProgress.h"
#include "utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <memory>
#include <qcoro/qcorosignal.h>

Q_LOGGING_CATEGORY(lcUpdate, "vurn.core.update")

namespace {
// Nothing is granted to group or others (mode 0700 on Unix). The execute bit serves both uses: a
// folder needs it to be entered, a script to be started.
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// A command name is one plain file name of the shipped commands.
bool isPlainName(const QString &name)
{
    // Exactly one dot and no separator: "update.sh" passes, while "../update.sh" and "a/b.sh" do
    // not.
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+\\.[A-Za-z0-9]+")));
    return plain.match(name).hasMatch();
}
} // namespace

bool Update::isSafeVersion(const QString &version)
{
    // The anchors demand that the whole text fits: "1.3.21" passes; an empty text, "1..3", "1."
    // and "1.3 x" fail.
    static const QRegularExpression digitsAndDots(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+(\\.[0-9]+)*")));
    return version.size() <= 40 && digitsAndDots.match(version).hasMatch();
}

QCoro::Task<> Update::refuse(QString version)
{
    // The text failed the check and may have any length, so the log gets its first 80 characters
    // only.
    qCWarning(lcUpdate) << "the offered version is not digits and dots; no update:" << version.left(80);
    InfoDialogOptions options;
    options.title = errorTitle;
    options.note = Lang::get(QStringLiteral("update_version_invalid"));
    co_await Dialogs::instance().showInfo(options);
}

QCoro::Task<> Update::update(QString version, StopLocalService stopLocalService)
{
    if (!isSafeVersion(version)) {
        co_await refuse(version);
        co_return;
    }
    installingVersion = version;
    qCInfo(lcUpdate) << "installing version" << version;

    // Only the local service program this program started is stopped; its result is not examined.
    if (stopLocalService)
        co_await stopLocalService();

    co_await showUpdateDialog();

    // The dialog closes only when the download failed or the update step could not be started.
    InfoDialogOptions options;
    options.title = errorTitle;
    options.note = errorNote;
    co_await Dialogs::instance().showInfo(options);
}

QCoro::Task<> Update::showUpdateDialog()
{
    // A guarded pointer, because the object could be destroyed while this coroutine is suspended.
    // It is tested again after the awaits, before the dialog is touched.
    QPointer<UpdateProgress> state = UpdateProgress::instance();
    state->show();
    const bool downloaded = co_await downloadUpdate(state.data());
    bool started = false;
    // Runs only on a complete archive; a failed download leaves started false and takes the same
    // closing path as a failed launch.
    if (downloaded)
        started = co_await startBatch();
    if (!state)
        co_return;
    if (!started) {
        state->close();
        co_return;
    }
    // The update step ends the program; until then the dialog stays on top.
    if (state->isOpen())
        co_await qCoro(state.data(), &UpdateProgress::closed);
}

QCoro::Task<bool> Update::downloadUpdate(UpdateProgress *progress)
{
    QPointer<UpdateProgress> state(progress);
    if (state)
        state->setProgress(0);
    const bool permitted = co_await checkAndRequestStoragePermission();
    if (!permitted)
        co_return false;
    // Tested again here because this method can be called without update(); installingVersion is
    // then still empty and fails.
    if (!isSafeVersion(installingVersion)) {
        qCWarning(lcUpdate) << "no safe version to download";
        co_return false;
    }
    const QUrl address = url();
    // A valid address with another scheme, such as file:, is refused before any file is opened.
    if (!address.isValid() || (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
        qCWarning(lcUpdate) << "the update repository address is not an http(s) address:" << address.toString();
        co_return false;
    }
    const QString target = archivePath();
    if (target.isEmpty())
        co_return false;
    // Written beside the target and renamed only when complete.
    auto file = std::make_unique<QSaveFile>(target);
    if (!file->open(QIODevice::WriteOnly)) {
        qCWarning(lcUpdate) << "cannot write" << target << file->errorString();
        co_return false;
    }

    // Streamed to the file piece by piece; a download that stops sending, or takes too long
    // in all, ends as a failure instead of keeping the dialog up forever.
    const AppSettings &settings = AppSettings::instance();
    HttpCall call;
    call.url = address;
    call.maxReplyBytes = settings.maxUpdateBytes;
    call.deadlineMs = settings.updateDeadlineMs;
    // The sink gets a plain pointer, since a std::function cannot hold a unique_ptr. The file
    // stays in this coroutine's frame across the await, so it outlives the transfer. The failure
    // text is shared because the call is moved away while the text is still read afterwards.
    QSaveFile *out = file.get();
    auto writeFailure = std::make_shared<QString>();
    call.sink = [out, writeFailure](const QByteArray &piece) { return FileWrite::writeAll(*out, piece, writeFailure.get()); };
    // Multiplying before dividing, in 64 bits, keeps the percentage whole without overflow for
    // large archives: 1,500,000 of 4,000,000 bytes gives 37. The test of total also prevents a
    // division by zero.
    call.progress = [state](qint64 received, qint64 total) {
        // A total the server did not give fills no cells.
        if (state && total > 0 && received >= 0)
            state->setProgress(int(received * 100 / total));
    };
    const HttpReply reply = co_await downloadPeer().send(std::move(call));
    if (const auto failure = HttpPeer::failureOf(reply)) {
        qCWarning(lcUpdate) << "the download failed:" << failure->message;
        if (!writeFailure->isEmpty())
            qCWarning(lcUpdate) << "cannot write" << target << *writeFailure;
        // Throws away the partial data; an archive already at the target stays as it was.
        file->cancelWriting();
        co_return false;
    }
    // Cleared first, so that a value found after a failed commit stems from the commit and not
    // from an earlier call. It is copied at once, before logging can overwrite it.
    errno = 0;
    if (!file->commit()) {
        const int systemError = errno;
        qCWarning(lcUpdate) << "cannot keep the archive" << target << FileWrite::reasonOf(*file, systemError);
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> Update::startBatch()
{
    const QString folder = currentPath();
    QString program;
    QStringList arguments;
#if defined(Q_OS_WIN)
    const QString batch = co_await getBatchPath();
    const QString vbs = co_await getVbsPath();
    if (batch.isEmpty() || vbs.isEmpty()) {
        qCWarning(lcUpdate) << "the update scripts could not be copied out";
        co_return false;
    }
    // The script host is named by its full path, so the search path has no say in which program
    // runs. The folder is turned to forward slashes to match the part appended.
    program = QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows")))
        + QStringLiteral("/System32/cscript.exe");
    arguments << QDir::toNativeSeparators(vbs) << QDir::toNativeSeparators(batch)
              << QDir::toNativeSeparators(folder) << appName();
#else
    const QString script = co_await getScriptPath();
    if (script.isEmpty()) {
        qCWarning(lcUpdate) << "the update step could not be copied out";
        co_return false;
    }
    program = script;
    // The script receives these by position, so their order has to agree with update.sh. The
    // process id and the program's own path tell it which process and file are concerned.
    arguments << folder << appName() << archivePath() << QCoreApplication::applicationFilePath()
              << QString::number(QCoreApplication::applicationPid());
#endif
    // Detached, because the step must outlive the program it replaces.
    const bool started = Utils::state().processLauncher().startDetached(program, arguments, folder);
    if (!started)
        qCWarning(lcUpdate) << "the update step could not be started:" << program;
    co_return started;
}

QCoro::Task<QString> Update::getCommandPath(QString name)
{
    QString path;
    // Must come before the name is joined to the resource path and to the target: a separator in
    // it could lead out of both folders.
    if (!isPlainName(name)) {
        qCWarning(lcUpdate) << "not a command name:" << name;
        co_return path;
    }
    QFile source(QStringLiteral(":/commands/") + name);
    if (!source.open(QIODevice::ReadOnly)) {
        qCWarning(lcUpdate) << "no shipped command" << name;
        co_return path;
    }
    const QByteArray bytes = source.readAll();
    const QString folder = commandFolder();
    if (folder.isEmpty())
        co_return path;
    const QString target = folder + QLatin1Char('/') + name;
    // Written to a new file and renamed over the old one, so a link there is replaced, not followed.
    QSaveFile out(target);
    QString why;
    errno = 0;
    // The chain stops at the first failure, so commit() renames only a fully written copy. On an
    // earlier failure the QSaveFile discards its temporary file and the old copy remains.
    const bool copied = out.open(QIODevice::WriteOnly) && FileWrite::writeAll(out, bytes, &why) && out.commit();
    if (!copied) {
        const int systemError = errno;
        // A failed write leaves its reason in why; when opening or committing failed, why is empty
        // and the system error is used.
        qCWarning(lcUpdate) << "cannot copy the command to" << target << (why.isEmpty() ? FileWrite::reasonOf(out, systemError) : why);
        co_return path;
    }
    // Outside Windows the copy is started directly as a program, which fails without the execute
    // bit.
    QFile::setPermissions(target, ownerOnly);
    path = target;
    co_return path;
}

QUrl Update::url()
{
    // Plain joining: for version 1.3.21 "app-1.3.21.zip" is appended, so the configured address
    // must bring its own final separator.
    return QUrl(AppSettings::instance().updateRepoUrl + appName() + QStringLiteral(".zip"));
}

QString Update::appName()
{
    return QStringLiteral("app-") + installingVersion;
}

QString Update::currentPath()
{
    return QDir::currentPath();
}

QString Update::privateFolder()
{
    const QString path = Folders::appSupport() + QStringLiteral("/update");
    if (!QDir().mkpath(path)) {
        qCWarning(lcUpdate) << "cannot make the update folder" << path;
        return QString();
    }
    // Set on each call, since mkpath() also succeeds for a folder that already exists, perhaps
    // with wider permissions.
    QFile::setPermissions(path, ownerOnly);
    return path;
}

QString Update::archivePath()
{
#if defined(Q_OS_WIN)
    return currentPath() + QStringLiteral("/update.zip");
#else
    const QString folder = privateFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/update.zip");
#endif
}

QString Update::commandFolder()
{
#if defined(Q_OS_WIN)
    return Folders::temporary();
#else
    return privateFolder();
#endif
}

QCoro::Task<bool> Update::checkAndRequestStoragePermission()
{
    co_return true;
}
