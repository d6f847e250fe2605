// The program's Qt Multimedia player, built as the module libvurn_mediasound.so (see
// mediaSoundModule.h): one QMediaPlayer on the default audio output.

#include "firstAnswer.h"
#include "lifetime.h"
#include "mediaSoundModule.h"
#include "soundPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <type_traits>

namespace {

// How long the media player's start of a file may take before it counts as failed.
constexpr std::chrono::seconds startLimit(5);

// Tells how one play ends: its sound plays (the file was read, decoded and reached the audio
// output: buffered, or already played to its end), or why not. The first answer counts.
class StartWatch final : public FirstAnswer
{
public:
    explicit StartWatch(QObject *parent)
        : FirstAnswer(parent)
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
};

// Plays each address it is given (a local file: the program fetched the sound before) on the
// default audio output; a new sound ends the start of the one before.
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
        m_player->stop();
        watch->watch(m_player);
        m_player->setSource(url);
        m_player->play();
        if (m_player->error() != QMediaPlayer::NoError)
            watch->decide(m_player->errorString());

        std::optional<QString> verdict = watch->verdict();
        if (!verdict) {
            // The watch is a child of this player: gone, the player was closed meanwhile. The
            // start limit decides in time; the wait has a bound of its own all the same.
            auto decided = Lifetime::whileAlive(watch, qCoro(watch, &StartWatch::decided, 2 * startLimit));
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
    QAudioOutput *m_output;
    QMediaPlayer *m_player;
    // The watch of the play under way, if any.
    QPointer<StartWatch> m_watch;
};

} // namespace

extern "C" Q_DECL_EXPORT SoundPlayer *vurn_make_media_sound_player()
{
    return new MediaSoundPlayer;
}

// The entry point's name and type are the ones the program looks up.
static_assert(std::is_same_v<decltype(&vurn_make_media_sound_player), MediaSoundModule::MakePlayer>);
