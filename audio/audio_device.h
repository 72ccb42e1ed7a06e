#pragma once
// The program's one sound output: a device at the player's output rate, signed 16-bit stereo,
// opened when first needed (SDL2 on Linux, winmm's wave output on Windows). Every period it
// adds two independent sources, the music ring (music_output.h) and the cue voice
// (cue_voice.h), saturating to 16 bits.
//
// All functions here are for the GUI thread (or a test's main thread).

#include <string>

#include "player/records/xm_state.h"

namespace mekanor::audio {

// The device plays what the player renders, so its format is the player's.
inline constexpr int kFrameRate = XmOutputRate;
inline constexpr int kBytesPerFrame = XmFrameBytes;
inline constexpr int kChannels = kBytesPerFrame / 2;  // 16-bit samples
// Frames the device asks of the mixer at a time: four blocks of the music ring, 85.3 ms.
// The system wakes the device's thread in step with this period, so it sets what the
// music costs while it plays: with PulseAudio about 60 wake-ups a second at 4096 frames against
// 190 at 1024, and a third of the processor time. The price is latency: a cue starts, and a
// pause is heard, up to one period later than at 1024 frames.
inline constexpr int kCallbackFrames = 4 * XmBlockFrames;

// Opens the device on first use; true once it is open. After a failed open, calls within the
// next 2 seconds fail at once; later ones try again, so a device that appears later is found.
bool ensureDevice();

// True while the device is open.
bool deviceOpen();

// Why the last open failed, in the system's words (empty when it did not say).
std::string lastOpenError();

// Closes the device, and forgets a failed open, so that the next ensureDevice starts afresh
// (tests use it to switch drivers). The music must be stopped first.
void shutdownDevice();

}  // namespace mekanor::audio
