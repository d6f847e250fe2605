#include "soundPlayer.h"

#include "appSettings.h"
#include "devicesLogging.h"
#include "firstAnswer.h"
#include "httpPeer.h"
#include "lifetime.h"
#include "mediaSoundModule.h"
#include "request.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>
#include <chrono>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <thread>

namespace {

// How long the media player's start of a fetched file may take before it counts as failed (the
// module's player gives up after the same time).
constexpr std::chrono::seconds startLimit(5);

// Says in the log why the sounds stay silent, once per reason.
void tellSilent(const QString &why)
{
    static QSet<QString> told;
    if (told.contains(why))
        return;
    told.insert(why);
    qCWarning(lcDevices).noquote() << QStringLiteral("Sounds stay silent: %1.").arg(why);
}

// The media module at a path, loaded once per process and never unloaded (plays of its players
// may still be under way): its entry point, or why there is none.
struct LoadedModule
{
    MediaSoundModule::MakePlayer make = nullptr;
    QString problem;
};

LoadedModule loadModule(const QString &path)
{
    static QHash<QString, LoadedModule> loaded;
    if (const auto found = loaded.constFind(path); found != loaded.constEnd())
        return *found;
    LoadedModule module;
    if (path.isEmpty()) {
        module.problem = QStringLiteral("the sound module %1 is neither beside the program nor in a lib folder above it")
                             .arg(QString::fromLatin1(MediaSoundModule::fileName));
    } else {
        QLibrary library(path);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            module.problem = QStringLiteral("the sound module cannot be loaded (%1)").arg(library.errorString());
        } else {
            module.make = reinterpret_cast<MediaSoundModule::MakePlayer>(library.resolve(MediaSoundModule::entryPoint));
            if (!module.make)
                module.problem = QStringLiteral("the sound module %1 lacks its entry point %2")
                                     .arg(path, QString::fromLatin1(MediaSoundModule::entryPoint));
        }
    }
    loaded.insert(path, module);
    return module;
}

