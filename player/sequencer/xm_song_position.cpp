// The song position and timing rules: which row plays next, when a row ends, and the end of the
// song. A row lasts ticks per row + extra row ticks ticks (at least one). A song that stops at its
// end plays its last row to the last of those ticks and ends at the row tick that would follow.

#include <algorithm>
#include <array>
#include <optional>

#include "player/records/xm_state.h"
#include "player/sequencer/xm_effects.h"
#include "player/sequencer/xm_sequencer.h"
#include "player/sequencer/xm_song_cells.h"

namespace {

// A row tick first takes the pending order position and row.
void TakePendingPosition(XmModule& module) {
    if (module.pendingOrderPosition >= 0) {
        module.orderPosition = static_cast<std::uint32_t>(module.pendingOrderPosition);
    }
    if (module.pendingRow >= 0) {
        module.row = static_cast<std::uint32_t>(module.pendingRow);
    }
    module.pendingOrderPosition = -1;
    module.pendingRow = -1;
}

// After the row tick, unless an effect chose the next row: the next row, else the next order
// position, else the end of the song. At the end with stopAtEnd set, returns false and marks the
// pending order position with XmSongEndMark, so that the row still plays all its ticks and the
// next row tick ends the song; without stopAtEnd the song continues at the restart position (0
// when that is not below the song length).
bool ChooseNextPosition(XmModule& module, const XmPattern& pattern, bool stopAtEnd) {
    if (module.pendingRow != -1) {
        return true;
    }
    if (module.row + 1 < XmRowCount(pattern)) {
        module.pendingRow = static_cast<std::int32_t>(module.row + 1);
        return true;
    }
    if (module.orderPosition + 1 < module.songLength) {
        module.pendingOrderPosition = static_cast<std::int32_t>(module.orderPosition + 1);
        module.pendingRow = 0;
        return true;
    }
    if (stopAtEnd) {
        module.pendingOrderPosition = XmSongEndMark;
        return false;
    }
    module.pendingRow = 0;
    module.pendingOrderPosition = module.restartPosition < module.songLength ? module.restartPosition : 0;
    return true;
}

// The tick counter moves on; at the end of the row it and the extra row ticks go back to 0.
void AdvanceTickCounter(XmModule& module) {
    module.tickCounter += 1;
    if (module.tickCounter >= module.ticksPerRow + module.extraRowTicks) {
        module.tickCounter = 0;
        module.extraRowTicks = 0;
    }
}

// The row tick as the song-length scan needs it: only the effects that move the song position
// or change the timing, in channel order like the real row tick.
const XmPattern& FlowRowTick(XmModule& module) {
    std::uint8_t jumpMark = 0;
    const XmPattern& pattern = XmPatternAt(module, module.orderPosition);
    if (module.row >= XmRowCount(pattern)) {
        module.row = 0;
    }
    for (std::uint32_t c = 0; c < module.channelCount; ++c) {
        const XmCell& cell = XmCellAt(module, pattern, module.row, c);
        if (XmIsFlowEffect(cell)) {
            XmChannelTick tick{module,  module.channels[c], cell, XmEmptySample(), XmEmptyInstrument(), {},
                               jumpMark};
            XmEffectRow(tick);
        }
    }
    return pattern;
}

// What the scan changes besides the module record: the channels' pattern loop state.
struct LoopState {
    std::uint8_t count;
    std::int32_t row;
};

// The rows the song-length scan has played, by order position; rows from 256 on are not
// tracked (no XM tracker writes patterns that long, and missing one only delays the verdict).
class PlayedRows {
  public:
    bool contains(std::uint32_t order, std::uint32_t row) const {
        return row < kRows && (bits_[order % kOrders][row / 64] >> (row % 64) & 1u) != 0;
    }
    void insert(std::uint32_t order, std::uint32_t row) {
        if (row < kRows) bits_[order % kOrders][row / 64] |= std::uint64_t{1} << (row % 64);
    }

