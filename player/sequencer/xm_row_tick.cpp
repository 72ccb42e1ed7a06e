// Tick 0 of a row: every channel reads its cell and applies it in a fixed order of steps.

#include <algorithm>
#include <array>

#include "player/mixer/xm_voice.h"
#include "player/modulation/xm_envelope.h"
#include "player/modulation/xm_modulators.h"
#include "player/sequencer/xm_effects.h"
#include "player/sequencer/xm_periods.h"
#include "player/sequencer/xm_sequencer.h"
#include "player/sequencer/xm_song_cells.h"

namespace {

constexpr std::uint8_t kFirstKeyOffNote = 97;

bool AsksTonePortamento(const XmCell& cell) {
    return cell.effect == XmFxTonePortamento || cell.effect == XmFxTonePortamentoVolumeSlide ||
           cell.volume >= 0xF0;
}

bool HasNote(const XmCell& cell) {
    return cell.note >= 1 && cell.note < kFirstKeyOffNote;
}

// A note in the cell sets the note period and starts the note. Under tone portamento the
// period stays and becomes only the target (EffectTicks "tone portamento with a note starts no
// note"). The sounding note s = ((note + relative note) mod 256) - 1 lies in -1..254; the
// channel keeps it modulo 256.
void TakeNote(XmModule& module, XmChannel& channel, const XmCell& cell, const XmSample& sample, bool porta) {
    const int s = ((cell.note + sample.relativeNote) & 0xFF) - 1;
    channel.soundingNote = static_cast<std::uint8_t>(s & 0xFF);
    const std::int32_t period = XmNotePeriod(module, s, sample);
    channel.notePeriod = period;
    if (!porta) {
        channel.period = period;
    }
    channel.updateFlags |= XmStartNote;
}

// An instrument number in the cell (also with tone portamento) restarts volume, panning,
// envelopes, fadeout and automatic vibrato from the selected sample.
void TakeInstrument(XmChannel& channel, const XmSample& sample) {
    channel.volume = sample.volume;
    channel.panning = sample.panning;
    channel.envelopeVolume = XmMaxVolume;
    channel.envelopePanning = 32;
    channel.fadeoutVolume = XmFixedOne;
    XmResetEnvelopes(channel);
    channel.autoVibratoSweepCounter = 0;
    channel.autoVibratoPosition = 0;
    channel.released = 0;
    XmResetWavePositions(channel);
    channel.updateFlags |= XmVolumeChanged | XmPanningChanged;
}

// Envelopes, then the fadeout once released. A key-off without a volume envelope silences the
// channel at once; with one, the fadeout already starts on the key-off tick
// (Fadeout.StartsOnTheKeyOffTickAndStopsAtZero).
void StepShapers(XmChannel& channel, const XmInstrument& instrument) {
    if (instrument.volumeEnvelopeType & XmEnvelopeOn) {
        XmStepEnvelope(channel, instrument, XmEnvelopeKind::Volume);
    } else if (channel.released) {
        channel.envelopeVolume = 0;
    }
    if (instrument.panningEnvelopeType & XmEnvelopeOn) {
        XmStepEnvelope(channel, instrument, XmEnvelopeKind::Panning);
    }
    if (channel.released) {
        channel.fadeoutVolume = std::max(channel.fadeoutVolume - instrument.fadeout, 0);
    }
}

void RowTickChannel(XmModule& module, XmChannel& channel, const XmCell& cell, std::uint8_t& jumpMark) {
    const bool porta = AsksTonePortamento(cell);
    if (!porta) {
        if (cell.instrument >= 1 && cell.instrument <= 128) {
            channel.instrumentIndex = static_cast<std::uint8_t>(cell.instrument - 1);
        }
        if (HasNote(cell)) {
            channel.noteIndex = static_cast<std::uint8_t>(cell.note - 1);
        }
    }
    const XmSelection selected = XmSelectSample(module, channel);
    const XmRemembered remembered{channel.period, channel.volume, channel.panning};
    // The last tremolo offset stays in the volume when the tremolo ends.
    if (channel.previousEffect == XmFxTremolo && cell.effect != XmFxTremolo) {
        channel.volume += channel.volumeOffset;
    }
    channel.previousEffect = cell.effect;
    channel.volumeOffset = 0;
    channel.periodOffset = 0;
    channel.updateFlags = XmPitchChanged | XmVolumeChanged;
    if (HasNote(cell)) {
        TakeNote(module, channel, cell, selected.sample, porta);
    }
    if (cell.instrument != 0) {
        TakeInstrument(channel, selected.sample);
    }
    XmChannelTick tick{module, channel, cell, selected.sample, selected.instrument, remembered, jumpMark};
    XmVolumeColumnRow(tick);
    if (cell.note >= kFirstKeyOffNote || cell.effect == XmFxKeyOff) {
        channel.released = 1;
    }
    StepShapers(channel, selected.instrument);
    if (cell.effect >= 1) {
        XmEffectRow(tick);
    }
    XmUpdateVoice(module, channel, selected.sample, selected.instrument);
}

}  // namespace

const XmPattern& XmRowTick(XmModule& module) {
    std::uint8_t jumpMark = 0;
    const XmPattern& pattern = XmPatternAt(module, module.orderPosition);
    if (module.row >= XmRowCount(pattern)) {
        module.row = 0;
    }
    for (std::uint32_t c = 0; c < module.channelCount; ++c) {
        RowTickChannel(module, module.channels[c], XmCellAt(module, pattern, module.row, c), jumpMark);
    }
    return pattern;
}
