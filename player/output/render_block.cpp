#include "player/output/render_block.h"

#include <algorithm>
#include <cstring>

#include "player/kernels/xm_convert.h"
#include "player/mixer/xm_mix.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_sequencer.h"

namespace {

// Runs ticks and mixes until the block is full, noting at `first` the order position and row
// of its first frame (known once a tick due there has run). False when the song ended (no-loop
// flag).
bool FillBlock(XmModule& module, float* accumulation, bool stopAtEnd, XmSongPlace& first) {
    std::uint32_t done = 0;
    while (done < static_cast<std::uint32_t>(XmBlockFrames)) {
        if (module.samplesLeftInTick == 0 && !XmRunTick(module, stopAtEnd)) {
            return false;
        }
        if (done == 0) {
            first.order = module.orderPosition;
            first.row = module.row;
        }
        const std::uint32_t n = std::min(module.samplesLeftInTick, XmBlockFrames - done);
        XmMixVoices(module, accumulation + 2 * done, n);
        done += n;
        module.samplesLeftInTick -= n;
    }
    return true;
}

// Where a paused song waits: the row its next frame belongs to. At the end of a row that is the
// position its next row tick takes (unless the song has ended there).
XmSongPlace WaitingPlace(const XmModule& module, std::uint64_t frame) {
    XmSongPlace place{module.orderPosition, module.row, frame};
    if (module.samplesLeftInTick != 0 || module.tickCounter != 0) return place;
    if (module.pendingOrderPosition >= 0)
        place.order = static_cast<std::uint32_t>(module.pendingOrderPosition);
    if (module.pendingRow >= 0) place.row = static_cast<std::uint32_t>(module.pendingRow);
    return place;
}

}  // namespace

void XmRenderBlock() {
    XmState& state = xmState;
    float* accumulation = state.accumulation.data();
    std::memset(accumulation, 0, state.accumulation.size() * sizeof(float));  // all bits 0: 0.0f
    XmSongPlace first = WaitingPlace(state.module, state.songFrames);
    if (state.pauseFlag.load(std::memory_order_relaxed) == 0) {
        if (!FillBlock(state.module, accumulation, state.noLoopFlag != 0, first)) {
            XmReleaseAtSongEnd();
            return;
        }
        state.songFrames += XmBlockFrames;
    }
    state.blockPlaces[static_cast<std::size_t>(state.renderIndex)] = XmPackPlace(first);
    // The divisor is read once per block: a volume change takes effect from the next block.
    const std::int32_t divisor = state.volumeDivisor.load(std::memory_order_relaxed);
    std::int16_t* block =
        state.ring.data() + static_cast<std::ptrdiff_t>(state.renderIndex) * XmBlockFrames * 2;
    XmConvertValues(accumulation, block, XmBlockFrames * 2, divisor);
    state.renderIndex = (state.renderIndex + 1) % XmRingBlocks;
}