  private:
    static constexpr std::uint32_t kOrders = 256;
    static constexpr std::uint32_t kRows = 256;
    std::array<std::array<std::uint64_t, kRows / 64>, kOrders> bits_{};
};

// A pattern loop that is still counting replays its rows on purpose; the song has not come back.
bool InsidePatternLoop(const XmModule& module) {
    const std::uint32_t channels = std::min(module.channelCount, XmMaxChannels);
    for (std::uint32_t c = 0; c < channels; ++c) {
        if (module.channels[c].patternLoopCount != 0) return true;
    }
    return false;
}

}  // namespace

bool XmRunTick(XmModule& module, bool stopAtEnd) {
    if (module.tickCounter == 0) {
        if (module.pendingOrderPosition == XmSongEndMark) {
            return false;
        }
        TakePendingPosition(module);
        const XmPattern& pattern = XmRowTick(module);
        ChooseNextPosition(module, pattern, stopAtEnd);
    } else {
        XmEffectTick(module);
    }
    module.samplesLeftInTick = module.samplesPerTick;
    AdvanceTickCounter(module);
    return true;
}

namespace {

// The song-length scan. With a target it also stops where the song first plays that row (any
// row of the target's order position when its row is XmAnyRow): `reached` says whether it did.
struct SongWalk {
    XmSongLength length;
    bool reached;
};

struct WalkTarget {
    std::uint32_t order;
    std::uint32_t row;
    bool at(const XmModule& module) const {
        return module.orderPosition == order && (row == XmAnyRow || module.row == row);
    }
};

SongWalk WalkSong(XmModule& module, std::uint64_t maxFrames, const WalkTarget* target) {
    const XmModule saved = module;
    std::array<LoopState, XmMaxChannels> loops{};
    const std::uint32_t channels = std::min(module.channelCount, XmMaxChannels);
    for (std::uint32_t c = 0; c < channels; ++c) {
        loops[c] = {module.channels[c].patternLoopCount, module.channels[c].patternLoopRow};
    }
    SongWalk walk{};
    XmSongLength& length = walk.length;
    PlayedRows played;
    while (length.frames <= maxFrames) {
        TakePendingPosition(module);
        if (target != nullptr && target->at(module)) {
            walk.reached = true;
            break;
        }
        if (played.contains(module.orderPosition, module.row) && !InsidePatternLoop(module)) {
            length.loops = true;
            length.loopOrder = module.orderPosition;
            length.loopRow = module.row;
            break;
        }
        played.insert(module.orderPosition, module.row);
        const XmPattern& pattern = FlowRowTick(module);
        const std::uint64_t ticks =
            std::max<std::uint64_t>(1, std::uint64_t{module.ticksPerRow} + module.extraRowTicks);
        length.frames += ticks * module.samplesPerTick;
        length.rows += 1;
        module.extraRowTicks = 0;
        if (!ChooseNextPosition(module, pattern, true)) {
            length.ends = true;  // the last row has played all its ticks
            break;
        }
    }
    module = saved;
    for (std::uint32_t c = 0; c < channels; ++c) {
        module.channels[c].patternLoopCount = loops[c].count;
        module.channels[c].patternLoopRow = loops[c].row;
    }
    return walk;
}

}  // namespace

XmSongLength XmMeasureSong(XmModule& module, std::uint64_t maxFrames) {
    return WalkSong(module, maxFrames, nullptr).length;
}

std::optional<std::uint64_t> XmFrameOfRow(XmModule& module, std::uint32_t order, std::uint32_t row,
                                          std::uint64_t maxFrames) {
    const WalkTarget target{order, row};
    const SongWalk walk = WalkSong(module, maxFrames, &target);
    if (!walk.reached) return std::nullopt;
    return walk.length.frames;
}

void XmStartAtOrder(XmModule& module, std::uint32_t order) {
    module.pendingOrderPosition = order < module.songLength ? static_cast<std::int32_t>(order) : 0;
    module.pendingRow = 0;
}
