#include "soundPlayer.h"

#include "appSettings.h"
#include "devicesLogging.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <qcoro/qcorosignal.h>

namespace {
// The player of the program: one QMediaPlayer on the default audio output.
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
        QPointer<QMediaPlayer> player(m_player);
        player->stop();
        player->setSource(url);
        player->play();
        if (player->playbackState() == QMediaPlayer::PlayingState && player->error() == QMediaPlayer::NoError)
            co_return QString();
        // Started, or failed, whichever comes first; a player that says nothing for five
        // seconds is taken as failed.
        auto started = qCoro(player.data(), &QMediaPlayer::playbackStateChanged, std::chrono::seconds(5));
        const auto state = co_await std::move(started);
        if (!player)
            co_return QStringLiteral("the player was closed");
        if (player->error() != QMediaPlayer::NoError)
            co_return player->errorString();
        if (!state)
            co_return QStringLiteral("the sound did not start in time");
        co_return QString();
    }

private:
    QAudioOutput *m_output;
    QMediaPlayer *m_player;
};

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
    return std::make_unique<MediaSoundPlayer>();
}

void SoundPlayer::setFactory(Factory f)
{
    factory() = std::move(f);
}

QUrl SoundPlayer::audioUrl(const QString &path)
{
    return QUrl(AppSettings::instance().audioBaseUrl + path);
}
