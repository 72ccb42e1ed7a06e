#pragma once
// What one channel's processing works on during a tick: the module, the channel, its cell, the
// sample and instrument it selects, (row tick) the values remembered for note delay, and the
// row's jump mark.

#include <cstdint>

#include "player/records/xm_records.h"

// The channel's period, volume and panning before the row's cell was applied (note delay, EDy).
struct XmRemembered {
    std::int32_t period;
    std::int32_t volume;
    std::int32_t panning;
};

struct XmChannelTick {
    XmModule& module;
    XmChannel& channel;
    const XmCell& cell;
    XmSample& sample;
    const XmInstrument& instrument;
    XmRemembered remembered;
    // Set by a position jump, read by a pattern break of a later channel: lives for one row tick.
    std::uint8_t& jumpMark;
};

// The sample a channel's instrument index and note index select, with the instrument.
struct XmSelection {
    const XmInstrument& instrument;
    XmSample& sample;
};

// instrument = instrument table [instrument index]; the sample is slot [sample map [note index]]
// when that entry is below 16 and the slot holds a sample, else the empty sample.
XmSelection XmSelectSample(const XmModule& module, const XmChannel& channel);

// The static all-zero sample that stands for "no sample": a note started with it ends at once.
// Nothing may change it (E5y leaves it alone).
XmSample& XmEmptySample();
bool XmIsEmptySample(const XmSample& sample);

// The all-zero instrument: no samples, envelopes off, no fadeout, no automatic vibrato. Used for
// an instrument index outside the module's instruments (for instance a module without any).
const XmInstrument& XmEmptyInstrument();

// The note-delay start of EDy at its tick: the note starts, and the resets that an instrument
// number makes on a row tick happen now.
void XmStartDelayedNote(XmChannelTick& tick);
