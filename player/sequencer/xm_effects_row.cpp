// The row-tick parts of the effects 1..0x21, one small function per effect. "Memory" means that
// a parameter of 0 re-uses the value stored last. Where an entry reads "parameter not 0: store;
// more", only the store depends on the parameter; the rest always happens (a 300 with a note
// still sets the target and keeps the note from starting).

#include <algorithm>
#include <array>

#include "player/modulation/xm_envelope.h"
#include "player/modulation/xm_modulators.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_effects.h"
#include "player/sequencer/xm_periods.h"

namespace {

using RowPart = void (*)(XmChannelTick& tick);

int HighNibble(const XmCell& cell) {
    return cell.parameter >> 4;
}
int LowNibble(const XmCell& cell) {
    return cell.parameter & 0x0F;
}

void Nothing(XmChannelTick&) {}

void StoreIfSet(std::uint8_t& memory, std::uint8_t parameter) {
    if (parameter != 0) {
        memory = parameter;
    }
}

void PortamentoUp(XmChannelTick& t) {
    StoreIfSet(t.channel.portamentoUpMemory, t.cell.parameter);
}
void PortamentoDown(XmChannelTick& t) {
    StoreIfSet(t.channel.portamentoDownMemory, t.cell.parameter);
}

// Tone portamento takes the note as its target instead of starting it.
void AimTonePortamento(XmChannel& channel) {
    channel.portamentoTarget = channel.notePeriod;
    channel.updateFlags &= static_cast<std::uint8_t>(~(XmStartNote | XmPitchChanged));
}

void TonePortamento(XmChannelTick& t) {
    StoreIfSet(t.channel.tonePortamentoSpeed, t.cell.parameter);
    AimTonePortamento(t.channel);
}

void Vibrato(XmChannelTick& t) {
    if (HighNibble(t.cell) != 0) {
        t.channel.vibratoSpeed = static_cast<std::uint8_t>(HighNibble(t.cell));
    }
    if (LowNibble(t.cell) != 0) {
        t.channel.vibratoDepth = static_cast<std::uint8_t>(LowNibble(t.cell));
    }
    XmVibratoStep(t.channel);
}

void TonePortamentoVolumeSlide(XmChannelTick& t) {
    StoreIfSet(t.channel.volumeSlideMemory, t.cell.parameter);
    AimTonePortamento(t.channel);
}

void VibratoVolumeSlide(XmChannelTick& t) {
    StoreIfSet(t.channel.volumeSlideMemory, t.cell.parameter);
    XmVibratoStep(t.channel);
}

void Tremolo(XmChannelTick& t) {
    if (HighNibble(t.cell) != 0) {
        t.channel.tremoloSpeed = static_cast<std::uint8_t>(HighNibble(t.cell));
    }
    if (LowNibble(t.cell) != 0) {
        t.channel.tremoloDepth = static_cast<std::uint8_t>(LowNibble(t.cell));
    }
}

void SetPanning(XmChannelTick& t) {
    t.channel.panning = t.cell.parameter;
    t.channel.updateFlags |= XmPanningChanged;
}

// The offset waits in the current voice until its next note start. An offset at or past the
// sample's loop end starts no note and puts the playing voice back to its first sample.
void SampleOffset(XmChannelTick& t) {
    if (t.cell.parameter != 0) {
        t.channel.sampleOffsetMemory = std::uint32_t{t.cell.parameter} * 256;
    }
    XmVoice& voice = *t.channel.currentVoice;
    if (t.channel.sampleOffsetMemory < t.sample.loopStart + t.sample.loopLength) {
        voice.startOffset = t.channel.sampleOffsetMemory;
        return;
    }
    t.channel.updateFlags &= static_cast<std::uint8_t>(~XmStartNote);
    voice.position = 0;
    voice.positionFraction = 0;
    voice.startOffset = 0;
}

void VolumeSlide(XmChannelTick& t) {
    StoreIfSet(t.channel.volumeSlideMemory, t.cell.parameter);
}

void PositionJump(XmChannelTick& t) {
    XmModule& m = t.module;
    m.pendingOrderPosition = t.cell.parameter < m.songLength ? t.cell.parameter : 0;
    m.pendingRow = 0;
    t.jumpMark = 1;
}

void SetVolume(XmChannelTick& t) {
    t.channel.volume = t.cell.parameter;
}

// A break after a jump in the same row keeps the jump's order position.
void PatternBreak(XmChannelTick& t) {
    XmModule& m = t.module;
    m.pendingRow = 10 * HighNibble(t.cell) + LowNibble(t.cell);
    if (!t.jumpMark) {
        const std::uint32_t next = m.orderPosition + 1;
        m.pendingOrderPosition = next < m.songLength ? static_cast<std::int32_t>(next) : 0;
    }
}

void SetSpeed(XmChannelTick& t) {
    if (t.cell.parameter < 0x20) {
        t.module.ticksPerRow = t.cell.parameter;
    } else {
        XmSetBpm(t.module, t.cell.parameter);
    }
}

void SetGlobalVolume(XmChannelTick& t) {
    t.module.globalVolume = std::min<std::uint32_t>(t.cell.parameter, XmMaxVolume);
}

void GlobalVolumeSlide(XmChannelTick& t) {
    StoreIfSet(t.module.globalVolumeSlideMemory, t.cell.parameter);
}

void SetEnvelopePosition(XmChannelTick& t) {
    XmSetVolumeEnvelopePosition(t.channel, t.instrument, t.cell.parameter);
}

void PanningSlide(XmChannelTick& t) {
    StoreIfSet(t.channel.panningSlideMemory, t.cell.parameter);
    t.channel.updateFlags |= XmPanningChanged;
}

void MultiRetrigger(XmChannelTick& t) {
    if (t.cell.parameter != 0) {
        t.channel.retriggerVolumeMode = static_cast<std::uint8_t>(HighNibble(t.cell));
        t.channel.retriggerInterval = static_cast<std::uint8_t>(LowNibble(t.cell));
    }
}

void Tremor(XmChannelTick& t) {
    if (t.cell.parameter != 0) {
        t.channel.tremorOn = static_cast<std::uint8_t>(HighNibble(t.cell));
        t.channel.tremorOff = static_cast<std::uint8_t>(LowNibble(t.cell));
    }
    XmTremorStep(t.channel);
}

// X1y raises the pitch by y (period units, not 4 y), X2y lowers it; other x do nothing.
void ExtraFinePortamento(XmChannelTick& t) {
    const std::uint8_t y = static_cast<std::uint8_t>(LowNibble(t.cell));
    switch (HighNibble(t.cell)) {
        case 1:
            StoreIfSet(t.channel.extraFineUpMemory, y);
            t.channel.period = XmSlidePeriod(t.channel.period, -t.channel.extraFineUpMemory);
            break;
        case 2:
            StoreIfSet(t.channel.extraFineDownMemory, y);
            t.channel.period = XmSlidePeriod(t.channel.period, t.channel.extraFineDownMemory);
            break;
        default:
            break;
    }
}

constexpr std::array<RowPart, XmLastRowEffect + 1> kRowParts{
    Nothing,                    // 0 arpeggio: later ticks only
    PortamentoUp,               // 1
    PortamentoDown,             // 2
    TonePortamento,             // 3
    Vibrato,                    // 4
    TonePortamentoVolumeSlide,  // 5
    VibratoVolumeSlide,         // 6
    Tremolo,                    // 7
    SetPanning,                 // 8
    SampleOffset,               // 9
    VolumeSlide,                // A
    PositionJump,               // B
    SetVolume,                  // C
    PatternBreak,               // D
    XmExtendedRow,              // E
    SetSpeed,                   // F speed below 0x20, else BPM
    SetGlobalVolume,            // G
    GlobalVolumeSlide,          // H
    Nothing,                    // I (0x12) unused
    Nothing,                    // J (0x13) unused
    Nothing,                    // K key off: done by the row tick itself
    SetEnvelopePosition,        // L
    Nothing,                    // M (0x16) unused
    Nothing,                    // N (0x17) unused
    Nothing,                    // O (0x18) unused
    PanningSlide,               // P
    Nothing,                    // Q (0x1A) unused
    MultiRetrigger,             // R
    Nothing,                    // S (0x1C) unused
    Tremor,                     // T
    Nothing,                    // U (0x1E) unused
    Nothing,                    // V (0x1F) unused
    Nothing,                    // W (0x20) unused
    ExtraFinePortamento,        // X
};
static_assert(kRowParts.size() == 0x22);

}  // namespace

void XmEffectRow(XmChannelTick& tick) {
    if (tick.cell.effect <= XmLastRowEffect) {
        kRowParts[tick.cell.effect](tick);
    }
}

bool XmIsFlowEffect(const XmCell& cell) {
    switch (cell.effect) {
        case XmFxPositionJump:
        case XmFxPatternBreak:
        case XmFxSetSpeed:
            return true;
        case XmFxExtended:
            return (cell.parameter >> 4) == 0x6 || (cell.parameter >> 4) == 0xE;
        default:
            return false;
    }
}
