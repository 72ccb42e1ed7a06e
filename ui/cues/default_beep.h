#pragma once
// The short beep that stands in for a cue sound that cannot be played.

#include "audio/cue_voice.h"

namespace mekanor::cues {

inline constexpr int kBeepFrequency = 880;  // Hz
inline constexpr int kBeepMilliseconds = 150;

// The beep in the device format: a sine with short fades so it starts and ends without a click.
audio::DeviceSound defaultBeep();

}  // namespace mekanor::cues
