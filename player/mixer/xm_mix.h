#pragma once
// The voice mixer: steps every playing voice through its sample with linear interpolation,
// follows loops, ramps gain changes over XmRampFrames frames and adds the result into the float
// accumulation buffer. Output thread only (or the GUI thread during XmPlay's pre-fill).

#include <cstdint>

#include "player/records/xm_records.h"

// Adds `frames` frames (1..1024) of every voice of the module, in voice-array order, into
// destination (left, right floats per frame, 16-bit sample scale). A chunk never crosses a tick.
// Moves each mixed voice on through its sample (position, loop, ramp), hence the module it
// changes; the channels are only read.
void XmMixVoices(XmModule& module, float* destination, std::uint32_t frames);

// The same for one voice; exposed for tests and benchmarks.
void XmMixVoice(XmVoice& voice, float* destination, std::uint32_t frames);
