#pragma once

class SoundPlayer;

// The program's media player (GStreamer's playbin) lives in a shared module of its own,
// libvurn_mediasound.so (src/devices/mediaSound), so that the program starts without the media
// stack (GStreamer, the sound server's client): the first sound loads it. The module exports one
// C function that makes a player (the caller owns it). That player plays addresses GStreamer
// opens itself (the program gives it local files: sounds at http(s) addresses are fetched by the
// program first).
namespace MediaSoundModule {

// The module's file name, looked for beside the program and in a lib/ folder above it.
inline constexpr char fileName[] = "libvurn_mediasound.so";
// The name of its entry point.
inline constexpr char entryPoint[] = "vurn_make_media_sound_player";
using MakePlayer = SoundPlayer *(*)();

} // namespace MediaSoundModule
