#pragma once
// The program's one sound output: an SDL2 device at 48000 frames per second, signed 16-bit
// stereo, opened when first needed. Its callback adds two independent sources, the music ring
// (music_output.h) and the cue voice (cue_voice.h), saturating to 16 bits.
//
// All functions here are for the GUI thread (or a test's main thread).

namespace mekanor::audio {

inline constexpr int kFrameRate = 48000;
inline constexpr int kChannels = 2;
inline constexpr int kBytesPerFrame = 4;
// Frames the device asks of the callback at a time (21.3 ms). A longer period would let the
// sound server wake the device's thread less often (PulseAudio: about 60 times a second at
// 4096 frames, 190 at 1024), but a cue taken by the callback would then be heard up to a
// period later, after a synchronous cue has already returned.
inline constexpr int kCallbackFrames = 1024;

// Opens the device on first use; true once it is open. After a failed open, calls within the
// next 2 seconds fail at once; later ones try again, so a device that appears later is found.
bool ensureDevice();

// True while the device is open.
bool deviceOpen();

// Closes the device and SDL's audio part, and forgets a failed open, so that the next
// ensureDevice starts afresh (tests use it to switch drivers). The music must be stopped first.
void shutdownDevice();

}  // namespace mekanor::audio
