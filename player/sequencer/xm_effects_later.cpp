// The later-tick parts of the effects 0..0x1D (every tick of a row but its first).

#include <algorithm>
#include <array>

#include "player/modulation/xm_modulators.h"
#include "player/sequencer/xm_effects.h"
#include "player/sequencer/xm_periods.h"

namespace {

using LaterPart = void (*)(XmChannelTick& tick);

// Portamento up never takes the period below this (also when it already lies below).
constexpr std::int32_t kLowestPortamentoPeriod = 56;

void Nothing(XmChannelTick&) {}

// Base, +x, +y semitones by tick counter modulo 3. The linear offset raises the period's
// frequency directly; the Amiga offset is the period difference, so it raises the pitch too.
void Arpeggio(XmChannelTick& t) {
    const int parameter = t.cell.parameter;
    if (parameter == 0) {
        return;
    }
    const int phase = static_cast<int>(t.module.tickCounter % 3);
    const int semitones = phase == 0 ? 0 : phase == 1 ? parameter >> 4 : parameter & 0x0F;
    if (t.module.flags & XmLinearFrequencyTable) {
        t.channel.periodOffset = 64 * semitones;
    } else {
        const int note = t.channel.soundingNote;
        t.channel.periodOffset = XmAmigaPeriod(note + semitones, t.sample) - XmAmigaPeriod(note, t.sample);
    }
    t.channel.updateFlags |= XmPitchChanged;
}

void PortamentoUp(XmChannelTick& t) {
    const std::int32_t moved = XmSlidePeriod(t.channel.period, -4 * t.channel.portamentoUpMemory);
    t.channel.period = std::max(moved, kLowestPortamentoPeriod);
    t.channel.periodOffset = 0;
    t.channel.updateFlags |= XmPitchChanged;
}

void PortamentoDown(XmChannelTick& t) {
    t.channel.period = XmSlidePeriod(t.channel.period, 4 * t.channel.portamentoDownMemory);
    t.channel.periodOffset = 0;
    t.channel.updateFlags |= XmPitchChanged;
}

void TonePortamento(XmChannelTick& t) {
    XmTonePortaStep(t.channel);
}

void Vibrato(XmChannelTick& t) {
    XmVibratoStep(t.channel);
}

void TonePortamentoVolumeSlide(XmChannelTick& t) {
    XmTonePortaStep(t.channel);
    XmVolumeSlide(t.channel);
}

void VibratoVolumeSlide(XmChannelTick& t) {
    XmVibratoStep(t.channel);
    XmVolumeSlide(t.channel);
}

void Tremolo(XmChannelTick& t) {
    XmTremoloStep(t.channel);
}

void VolumeSlide(XmChannelTick& t) {
    XmVolumeSlide(t.channel);
}

void GlobalVolumeSlide(XmChannelTick& t) {
    const int memory = t.module.globalVolumeSlideMemory;
    const int volume = static_cast<int>(t.module.globalVolume);
    const int moved = (memory >> 4) != 0 ? std::min(volume + (memory >> 4), XmMaxVolume)
                                         : std::max(volume - (memory & 0x0F), 0);
    t.module.globalVolume = static_cast<std::uint32_t>(moved);
}

void PanningSlide(XmChannelTick& t) {
    const int memory = t.channel.panningSlideMemory;
    if ((memory >> 4) != 0) {
        t.channel.panning = std::min(t.channel.panning + (memory >> 4), 255);
    } else {
        t.channel.panning = std::max(t.channel.panning - (memory & 0x0F), 0);
    }
    t.channel.updateFlags |= XmPanningChanged;
}

// New volume by retrigger volume mode; mode 0 leaves the volume alone and sets no flag.
using RetriggerVolume = std::int32_t (*)(std::int32_t volume);
constexpr std::array<RetriggerVolume, 16> kRetriggerTable{
    [](std::int32_t v) { return v; },             // 0 (not reached)
    [](std::int32_t v) { return v - 1; },         // 1
    [](std::int32_t v) { return v - 2; },         // 2
    [](std::int32_t v) { return v - 4; },         // 3
    [](std::int32_t v) { return v - 8; },         // 4
    [](std::int32_t v) { return v - 16; },        // 5
    [](std::int32_t v) { return 2 * v / 3; },     // 6
    [](std::int32_t v) { return v >> 1; },        // 7
    [](std::int32_t v) { return v; },             // 8
    [](std::int32_t v) { return v + 1; },         // 9
    [](std::int32_t v) { return v + 2; },         // A
    [](std::int32_t v) { return v + 4; },         // B
    [](std::int32_t v) { return v + 8; },         // C
    [](std::int32_t v) { return v + 16; },        // D
    [](std::int32_t v) { return (3 * v) >> 1; },  // E
    [](std::int32_t v) { return 2 * v; },         // F
};

void MultiRetrigger(XmChannelTick& t) {
    XmChannel& c = t.channel;
    if (c.retriggerInterval == 0 || t.module.tickCounter % c.retriggerInterval != 0) {
        return;
    }
    c.updateFlags |= XmStartNote;
    if (c.retriggerVolumeMode != 0) {
        c.volume = kRetriggerTable[c.retriggerVolumeMode & 0x0F](c.volume);
        c.updateFlags |= XmVolumeChanged;
    }
}

void Tremor(XmChannelTick& t) {
    XmTremorStep(t.channel);
}

constexpr std::array<LaterPart, XmLastLaterEffect + 1> kLaterParts{
    Arpeggio,                   // 0
    PortamentoUp,               // 1
    PortamentoDown,             // 2
    TonePortamento,             // 3
    Vibrato,                    // 4
    TonePortamentoVolumeSlide,  // 5
    VibratoVolumeSlide,         // 6
    Tremolo,                    // 7
    Nothing,                    // 8 set panning: row tick only
    Nothing,                    // 9 sample offset: row tick only
    VolumeSlide,                // A
    Nothing,                    // B position jump: row tick only
    Nothing,                    // C set volume: row tick only
    Nothing,                    // D pattern break: row tick only
    XmExtendedLater,            // E
    Nothing,                    // F speed: row tick only
    Nothing,                    // G global volume: row tick only
    GlobalVolumeSlide,          // H
    Nothing,                    // I (0x12) unused
    Nothing,                    // J (0x13) unused
    Nothing,                    // K key off: row tick only
    Nothing,                    // L envelope position: row tick only
    Nothing,                    // M (0x16) unused
    Nothing,                    // N (0x17) unused
    Nothing,                    // O (0x18) unused
    PanningSlide,               // P
    Nothing,                    // Q (0x1A) unused
    MultiRetrigger,             // R
    Nothing,                    // S (0x1C) unused
    Tremor,                     // T
};
static_assert(kLaterParts.size() == 0x1E);

}  // namespace

void XmEffectLater(XmChannelTick& tick) {
    if (tick.cell.effect <= XmLastLaterEffect) {
        kLaterParts[tick.cell.effect](tick);
    }
}

void XmVolumeSlide(XmChannel& channel) {
    const int memory = channel.volumeSlideMemory;
    if ((memory >> 4) != 0) {
        channel.volume += memory >> 4;
    } else {
        channel.volume -= memory & 0x0F;
    }
    channel.updateFlags |= XmVolumeChanged;
}
