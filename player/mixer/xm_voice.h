#pragma once
// The voice update: once per channel per tick, after the sequencer's work for that channel. It
// starts notes on the channel's voice pair and turns the channel's volume, panning and period
// into the gains and the sample step of its current voice.

#include <cstdint>

#include "player/records/xm_records.h"

// Automatic vibrato, note start, volume (limited to 0..64 and written back), panning, pitch;
// in that order. A note start takes over a voice of the module's pairs; the global volume and
// the frequency table are only read.
void XmUpdateVoice(XmModule& module, XmChannel& channel, XmSample& sample, const XmInstrument& instrument);

// Final volume 0..128 from the channel's volume and offset, envelope volume, fadeout and the
// global volume: w * env * fade * global * 255 / 2^35, rounded half up.
std::int32_t XmFinalVolume(std::int32_t volume, std::int32_t volumeOffset, std::int32_t envelopeVolume,
                           std::int32_t fadeoutVolume, std::uint32_t globalVolume);

// Final panning 0..255: the channel panning moved by the envelope panning, most at the centre.
std::int32_t XmFinalPanning(std::int32_t panning, std::int32_t envelopePanning);

// Output frequency in hertz of period + offset; 100 for anything outside 100..768000, 0 when
// the sum is 0 (the step then stays as it is).
std::int32_t XmFrequency(bool linear, std::int32_t period, std::int32_t periodOffset);
