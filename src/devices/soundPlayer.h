#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

// Plays one sound file by address. The kitchen display announces new orders with it and the
// order card calls orders out. The program plays through Qt Multimedia; tests install a player
// that records what it was asked to play.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;

    // Starts the file (lowLatency: the short-sound path, for the call-out's words) and ends once
    // it plays or cannot: "" when it plays, else why not.
    virtual QCoro::Task<QString> play(QUrl url, bool lowLatency) = 0;

    using Factory = std::function<std::unique_ptr<SoundPlayer>()>;
    // A new player of the installed kind (Qt Multimedia unless a test installed another).
    static std::unique_ptr<SoundPlayer> make();
    // Installs the kind of player made from now on; an empty factory goes back to Qt Multimedia.
    static void setFactory(Factory factory);

    // The audio base address (a setting) followed by the path, as the address of a sound file.
    static QUrl audioUrl(const QString &path);
};
