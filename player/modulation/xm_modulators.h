#pragma once
// The per-tick modulators: vibrato, tremolo, tremor (effects 4, 6, 7, T and the volume column's
// vibrato) and the instrument's automatic vibrato.

#include <cstdint>

#include "player/records/xm_records.h"

// Vibrato and tremolo waveform value for position 0..63; waveform & 3 selects sine, ramp or
// square (numbers 4..15 give the same shapes). Within -127..127.
int XmWaveform(int waveform, int position);

// Period offset = (w(p) * depth) >> 6; the position moves on by the speed. Pitch-changed flag.
void XmVibratoStep(XmChannel& channel);

// Volume offset = (w(p) * depth) >> 5; the position moves on by the speed. Volume-changed flag.
void XmTremoloStep(XmChannel& channel);

// On + 1 audible ticks, then off + 1 silent ticks (volume offset = -volume). Volume-changed flag.
void XmTremorStep(XmChannel& channel);

// The instrument's automatic vibrato wave value a(p) for position 0..255 by vibrato type.
int XmAutoVibratoWave(int type, int position);

// Adds the instrument's automatic vibrato to the period offset; runs on every tick whether or
// not a note sounds. Pitch-changed flag.
void XmAutoVibrato(XmChannel& channel, const XmInstrument& instrument);

// Vibrato and tremolo positions back to 0 at a new instrument or delayed note, unless the
// waveform number has bit 2 or 3 set ("no retrigger" waveforms).
void XmResetWavePositions(XmChannel& channel);
