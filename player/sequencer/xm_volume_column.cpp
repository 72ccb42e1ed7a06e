// The volume column: the byte's high nibble picks the command, the low nibble y is its value.
// The slides 0x60..0x7F and 0xD0..0xEF act on every tick of the row, the row tick included.
// The panning slides here do not limit the channel panning (the final panning is limited).

#include <algorithm>
#include <array>

#include "player/modulation/xm_modulators.h"
#include "player/sequencer/xm_effects.h"
#include "player/sequencer/xm_periods.h"

namespace {

using ColumnPart = void (*)(XmChannelTick& tick, int y);

// The channel panning is kept within a range far outside 0..255 only so that endless slides
// cannot overflow; the final panning is limited to 0..255 anyway.
constexpr std::int32_t kPanningLimit = 1 << 24;

void Nothing(XmChannelTick&, int) {}

void SetVolumeLow(XmChannelTick& tick, int) {
    tick.channel.volume = tick.cell.volume - 0x10;
}

// 0x50 sets 64; 0x51..0x5F do nothing.
void SetVolumeHigh(XmChannelTick& tick, int y) {
    if (y == 0) {
        tick.channel.volume = XmMaxVolume;
    }
}

void SlideDown(XmChannelTick& tick, int y) {
    tick.channel.volume -= y;
}
void SlideUp(XmChannelTick& tick, int y) {
    tick.channel.volume += y;
}

void SlideDownLater(XmChannelTick& tick, int y) {
    tick.channel.volume -= y;
    tick.channel.updateFlags |= XmVolumeChanged;
}

void SlideUpLater(XmChannelTick& tick, int y) {
    tick.channel.volume += y;
    tick.channel.updateFlags |= XmVolumeChanged;
}

void VibratoSpeed(XmChannelTick& tick, int y) {
    tick.channel.vibratoSpeed = static_cast<std::uint8_t>(y);
}
void VibratoDepth(XmChannelTick& tick, int y) {
    tick.channel.vibratoDepth = static_cast<std::uint8_t>(y);
}

void VibratoDepthAndStep(XmChannelTick& tick, int y) {
    VibratoDepth(tick, y);
    XmVibratoStep(tick.channel);
}

void SetPanning(XmChannelTick& tick, int y) {
    tick.channel.panning = 16 * y;
    tick.channel.updateFlags |= XmPanningChanged;
}

void MovePanning(XmChannel& channel, int delta) {
    channel.panning = std::clamp(channel.panning + delta, -kPanningLimit, kPanningLimit);
    channel.updateFlags |= XmPanningChanged;
}

void PanningLeft(XmChannelTick& tick, int y) {
    MovePanning(tick.channel, -y);
}
void PanningRight(XmChannelTick& tick, int y) {
    MovePanning(tick.channel, y);
}

void TonePortamentoRow(XmChannelTick& tick, int y) {
    if (y != 0) {
        tick.channel.tonePortamentoSpeed = static_cast<std::uint8_t>(16 * y);
    }
    tick.channel.updateFlags &= static_cast<std::uint8_t>(~XmStartNote);
    tick.channel.portamentoTarget = tick.channel.notePeriod;
}

void TonePortamentoLater(XmChannelTick& tick, int) {
    XmTonePortaStep(tick.channel);
}

// Indexed by the high nibble of the volume column byte.
constexpr std::array<ColumnPart, 16> kRowParts{
    Nothing,            // 0x00..0x0F
    SetVolumeLow,       // 0x10..0x1F  volume = v - 0x10
    SetVolumeLow,       // 0x20..0x2F
    SetVolumeLow,       // 0x30..0x3F
    SetVolumeLow,       // 0x40..0x4F
    SetVolumeHigh,      // 0x50 = 64, 0x51..0x5F nothing
    SlideDown,          // 0x60 volume slide down
    SlideUp,            // 0x70 volume slide up
    SlideDown,          // 0x80 fine volume down
    SlideUp,            // 0x90 fine volume up
    VibratoSpeed,       // 0xA0
    VibratoDepth,       // 0xB0
    SetPanning,         // 0xC0 panning = 16 * y
    PanningLeft,        // 0xD0 panning slide left
    PanningRight,       // 0xE0 panning slide right
    TonePortamentoRow,  // 0xF0 tone portamento, speed 16 * y
};

constexpr std::array<ColumnPart, 16> kLaterParts{
    Nothing,              // 0x00
    Nothing,              // 0x10
    Nothing,              // 0x20
    Nothing,              // 0x30
    Nothing,              // 0x40
    Nothing,              // 0x50
    SlideDownLater,       // 0x60
    SlideUpLater,         // 0x70
    Nothing,              // 0x80
    Nothing,              // 0x90
    Nothing,              // 0xA0
    VibratoDepthAndStep,  // 0xB0
    Nothing,              // 0xC0
    PanningLeft,          // 0xD0
    PanningRight,         // 0xE0
    TonePortamentoLater,  // 0xF0
};
static_assert(kRowParts.size() == 16 && kLaterParts.size() == 16);

}  // namespace

void XmVolumeColumnRow(XmChannelTick& tick) {
    kRowParts[tick.cell.volume >> 4](tick, tick.cell.volume & 0x0F);
}

void XmVolumeColumnLater(XmChannelTick& tick) {
    kLaterParts[tick.cell.volume >> 4](tick, tick.cell.volume & 0x0F);
}