// Whether the program fetches the sound at the address itself (http or https).
bool isFetched(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Whether the address names a file of this machine ("file:" without a host, or "localhost").
bool isLocalFile(const QUrl &url)
{
    return url.isLocalFile() && (url.host().isEmpty() || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0);
}

// Why the local file at the path cannot be played, "" when it can: only a regular file can (a
// FIFO would hold whoever opens it until something writes to it, a device such as /dev/zero feeds
// it without end, a folder has no sound). The look is taken on a thread of its own, left to it:
// on a network mount that hangs, even the look at a file's kind waits.
QFuture<QString> localFileProblem(const QString &path)
{
    QPromise<QString> promise;
    QFuture<QString> future = promise.future();
    promise.start();
    std::thread([path, promise = std::move(promise)]() mutable {
        const QFileInfo file(path);
        promise.addResult(!file.exists()  ? QStringLiteral("the sound's file is missing")
                          : !file.isFile() ? QStringLiteral("the sound's file is not a regular file")
                                           : QString());
        promise.finish();
    }).detach();
    return future;
}

QCoro::Task<QString> checkLocalFile(QString path)
{
    co_return co_await localFileProblem(path);
}

// The player of the program. At its first sound it makes the GStreamer player of the media
// module (loading the module, once per process) or, when the media back end cannot play or the
// module cannot be loaded, stays silent from then on. A sound at an http(s) address is fetched
// first and handed to the module's player as a file of its own once it was fetched whole; a local
// file is handed over as it is once it was found to be a regular file; any other address, or
// local file, is refused.
class ModuleSoundPlayer final : public QObject, public SoundPlayer
{
public:
    explicit ModuleSoundPlayer(QString modulePath)
        : m_modulePath(std::move(modulePath))
    {
    }

    ~ModuleSoundPlayer() override
    {
        // The play under way ends as closed before the module's player goes, which would
        // otherwise answer it.
        FirstAnswer::close(m_watch);
    }

    QCoro::Task<QString> play(QUrl url, bool lowLatency) override
    {
        if (!media())
            co_return QString();
        // Only a sound it fetches itself or a local file goes to the module's player: GStreamer
        // would fetch any other address on its own, past the size limit and the deadline. The
        // play under way, if any, goes on.
        const bool fetched = isFetched(url);
        if (!fetched && !isLocalFile(url)) {
            const QString why = QStringLiteral("the sound's address is neither http(s) nor a local file");
            qCWarning(lcDevices).noquote() << QStringLiteral("Sound refused (address scheme \"%1\"): %2.")
                                                  .arg(url.scheme().left(32), why);
            co_return why;
        }
        // A play's answer: its sound plays, or why not (the fetch failed, the module's player
        // said why, another sound took its place).
        FirstAnswer *watch = FirstAnswer::start(m_watch, this);
        if (fetched) {
            // Fetched on its own: the answer reaches the player only while this play is still
            // the one waiting (the watch is gone, or decided, otherwise).
            Lifetime::deliver(SoundPlayer::fetch(url), watch, [this, watch, lowLatency](const Fetched &sound) {
                if (watch->verdict())
                    return;
                if (!sound.error.isEmpty()) {
                    watch->decide(sound.error);
                    return;
                }
                startFile(watch, sound.bytes, lowLatency);
            });
        } else {
            startLocal(watch, url, lowLatency);
        }

        // Every road decides in time: the fetch's deadline, then the start limit.
        co_return co_await FirstAnswer::outcome(
            watch, std::chrono::milliseconds(qMax(0, AppSettings::instance().soundDeadlineMs)) + 2 * startLimit);
    }

private:
    // The module's player, made at the first sound; none when the sounds stay silent.
    SoundPlayer *media()
    {
        if (m_media || m_silent)
            return m_media.get();
        QString problem = SoundPlayer::backEndProblem();
        if (problem.isEmpty()) {
            const LoadedModule module = loadModule(m_modulePath);
            problem = module.problem;
            if (module.make)
                m_media.reset(module.make());
        }
        if (!m_media) {
            m_silent = true;
            tellSilent(problem.isEmpty() ? QStringLiteral("the sound module made no player") : problem);
        }
        return m_media.get();
    }

    // Plays fetched bytes from a file of this player's (the one before is let go once the
    // module's player moved on from it).
    void startFile(FirstAnswer *watch, const QByteArray &bytes, bool lowLatency)
    {
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vurn-sound-XXXXXX.wav"));
        if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
            watch->decide(QStringLiteral("the sound could not be kept for playing: ") + file->errorString());
            return;
        }
        file->close();
        const QUrl local = QUrl::fromLocalFile(file->fileName());
        start(watch, local, lowLatency);
        m_file = std::move(file);
    }

    // Hands a local file to the module's player once it was found to be a regular file; any other
    // is refused before anything opens it. The look and the start together keep to the start
    // limit.
    void startLocal(FirstAnswer *watch, const QUrl &url, bool lowLatency)
    {
        QTimer::singleShot(startLimit, watch, [watch] { watch->decide(QStringLiteral("the sound did not start in time")); });
        const QString path = url.toLocalFile();
        Lifetime::deliver(checkLocalFile(path), watch, [this, watch, url, path, lowLatency](const QString &problem) {
            if (watch->verdict())
                return;
            if (!problem.isEmpty()) {
                qCWarning(lcDevices).noquote() << QStringLiteral("Sound refused (%1): %2.").arg(problem, path.right(200));
                watch->decide(problem);
                return;
            }
            start(watch, url, lowLatency);
        });
    }

    // Hands the address to the module's player, whose answer decides the play.
    void start(FirstAnswer *watch, const QUrl &source, bool lowLatency)
    {
        Lifetime::deliver(m_media->play(source, lowLatency), watch, [watch](const QString &why) { watch->decide(why); });
    }

    const QString m_modulePath;
    std::unique_ptr<SoundPlayer> m_media;
    bool m_silent = false;
    // The watch of the play under way, if any.
    QPointer<FirstAnswer> m_watch;
    // The file of the sound played last.
    std::unique_ptr<QTemporaryFile> m_file;
};

// The player of a machine whose media back end cannot play.
class SilentSoundPlayer final : public SoundPlayer
{
public:
    QCoro::Task<QString> play(QUrl, bool) override { co_return QString(); }
};

