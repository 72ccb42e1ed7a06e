#include <algorithm>

#include "player/sequencer/xm_channel_tick.h"

namespace {

// The empty sample's header and its three spare data values, zero for ever.
struct EmptySampleBlock {
    XmSample header;
    std::int16_t spare[XmSampleSpareValues + 1];
};
static_assert(offsetof(EmptySampleBlock, spare) == sizeof(XmSample));

EmptySampleBlock emptySample{};
const XmInstrument kEmptyInstrument{};

}  // namespace

XmSample& XmEmptySample() {
    return emptySample.header;
}

bool XmIsEmptySample(const XmSample& sample) {
    return &sample == &emptySample.header;
}

const XmInstrument& XmEmptyInstrument() {
    return kEmptyInstrument;
}

// A module without instruments (the loader then keeps one zero record) and any index outside the
// instruments both give the empty instrument, which maps every note to no sample.
XmSelection XmSelectSample(const XmModule& module, const XmChannel& channel) {
    const bool known = module.instruments != nullptr && channel.instrumentIndex < XmInstrumentsUsed(module);
    const XmInstrument& instrument = known ? module.instruments[channel.instrumentIndex] : kEmptyInstrument;
    const std::uint8_t slot = instrument.sampleMap[std::min<int>(channel.noteIndex, XmNoteCount - 1)];
    XmSample* sample = XmInstrumentSample(instrument, slot);
    return {instrument, sample != nullptr ? *sample : emptySample.header};
}
