#pragma once

#include "soundPlayer.h"

#include <memory>

// The shell's tests make the kitchen's screens as the program does; they play through this
// double, which plays nothing and says it played, instead of the media module's GStreamer player
// (which needs GStreamer's plug-ins on the test machine).
namespace SilentSound {
class Player final : public SoundPlayer
{
public:
    QCoro::Task<QString> play(QUrl, bool) override { co_return QString(); }
};

inline SoundPlayer::Factory factory()
{
    return [] { return std::make_unique<Player>(); };
}
} // namespace SilentSound
