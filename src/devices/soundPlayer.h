#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

// Plays one sound file by address. The kitchen display announces new orders with it and the
// order card calls orders out. The program plays through GStreamer, whose player is in a module
// of its own (mediaSoundModule.h) that the first sound loads: the program starts without the
// media stack. Tests install a player that records what it was asked to play.
//
// A sound at an http(s) address is fetched first through the program's download client (the
// one pictures use: its time-outs, redirects within the same origin) with a size limit and a
// whole-fetch deadline of its own (AppSettings::maxSoundBytes, soundDeadlineMs), and only what
// was fetched whole is played, from a file of its own. A body past the limit (announced or
// streamed) is cut there and nothing plays. A local file plays as it is when it is a regular
// file; any other (a FIFO, a folder, a device) or a missing one is refused at once, before
// anything opens it, as is an address of any other scheme (the log says so): neither reaches the
// media player. The media player starts a file on a thread of its own, so that an open that hangs
// (a file on a network mount that does not answer) never holds the caller; the start limit then
// fails the play.
//
// A machine whose GStreamer lacks the plug-ins the module's pipeline is made of, or where the
// module is missing or cannot be loaded, stays silent instead: the program says why once in the
// log and carries on without sound.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // Starts the file (lowLatency: the short-sound path, for the call-out's words) and ends once
    // it plays or cannot: "" when it plays (its sound reached the audio output), else why not.
    // A start that neither plays nor fails within five seconds is taken as failed.
    virtual QCoro::Task<QString> play(QUrl url, bool lowLatency) = 0;

    using Factory = std::function<std::unique_ptr<SoundPlayer>()>;
    // A new player of the installed kind: unless a test installed another, the player of the
    // media module found by mediaModulePath() (makeFromModule).
    static std::unique_ptr<SoundPlayer> make();
    // A player that, at its first sound, checks the media back end (backEndProblem()) and loads
    // the media module at modulePath (once per process; "" when there is none), then plays
    // through the module's GStreamer player; when either cannot play, it stays silent (every
    // play ends at once with "") and the log says why, once per reason.
    static std::unique_ptr<SoundPlayer> makeFromModule(const QString &modulePath);
    // The program's media module: the first of its own folder, ../lib and ../../lib (from the
    // program's folder) that holds it, "" when none does.
    static QString mediaModulePath();
    // Installs the kind of player made from now on; an empty factory goes back to the module's.
    static void setFactory(Factory factory);
    // The silent player: it plays nothing and every play ends at once with "" (the reason for
    // the silence is told once, in the log, not at every sound). Tests that want no sound
    // install it with setFactory(&SoundPlayer::makeSilent).
    static std::unique_ptr<SoundPlayer> makeSilent();

    // Why the media module's player cannot play on this machine, "" when it can. Found out once
    // per process, at the first sound, before the media module is loaded: every GStreamer element
    // the module's pipeline is made of must be registered.
    static QString backEndProblem();

    // The audio base address (a setting) followed by the path, as the address of a sound file.
    static QUrl audioUrl(const QString &path);

    // A sound fetched for playing: its bytes, or why there are none.
    struct Fetched
    {
        QByteArray bytes;
        QString error;          // "" when fetched
        qint64 peakBuffered = 0; // the most body bytes held at one time while it arrived
    };
    // Fetches the sound at an http(s) address through the download client, within the sound
    // size limit and the sound deadline.
    static QCoro::Task<Fetched> fetch(QUrl url);
};
