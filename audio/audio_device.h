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
// Frames the device asks of the callback at a time: four blocks of the music ring, 85.3 ms.
// The sound server wakes the device's thread in step with this period, so it sets what the
// music costs while it plays: with PulseAudio about 60 wake-ups a second at 4096 frames against
// 190 at 1024, and a third of the processor time. The price is latency: a cue starts, and a
// pause is heard, up to one period later than at 1024 frames.
inline constexpr int kCallbackFrames = 4096;

// Opens the device on first use; true once it is open. After a failed open, calls within the
// next 2 seconds fail at once; later ones try again, so a device that appears later is found.
bool ensureDevice();

// True while the device is open.
bool deviceOpen();

// Closes the device and SDL's audio part, and forgets a failed open, so that the next
// ensureDevice starts afresh (tests use it to switch drivers). The music must be stopped first.
void shutdownDevice();

}  // namespace mekanor::audio
