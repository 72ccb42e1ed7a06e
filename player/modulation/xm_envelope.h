#pragma once
// The instrument's volume and panning envelopes, stepped once per tick for each channel, and
// effect L, which moves the volume envelope to a tick.

#include <cstdint>

#include "player/records/xm_records.h"

enum class XmEnvelopeKind : std::uint8_t { Volume, Panning };

// One tick of one envelope: reach a point (loop jump, last point, sustain hold) or move along
// the slope toward it. Sets the volume-changed or panning-changed flag.
void XmStepEnvelope(XmChannel& channel, const XmInstrument& instrument, XmEnvelopeKind kind);

// Effect L: the volume envelope jumps to tick t (only when the instrument's volume envelope is on).
void XmSetVolumeEnvelopePosition(XmChannel& channel, const XmInstrument& instrument, int tick);

// The envelope's state back to its start (a note with an instrument, or a delayed note): position,
// point, slope and the ended mark 0; the envelope values are left as they are.
void XmResetEnvelopes(XmChannel& channel);
