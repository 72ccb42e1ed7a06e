// The E sub-effects, by the high nibble x of the parameter; y is the low nibble.

#include <array>

#include "player/modulation/xm_envelope.h"
#include "player/modulation/xm_modulators.h"
#include "player/sequencer/xm_effects.h"
#include "player/sequencer/xm_periods.h"

namespace {

using ExtendedPart = void (*)(XmChannelTick& tick, int y);

void Nothing(XmChannelTick&, int) {}

void FinePortamentoUp(XmChannelTick& t, int y) {
    if (y != 0) {
        t.channel.finePortamentoUpMemory = static_cast<std::uint8_t>(y);
    }
    t.channel.period = XmSlidePeriod(t.channel.period, -4 * t.channel.finePortamentoUpMemory);
}

void FinePortamentoDown(XmChannelTick& t, int y) {
    if (y != 0) {
        t.channel.finePortamentoDownMemory = static_cast<std::uint8_t>(y);
    }
    t.channel.period = XmSlidePeriod(t.channel.period, 4 * t.channel.finePortamentoDownMemory);
}

void VibratoWaveform(XmChannelTick& t, int y) {
    t.channel.waveformControl = static_cast<std::uint8_t>((t.channel.waveformControl & 0xF0) | y);
}

// Changes the sample itself, for every later note of it on any channel; this row's period stays.
// The empty sample (no sample selected) stays all zero.
void SetFinetune(XmChannelTick& t, int y) {
    if (!XmIsEmptySample(t.sample)) {
        t.sample.finetune = static_cast<std::int8_t>(y);
    }
}

// E60 marks the loop row; E6y repeats from it y more times. A jump leaves the pending order
// position alone, so the loop stays in this pattern (or follows a break of the same row).
void PatternLoop(XmChannelTick& t, int y) {
    XmChannel& c = t.channel;
    if (y == 0) {
        c.patternLoopRow = static_cast<std::int32_t>(t.module.row);
        return;
    }
    bool jump = true;
    if (c.patternLoopCount == 0) {
        c.patternLoopCount = static_cast<std::uint8_t>(y);
    } else {
        c.patternLoopCount -= 1;
        jump = c.patternLoopCount != 0;
    }
    if (jump) {
        t.module.pendingRow = c.patternLoopRow;
    }
}

void TremoloWaveform(XmChannelTick& t, int y) {
    t.channel.waveformControl = static_cast<std::uint8_t>((t.channel.waveformControl & 0x0F) | (y << 4));
}

void SetPanning(XmChannelTick& t, int y) {
    t.channel.panning = 16 * y;
    t.channel.updateFlags |= XmPanningChanged;
}

void FineVolumeUp(XmChannelTick& t, int y) {
    if (y != 0) {
        t.channel.fineVolumeSlideMemory = static_cast<std::int8_t>(-y);
    }
    t.channel.volume -= t.channel.fineVolumeSlideMemory;
}

void FineVolumeDown(XmChannelTick& t, int y) {
    if (y != 0) {
        t.channel.fineVolumeSlideMemory = static_cast<std::int8_t>(y);
    }
    t.channel.volume -= t.channel.fineVolumeSlideMemory;
}

// EC0: later ticks never see tick counter 0, so a cut "at tick 0" happens here on the row tick.
void NoteCutRow(XmChannelTick& t, int y) {
    if (y == 0) {
        t.channel.volume = 0;
    }
}

// ED0 means no delay: the note plays on the row tick as without the effect. EDy (y > 0) undoes
// what the cell did to period, volume and panning and keeps the voice from hearing of it.
void NoteDelayRow(XmChannelTick& t, int y) {
    if (y == 0) {
        return;
    }
    t.channel.period = t.remembered.period;
    t.channel.volume = t.remembered.volume;
    t.channel.panning = t.remembered.panning;
    t.channel.updateFlags = 0;
}

void PatternDelay(XmChannelTick& t, int y) {
    t.module.extraRowTicks = static_cast<std::uint32_t>(y) * t.module.ticksPerRow;
}

void RetriggerNote(XmChannelTick& t, int y) {
    if (y != 0 && t.module.tickCounter % static_cast<std::uint32_t>(y) == 0) {
        t.channel.updateFlags |= XmStartNote | XmVolumeChanged | XmPitchChanged;
    }
}

void NoteCutLater(XmChannelTick& t, int y) {
    if (t.module.tickCounter == static_cast<std::uint32_t>(y)) {
        t.channel.volume = 0;
        t.channel.updateFlags |= XmVolumeChanged;
    }
}

void NoteDelayLater(XmChannelTick& t, int y) {
    if (y == 0) {
        return;
    }
    if (t.module.tickCounter != static_cast<std::uint32_t>(y)) {
        t.channel.updateFlags = 0;
        return;
    }
    XmStartDelayedNote(t);
}

constexpr std::array<ExtendedPart, 16> kRowParts{
    Nothing,             // E0 unused
    FinePortamentoUp,    // E1
    FinePortamentoDown,  // E2
    Nothing,             // E3 glissando control: not supported
    VibratoWaveform,     // E4
    SetFinetune,         // E5
    PatternLoop,         // E6
    TremoloWaveform,     // E7
    SetPanning,          // E8
    Nothing,             // E9 retrigger: later ticks only
    FineVolumeUp,        // EA
    FineVolumeDown,      // EB
    NoteCutRow,          // EC
    NoteDelayRow,        // ED
    PatternDelay,        // EE
    Nothing,             // EF unused
};

constexpr std::array<ExtendedPart, 16> kLaterParts{
    Nothing,         // E0
    Nothing,         // E1
    Nothing,         // E2
    Nothing,         // E3
    Nothing,         // E4
    Nothing,         // E5
    Nothing,         // E6
    Nothing,         // E7
    Nothing,         // E8
    RetriggerNote,   // E9
    Nothing,         // EA
    Nothing,         // EB
    NoteCutLater,    // EC
    NoteDelayLater,  // ED
    Nothing,         // EE
    Nothing,         // EF
};
static_assert(kRowParts.size() == 16 && kLaterParts.size() == 16);

}  // namespace

void XmExtendedRow(XmChannelTick& tick) {
    kRowParts[tick.cell.parameter >> 4](tick, tick.cell.parameter & 0x0F);
}

void XmExtendedLater(XmChannelTick& tick) {
    kLaterParts[tick.cell.parameter >> 4](tick, tick.cell.parameter & 0x0F);
}

// The delayed note starts like a note with an instrument, except that the panning and the
// envelope panning stay and the envelope volume is 64 only when it was above 9.
void XmStartDelayedNote(XmChannelTick& t) {
    XmChannel& c = t.channel;
    c.fadeoutVolume = XmFixedOne;
    c.volume = t.sample.volume;
    c.envelopeVolume = c.envelopeVolume > 9 ? XmMaxVolume : 0;
    XmResetEnvelopes(c);
    c.autoVibratoSweepCounter = 0;
    c.autoVibratoPosition = 0;
    c.released = 0;
    XmResetWavePositions(c);
    c.period = c.notePeriod;
    c.updateFlags |= XmStartNote | XmVolumeChanged | XmPitchChanged;
    XmVolumeColumnRow(t);
}
