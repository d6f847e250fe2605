// The program's media player, built as the module libvurn_mediasound.so (see
// mediaSoundModule.h): one GStreamer "playbin" on the default audio output.
//
// The pipeline lives on a thread of its own, and every call into it is made there. A state change
// opens the file on the calling thread and may wait there for as long as the open does (a FIFO
// nobody writes to, a file on a network mount that hangs); the caller's thread, the program's
// user interface, only posts the start and is answered within the start limit, whatever the
// pipeline's thread is doing meanwhile. GStreamer's streaming threads never call into the
// player: its bus hands each message over as a queued call. A new sound first takes the pipeline
// down to NULL, which waits until the streaming threads of the sound before have stopped, and
// only then starts the next file. (Qt Multimedia's player, used before, linked decoder pads from
// a streaming thread while its own source change sought from the caller's thread; now and then
// the two held each other's lock and the program froze.)

// GLib before Qt: GLib names some of its members "signals", a word Qt defines.
#include <gst/gst.h>

#include "firstAnswer.h"
#include "mediaSoundModule.h"
#include "soundPlayer.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <type_traits>

namespace {

// How long a file may take to reach the audio output before its play counts as failed.
constexpr std::chrono::seconds startLimit(5);
// How long a player being closed waits for its pipeline's thread to let the pipeline go. A thread
// still held by an open that hangs is not waited for: it lets go and ends once the open returns.
constexpr std::chrono::seconds closeWait(1);

// playbin's "flags": audio, with the volume in software; no video, no subtitles.
constexpr guint audioOnlyFlags = 0x02 | 0x10;

enum class Outcome { Playing, Ended, Failed };

class MediaSoundPlayer;

// The pipeline, on its own thread: every call into it is made there.
class Pipeline final : public QObject
{
public:
    // Made on the player's thread, then moved to the pipeline's; answers go to the player.
    explicit Pipeline(MediaSoundPlayer *player);

    bool made() const { return m_pipeline != nullptr; }
    // From the player's thread: the run it wants now (the runs before that still wait are
    // skipped), and the player goes (no answer is sent to it from now on).
    void want(quint64 run) { m_wanted = run; }
    void forgetPlayer();

    // On the pipeline's thread: ends the sound before and starts the run's file (the open of the
    // file happens here, and may take long).
    void startRun(quint64 run, const QByteArray &uri);
    // On the pipeline's thread: lets the pipeline go and ends the thread.
    void shutDown();

private:
    // On the thread that posted the message (a streaming thread, or the pipeline's own while it
    // changes the pipeline's state): hands what matters to the pipeline's thread, tagged with the
    // run it belongs to. Messages of a run before are posted before the pipeline reached NULL,
    // so they carry that run's number.
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data);
    void post(quint64 run, Outcome outcome, const QString &why);
    // On the pipeline's thread: the answer of a run, ignored once another run started; passed on
    // to the player.
    void answer(quint64 run, Outcome outcome, const QString &why);

    GstElement *m_pipeline = nullptr;
    // The number of the pipeline's current run, and of the newest run the player asked for.
    std::atomic<quint64> m_run{0};
    std::atomic<quint64> m_wanted{0};
    QMutex m_playerLock;
    MediaSoundPlayer *m_player;
};

// Plays each address it is given (a local file: the program fetched the sound before, and checked
// that a file of its own is a regular file) on the default audio output; a new sound ends the one
// before, and the start of it still waiting.
class MediaSoundPlayer final : public QObject, public SoundPlayer
{
public:
    MediaSoundPlayer()
    {
        auto *pipeline = new Pipeline(this);
        if (!pipeline->made()) {
            delete pipeline;
            return;
        }
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("vurnSounds"));
        pipeline->moveToThread(m_thread);
        // The pipeline goes with its thread, once it let GStreamer's pipeline go.
        connect(m_thread, &QThread::finished, pipeline, &QObject::deleteLater);
        m_pipeline = pipeline;
        m_thread->start();
    }

    ~MediaSoundPlayer() override
    {
        FirstAnswer::close(m_watch);
        if (!m_pipeline)
            return;
        m_pipeline->forgetPlayer();
        Pipeline *pipeline = m_pipeline;
        QMetaObject::invokeMethod(pipeline, [pipeline] { pipeline->shutDown(); }, Qt::QueuedConnection);
        if (m_thread->wait(QDeadlineTimer(closeWait))) {
            delete m_thread;
            return;
        }
        // Held by an open that has not returned: the thread ends, and goes, once it does.
        qWarning("The sound player's thread is still opening a file; it ends once the file opens.");
        connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    }

    QCoro::Task<QString> play(QUrl url, bool lowLatency) override
    {
        Q_UNUSED(lowLatency); // playbin starts short WAV files without a noticeable delay
        FirstAnswer *watch = FirstAnswer::start(m_watch, this);
        if (!m_pipeline) {
            watch->decide(QStringLiteral("GStreamer's playbin cannot be made"));
        } else {
            // The sound before ends on the pipeline's thread; its answers count for this run
            // from now on.
            const quint64 run = ++m_requested;
            m_pipeline->want(run);
            Pipeline *pipeline = m_pipeline;
            QMetaObject::invokeMethod(
                pipeline, [pipeline, run, uri = url.toEncoded()] { pipeline->startRun(run, uri); }, Qt::QueuedConnection);
            QTimer::singleShot(startLimit, watch, [watch] { watch->decide(QStringLiteral("the sound did not start in time")); });
        }

        // The start limit decides in time.
        co_return co_await FirstAnswer::outcome(watch, 2 * startLimit);
    }

    // On the player's thread: the answer of a run, ignored once another run was asked for.
    void answer(quint64 run, Outcome outcome, const QString &why)
    {
        if (run != m_requested || !m_watch)
            return;
        if (outcome == Outcome::Failed)
            m_watch->decide(why.isEmpty() ? QStringLiteral("the sound cannot be played") : why);
        else
            m_watch->decide(QString());
    }

