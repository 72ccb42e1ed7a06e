#include "player/output/render_block.h"

#include <algorithm>
#include <cstring>

#include "player/kernels/xm_convert.h"
#include "player/mixer/xm_mix.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_sequencer.h"

namespace {

// Runs ticks and mixes until the block is full. False when the song ended (no-loop flag).
bool FillBlock(XmModule& module, float* accumulation, bool stopAtEnd) {
    std::uint32_t done = 0;
    while (done < static_cast<std::uint32_t>(XmBlockFrames)) {
        if (module.samplesLeftInTick == 0 && !XmRunTick(module, stopAtEnd)) {
            return false;
        }
        const std::uint32_t n = std::min(module.samplesLeftInTick, XmBlockFrames - done);
        XmMixVoices(module, accumulation + 2 * done, n);
        done += n;
        module.samplesLeftInTick -= n;
    }
    return true;
}

}  // namespace

void XmRenderBlock() {
    XmState& state = xmState;
    float* accumulation = state.accumulation.data();
    std::memset(accumulation, 0, state.accumulation.size() * sizeof(float));  // all bits 0: 0.0f
    if (state.pauseFlag.load(std::memory_order_relaxed) == 0 &&
        !FillBlock(state.module, accumulation, state.noLoopFlag != 0)) {
        XmReleaseAtSongEnd();
        return;
    }
    // The divisor is read once per block: a volume change takes effect from the next block.
    const std::int32_t divisor = state.volumeDivisor.load(std::memory_order_relaxed);
    std::int16_t* block =
        state.ring.data() + static_cast<std::ptrdiff_t>(state.renderIndex) * XmBlockFrames * 2;
    XmConvertValues(accumulation, block, XmBlockFrames * 2, divisor);
    state.renderIndex = (state.renderIndex + 1) % XmRingBlocks;
}
