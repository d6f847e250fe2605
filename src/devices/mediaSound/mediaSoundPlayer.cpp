// The program's media player, built as the module libvurn_mediasound.so (see
// mediaSoundModule.h): one GStreamer "playbin" on the default audio output.
//
// Every call into the pipeline is made from the player's own thread, and GStreamer's streaming
// threads never call into the player: its bus hands each message over as a queued call. A new
// sound first takes the pipeline down to NULL, which waits until the streaming threads of the
// sound before have stopped, and only then starts the next file. (Qt Multimedia's player, used
// before, linked decoder pads from a streaming thread while its own source change sought from
// the caller's thread; now and then the two held each other's lock and the program froze.)

// GLib before Qt: GLib names some of its members "signals", a word Qt defines.
#include <gst/gst.h>

#include "firstAnswer.h"
#include "mediaSoundModule.h"
#include "soundPlayer.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <type_traits>

namespace {

// How long a file may take to reach the audio output before its play counts as failed.
constexpr std::chrono::seconds startLimit(5);

// playbin's "flags": audio, with the volume in software; no video, no subtitles.
constexpr guint audioOnlyFlags = 0x02 | 0x10;

// Plays each address it is given (a local file: the program fetched the sound before) on the
// default audio output; a new sound ends the one before, and the start of it still waiting.
class MediaSoundPlayer final : public QObject, public SoundPlayer
{
public:
    MediaSoundPlayer()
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
        gst_bus_set_sync_handler(bus, &MediaSoundPlayer::onBusMessage, this, nullptr);
        gst_object_unref(bus);
    }

    ~MediaSoundPlayer() override
    {
        FirstAnswer::close(m_watch);
        if (!m_pipeline)
            return;
        // The streaming threads have stopped once the pipeline is at NULL; only then does the
        // bus let go of this player. Calls already queued for it go with it.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        GstBus *bus = gst_element_get_bus(m_pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(m_pipeline);
    }

    QCoro::Task<QString> play(QUrl url, bool lowLatency) override
    {
        Q_UNUSED(lowLatency); // playbin starts short WAV files without a noticeable delay
        FirstAnswer *watch = FirstAnswer::start(m_watch, this);
        if (!m_pipeline) {
            watch->decide(QStringLiteral("GStreamer's playbin cannot be made"));
        } else {
            // The sound before ends here; the bus's answers count for this run from now on.
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
            ++m_run;
            g_object_set(m_pipeline, "uri", url.toEncoded().constData(), nullptr);
            if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
                // The pipeline's own error, queued while it failed, comes first and says why.
                const quint64 run = m_run;
                QMetaObject::invokeMethod(
                    this, [this, run] { answer(run, Outcome::Failed, QString()); }, Qt::QueuedConnection);
            }
            QTimer::singleShot(startLimit, watch, [watch] { watch->decide(QStringLiteral("the sound did not start in time")); });
        }

        // The start limit decides in time.
        co_return co_await FirstAnswer::outcome(watch, 2 * startLimit);
    }

private:
    enum class Outcome { Playing, Ended, Failed };

    // On the thread that posted the message (a streaming thread, or the player's own while it
    // changes the pipeline's state): hands what matters to the player's thread, tagged with the
    // run it belongs to. Messages of a run before are posted before the pipeline reached NULL,
    // so they carry that run's number.
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *self = static_cast<MediaSoundPlayer *>(data);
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

    void post(quint64 run, Outcome outcome, const QString &why)
    {
        QMetaObject::invokeMethod(
            this, [this, run, outcome, why] { answer(run, outcome, why); }, Qt::QueuedConnection);
    }

    // On the player's thread: the answer of a run, ignored once another run started.
    void answer(quint64 run, Outcome outcome, const QString &why)
    {
        if (run != m_run.load())
            return;
        // A sound that ended or failed lets go of the audio output.
        if (outcome != Outcome::Playing)
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
        if (!m_watch)
            return;
        if (outcome == Outcome::Failed)
            m_watch->decide(why.isEmpty() ? QStringLiteral("the sound cannot be played") : why);
        else
            m_watch->decide(QString());
    }

    GstElement *m_pipeline = nullptr;
    // The number of the pipeline's current run: one per sound started.
    std::atomic<quint64> m_run{0};
    // The watch of the play under way, if any.
    QPointer<FirstAnswer> m_watch;
};

} // namespace

extern "C" Q_DECL_EXPORT SoundPlayer *vurn_make_media_sound_player()
{
    return new MediaSoundPlayer;
}

// The entry point's name and type are the ones the program looks up.
static_assert(std::is_same_v<decltype(&vurn_make_media_sound_player), MediaSoundModule::MakePlayer>);
