// Every tick of a row after its first: envelopes, fadeout, the volume column's and the effect's
// later-tick parts, and the voice update, for each channel with the same cell as the row tick.

#include <algorithm>

#include "player/mixer/xm_voice.h"
#include "player/modulation/xm_envelope.h"
#include "player/sequencer/xm_effects.h"
#include "player/sequencer/xm_sequencer.h"
#include "player/sequencer/xm_song_cells.h"

namespace {

void EffectTickChannel(XmModule& module, XmChannel& channel, const XmCell& cell) {
    const XmSelection selected = XmSelectSample(module, channel);
    channel.volumeOffset = 0;
    channel.periodOffset = 0;
    channel.updateFlags = 0;
    const XmInstrument& instrument = selected.instrument;
    if (instrument.volumeEnvelopeType & XmEnvelopeOn) {
        XmStepEnvelope(channel, instrument, XmEnvelopeKind::Volume);
    }
    if (instrument.panningEnvelopeType & XmEnvelopeOn) {
        XmStepEnvelope(channel, instrument, XmEnvelopeKind::Panning);
    }
    if (channel.released) {
        channel.fadeoutVolume = std::max(channel.fadeoutVolume - instrument.fadeout, 0);
        channel.updateFlags |= XmVolumeChanged;
    }
    std::uint8_t jumpMark = 0;  // jumps act at the row tick only
    XmChannelTick tick{module, channel, cell, selected.sample, instrument, {}, jumpMark};
    XmVolumeColumnLater(tick);
    XmEffectLater(tick);
    XmUpdateVoice(module, channel, selected.sample, instrument);
}

}  // namespace

void XmEffectTick(XmModule& module) {
    const XmPattern& pattern = XmPatternAt(module, module.orderPosition);
    for (std::uint32_t c = 0; c < module.channelCount; ++c) {
        EffectTickChannel(module, module.channels[c], XmCellAt(module, pattern, module.row, c));
    }
}