// The GStreamer elements the sound module's playbin is made of for a WAV file: the playback
// bins (base plug-ins), the file source and queue (core), the WAV reader and the automatic audio
// output (good plug-ins), and the audio filters playbin puts before the output (base plug-ins).
constexpr const char *backEndElements[] = {
    "playbin", "uridecodebin", "decodebin", "typefind",      "filesrc",       "queue",
    "wavparse", "audioconvert", "audioresample", "volume", "autoaudiosink",
};

// Asks GStreamer's registry, through its library loaded by name (the program does not link it),
// for every element the module's pipeline needs.
QString gstreamerProblem()
{
    QLibrary library(QStringLiteral("gstreamer-1.0"), 0);
    if (!library.load())
        return QStringLiteral("the GStreamer library cannot be loaded (%1)").arg(library.errorString());
    using InitCheck = int (*)(int *, char ***, void **);
    using FactoryFind = void *(*)(const char *);
    using ObjectUnref = void (*)(void *);
    const auto initCheck = reinterpret_cast<InitCheck>(library.resolve("gst_init_check"));
    const auto factoryFind = reinterpret_cast<FactoryFind>(library.resolve("gst_element_factory_find"));
    const auto objectUnref = reinterpret_cast<ObjectUnref>(library.resolve("gst_object_unref"));
    if (!initCheck || !factoryFind || !objectUnref)
        return QStringLiteral("the GStreamer library lacks its registry calls");
    if (!initCheck(nullptr, nullptr, nullptr))
        return QStringLiteral("GStreamer does not start");

    QStringList missing;
    for (const char *name : backEndElements) {
        if (void *factory = factoryFind(name))
            objectUnref(factory);
        else
            missing << QString::fromLatin1(name);
    }
    if (!missing.isEmpty())
        return QStringLiteral("GStreamer lacks the elements %1 (the plug-ins gstreamer1.0-plugins-base and "
                              "gstreamer1.0-plugins-good are missing)")
            .arg(missing.join(QStringLiteral(", ")));
    return QString();
}

SoundPlayer::Factory &factory()
{
    static SoundPlayer::Factory f;
    return f;
}
} // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::make()
{
    if (factory())
        return factory()();
    return makeFromModule(mediaModulePath());
}

std::unique_ptr<SoundPlayer> SoundPlayer::makeFromModule(const QString &modulePath)
{
    return std::make_unique<ModuleSoundPlayer>(modulePath);
}

QString SoundPlayer::mediaModulePath()
{
    // The program's own folder, then lib/ one or two levels above it (bin/ and lib/ of an
    // installation; app/ or tests/ and lib/ of the build folder). Never the working folder or a
    // folder the environment names: the module runs as the program.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString name = QString::fromLatin1(MediaSoundModule::fileName);
    for (const QString &candidate : {programFolder.filePath(name), programFolder.filePath(QStringLiteral("../lib/") + name),
                                     programFolder.filePath(QStringLiteral("../../lib/") + name)}) {
        const QFileInfo file(candidate);
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return QString();
}

void SoundPlayer::setFactory(Factory f)
{
    factory() = std::move(f);
}

std::unique_ptr<SoundPlayer> SoundPlayer::makeSilent()
{
    return std::make_unique<SilentSoundPlayer>();
}

QString SoundPlayer::backEndProblem()
{
    static const QString problem = gstreamerProblem();
    return problem;
}

QUrl SoundPlayer::audioUrl(const QString &path)
{
    return QUrl(AppSettings::instance().audioBaseUrl + path);
}

QCoro::Task<SoundPlayer::Fetched> SoundPlayer::fetch(QUrl url)
{
    HttpCall call;
    call.url = url;
    call.maxReplyBytes = qMax(1, AppSettings::instance().maxSoundBytes);
    call.deadlineMs = AppSettings::instance().soundDeadlineMs;
    const HttpReply reply = co_await downloadPeer().send(std::move(call));
    Fetched out;
    out.peakBuffered = reply.peakBuffered;
    if (const std::optional<Failure> failure = HttpPeer::failureOf(reply)) {
        out.error = failure->message;
        qCInfo(lcDevices).noquote() << "the sound" << url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                                    << "was not fetched:" << failure->message;
        co_return out;
    }
    if (reply.body.isEmpty()) {
        out.error = QStringLiteral("the sound file is empty");
        co_return out;
    }
    out.bytes = reply.body;
    co_return out;
}
