#pragma once
// Periods and timing: a note and a finetune to a period in either frequency table, one tick of
// tone portamento, and the BPM to the tick length.

#include <cstdint>

#include "player/records/xm_records.h"

// Periods far outside anything audible; slides saturate here so that no period arithmetic can
// overflow however long a slide runs (both limits already play at the 100 Hz floor).
inline constexpr std::int32_t XmPeriodLimit = 1 << 24;

// Linear table: 7680 - 64 * note - finetune / 2 (halving truncated toward zero).
std::int32_t XmLinearPeriod(int note, int finetune);

// Amiga table: P(note) moved toward the neighbour note by |finetune| / 128 of the distance.
// note is the sounding note (it may lie below 0 or above 95); P(48) = 1712.
std::int32_t XmAmigaPeriod(int note, const XmSample& sample);
std::int32_t XmAmigaPeriodFinetuned(int note, int finetune);

// The period of a sounding note for the module's frequency table and the sample's finetune.
std::int32_t XmNotePeriod(const XmModule& module, int note, const XmSample& sample);

// A period moved by a slide, kept within +-XmPeriodLimit.
std::int32_t XmSlidePeriod(std::int32_t period, std::int32_t delta);

// One tick of tone portamento toward the portamento target, by 4 x the speed, never past it.
void XmTonePortaStep(XmChannel& channel);

// Samples per tick = 120000 / bpm (120000 for 0): a tick lasts 2.5 / bpm seconds.
void XmSetBpm(XmModule& module, std::uint32_t bpm);
