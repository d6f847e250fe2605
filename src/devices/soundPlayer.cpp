#include "soundPlayer.h"

#include "appSettings.h"
#include "devicesLogging.h"
#include "httpPeer.h"
#include "lifetime.h"
#include "request.h"

#include <QAudioOutput>
#include <QByteArray>
#include <QDir>
#include <QLibrary>
#include <QLibraryInfo>
#include <QMediaPlayer>
#include <QPointer>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>
#include <QVersionNumber>
#include <chrono>
#include <optional>
#include <qcoro/qcorosignal.h>

namespace {

// How long the media player's start of a fetched file may take before it counts as failed.
constexpr std::chrono::seconds startLimit(5);

// Tells how one play ends: its sound plays (the file was fetched, read, decoded and reached the
// audio output: buffered, or already played to its end), or why not. The first answer counts.
class StartWatch final : public QObject
{
    Q_OBJECT

public:
    explicit StartWatch(QObject *parent)
        : QObject(parent)
    {
    }

    // From here on the media player's answers count, within the start limit.
    void watch(QMediaPlayer *player)
    {
        connect(player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
            decide(text.isEmpty() ? QStringLiteral("the sound cannot be played") : text);
        });
        connect(player, &QMediaPlayer::mediaStatusChanged, this, [this, player](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia)
                decide(QString());
            else if (status == QMediaPlayer::InvalidMedia)
                decide(player->errorString().isEmpty() ? QStringLiteral("the file cannot be played") : player->errorString());
        });
        QTimer::singleShot(startLimit, this, [this] { decide(QStringLiteral("the sound did not start in time")); });
    }

    std::optional<QString> verdict() const { return m_verdict; }

    void decide(const QString &why)
    {
        if (m_verdict)
            return;
        m_verdict = why;
        emit decided(why);
    }

signals:
    void decided(const QString &why);

private:
    std::optional<QString> m_verdict;
};

// The player of the program: one QMediaPlayer on the default audio output, playing each sound
// from a file of its own once it was fetched whole.
class MediaSoundPlayer final : public QObject, public SoundPlayer
{
public:
    MediaSoundPlayer()
        : m_output(new QAudioOutput(this))
        , m_player(new QMediaPlayer(this))
    {
        m_player->setAudioOutput(m_output);
    }

    QCoro::Task<QString> play(QUrl url, bool lowLatency) override
    {
        Q_UNUSED(lowLatency); // the media player starts short WAV files without a noticeable delay
        // A play still waiting for its answer ends here: this sound takes its place.
        if (m_watch)
            m_watch->decide(QStringLiteral("another sound took its place"));
        auto *watch = new StartWatch(this);
        m_watch = watch;
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
            // Fetched on its own: the answer reaches the player only while this play is still
            // the one waiting (the watch is gone, or decided, otherwise).
            Lifetime::deliver(SoundPlayer::fetch(url), watch, [this, watch](const Fetched &sound) {
                if (watch->verdict())
                    return;
                if (!sound.error.isEmpty()) {
                    watch->decide(sound.error);
                    return;
                }
                startFile(watch, sound.bytes);
            });
        } else {
            startSource(watch, url);
        }

        std::optional<QString> verdict = watch->verdict();
        if (!verdict) {
            // The watch is a child of this player: gone, the player was closed meanwhile.
            // Every road decides in time (the fetch's deadline, then the start limit); the wait
            // has a bound of its own all the same.
            const std::chrono::milliseconds bound =
                std::chrono::milliseconds(qMax(0, AppSettings::instance().callDeadlineMs)) + 2 * startLimit;
            auto decided = Lifetime::whileAlive(watch, qCoro(watch, &StartWatch::decided, bound));
            const std::optional<std::optional<QString>> waited = co_await std::move(decided);
            if (!waited)
                co_return QStringLiteral("the player was closed");
            verdict = waited->value_or(QStringLiteral("the sound did not start in time"));
            watch->decide(*verdict);
        }
        watch->deleteLater();
        co_return *verdict;
    }

private:
    // Plays fetched bytes from a file of this player's (the one before is let go).
    void startFile(StartWatch *watch, const QByteArray &bytes)
    {
        m_player->stop();
        m_player->setSource(QUrl());
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/vurn-sound-XXXXXX.wav"));
        if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
            watch->decide(QStringLiteral("the sound could not be kept for playing: ") + file->errorString());
            return;
        }
        file->close();
        const QUrl local = QUrl::fromLocalFile(file->fileName());
        m_file = std::move(file);
        startSource(watch, local);
    }

    void startSource(StartWatch *watch, const QUrl &source)
    {
        m_player->stop();
        watch->watch(m_player);
        m_player->setSource(source);
        m_player->play();
        if (m_player->error() != QMediaPlayer::NoError)
            watch->decide(m_player->errorString());
    }

    QAudioOutput *m_output;
    QMediaPlayer *m_player;
    // The watch of the play under way, if any.
    QPointer<StartWatch> m_watch;
    // The file of the sound played last.
    std::unique_ptr<QTemporaryFile> m_file;
};

// The player of a machine whose media back end cannot play.
class SilentSoundPlayer final : public SoundPlayer
{
public:
    QCoro::Task<QString> play(QUrl, bool) override { co_return QString(); }
};

// The GStreamer elements that Qt Multimedia's GStreamer back end (Qt 6.4) makes for an audio
// output and a media player. Without "uridecodebin" (the base plug-ins' playback plug-in) the
// media player's constructor crashes; without the others the pipeline is broken from the start.
constexpr const char *backEndElements[] = {
    "uridecodebin", "decodebin",     "typefind", "input-selector", "queue",        "fakesink",
    "videoconvert", "audioconvert", "audioresample", "volume",      "autoaudiosink",
};

// Asks GStreamer's registry, through the library Qt's back end loads itself (by name, without
// GStreamer's headers), for every element of the back end.
QString gstreamerProblem()
{
    const QString chosen = qEnvironmentVariable("QT_MEDIA_BACKEND");
    if (!chosen.isEmpty() && chosen != QStringLiteral("gstreamer"))
        return QString();
    // From Qt 6.5 on, the default back end on Linux is FFmpeg's.
    if (chosen.isEmpty() && QLibraryInfo::version() >= QVersionNumber(6, 5))
        return QString();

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
    const QString problem = backEndProblem();
    if (!problem.isEmpty()) {
        static const bool told = [&problem] {
            qCWarning(lcDevices).noquote() << QStringLiteral("Sounds stay silent: %1.").arg(problem);
            return true;
        }();
        Q_UNUSED(told);
        return makeSilent();
    }
    return std::make_unique<MediaSoundPlayer>();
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
    call.deadlineMs = AppSettings::instance().callDeadlineMs;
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

#include "soundPlayer.moc"
