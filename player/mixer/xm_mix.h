#pragma once
// The voice mixer: steps every playing voice through its sample with linear interpolation,
// follows loops, ramps gain changes over 139 frames and adds the result into the float
// accumulation buffer. Output thread only (or the GUI thread during XmPlay's pre-fill).

#include <cstdint>

#include "player/records/xm_records.h"

// Frames a gain ramp lasts.
inline constexpr int XmRampFrames = 139;

// Adds `frames` frames (1..1024) of every voice of the module, in voice-array order, into
// destination (left, right floats per frame, 16-bit sample scale). A chunk never crosses a tick.
void XmMixVoices(const XmModule& module, float* destination, std::uint32_t frames);

// The same for one voice; exposed for tests and benchmarks.
void XmMixVoice(XmVoice& voice, float* destination, std::uint32_t frames);

// The inner loops come in three forms that give the same output bit for bit: scalar, SSE2 (four
// frames per pass) and AVX2 (eight, for steps below two samples per frame). By default the mixer
// uses the widest the processor runs; a build may cap it with XM_MIX_WIDEST_LOOPS=0 (scalar) or 1
// (SSE2), to compare renders.
enum class XmMixLoops : std::uint8_t { Scalar, Sse2, Avx2 };

// The widest loops this processor and this build offer.
XmMixLoops XmMixWidestLoops();

// The loops in use. Tests and benchmarks narrow them (never wider than XmMixWidestLoops());
// not while an output thread mixes.
XmMixLoops XmMixLoopsInUse();
void XmMixUseLoops(XmMixLoops loops);