private:
    Pipeline *m_pipeline = nullptr;
    QThread *m_thread = nullptr;
    // The number of the newest run asked for: one per sound.
    quint64 m_requested = 0;
    // The watch of the play under way, if any.
    QPointer<FirstAnswer> m_watch;
};

Pipeline::Pipeline(MediaSoundPlayer *player)
    : m_player(player)
{
    // The program's back-end check started GStreamer already; a second start does nothing.
    if (!gst_init_check(nullptr, nullptr, nullptr))
        return;
    m_pipeline = gst_element_factory_make("playbin", "vurnSounds");
    if (!m_pipeline)
        return;
    gst_object_ref_sink(m_pipeline);
    g_object_set(m_pipeline, "flags", audioOnlyFlags, nullptr);
    GstBus *bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, &Pipeline::onBusMessage, this, nullptr);
    gst_object_unref(bus);
}

void Pipeline::forgetPlayer()
{
    QMutexLocker lock(&m_playerLock);
    m_player = nullptr;
}

void Pipeline::startRun(quint64 run, const QByteArray &uri)
{
    // A newer sound waits behind this one: this one is not started at all.
    if (!m_pipeline || run != m_wanted.load())
        return;
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    m_run = run;
    g_object_set(m_pipeline, "uri", uri.constData(), nullptr);
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // The pipeline's own error, queued while it failed, comes first and says why.
        post(run, Outcome::Failed, QString());
    }
}

void Pipeline::shutDown()
{
    if (m_pipeline) {
        // The streaming threads have stopped once the pipeline is at NULL; only then does the
        // bus let go of this pipeline. Calls already queued find it gone.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        GstBus *bus = gst_element_get_bus(m_pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
    thread()->quit();
}

GstBusSyncReply Pipeline::onBusMessage(GstBus *, GstMessage *message, gpointer data)
{
    auto *self = static_cast<Pipeline *>(data);
    const quint64 run = self->m_run.load();
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError *error = nullptr;
        gchar *debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        const QString why = error && error->message ? QString::fromUtf8(error->message) : QString();
        g_clear_error(&error);
        g_free(debug);
        self->post(run, Outcome::Failed, why);
        break;
    }
    case GST_MESSAGE_EOS:
        self->post(run, Outcome::Ended, QString());
        break;
    case GST_MESSAGE_STATE_CHANGED:
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(self->m_pipeline)) {
            GstState before = GST_STATE_VOID_PENDING;
            GstState now = GST_STATE_VOID_PENDING;
            GstState pending = GST_STATE_VOID_PENDING;
            gst_message_parse_state_changed(message, &before, &now, &pending);
            if (now == GST_STATE_PLAYING)
                self->post(run, Outcome::Playing, QString());
        }
        break;
    default:
        break;
    }
    return GST_BUS_DROP;
}

void Pipeline::post(quint64 run, Outcome outcome, const QString &why)
{
    QMetaObject::invokeMethod(
        this, [this, run, outcome, why] { answer(run, outcome, why); }, Qt::QueuedConnection);
}

void Pipeline::answer(quint64 run, Outcome outcome, const QString &why)
{
    if (!m_pipeline || run != m_run.load())
        return;
    // A sound that ended or failed lets go of the audio output.
    if (outcome != Outcome::Playing)
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
    QMutexLocker lock(&m_playerLock);
    if (MediaSoundPlayer *player = m_player) {
        // Posted while the player cannot go (its going waits for this lock); a call still queued
        // when it goes goes with it.
        QMetaObject::invokeMethod(
            player, [player, run, outcome, why] { player->answer(run, outcome, why); }, Qt::QueuedConnection);
    }
}

} // namespace

extern "C" Q_DECL_EXPORT SoundPlayer *vurn_make_media_sound_player()
{
    return new MediaSoundPlayer;
}

// The entry point's name and type are the ones the program looks up.
static_assert(std::is_same_v<decltype(&vurn_make_media_sound_player), MediaSoundModule::MakePlayer>);
