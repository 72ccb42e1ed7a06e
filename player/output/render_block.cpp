#include "player/output/render_block.h"

#include <algorithm>
#include <cstring>

#include "player/kernels/xm_convert.h"
#include "player/mixer/xm_mix.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_sequencer.h"

namespace {

// Runs ticks and mixes `frames` frames (a block, or fewer where the music ends in it), noting at
// `first` the order position and row of its first frame (known once a tick due there has run).
// Returns the frames mixed: fewer than `frames` when the song ended (no-loop flag).
std::uint32_t FillBlock(XmModule& module, float* accumulation, bool stopAtEnd, XmSongPlace& first,
                        std::uint32_t frames) {
    std::uint32_t done = 0;
    while (done < frames) {
        if (module.samplesLeftInTick == 0 && !XmRunTick(module, stopAtEnd)) {
            return done;
        }
        if (done == 0) {
            first.order = module.orderPosition;
            first.row = module.row;
        }
        const std::uint32_t n = std::min(module.samplesLeftInTick, frames - done);
        XmMixVoices(module, accumulation + std::size_t{2} * done, n);
        done += n;
        module.samplesLeftInTick -= n;
    }
    return done;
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

// Frames of the block before the music's end (a whole block while no end is near).
std::uint32_t FramesBeforeEnd(const XmState& state) {
    if (state.heardWholeFlag == 0 || state.endFrame - state.songFrames >= XmBlockFrames) return XmBlockFrames;
    return static_cast<std::uint32_t>(state.endFrame - state.songFrames);
}

// A play heard whole has reached its end: from here on blocks are silence and note the end.
void NoteTheEnd(XmState& state, const XmSongPlace& first) {
    state.endFrame = state.songFrames;
    state.endPlace = XmPackPlace({first.order, first.row, state.endFrame});
}

// The place a block after the end notes: the last one heard, at the end's frame.
XmSongPlace PlaceAfterTheEnd(const XmState& state) {
    if (state.endPlace != XmNoEnd) return XmUnpackPlace(state.endPlace);
    return WaitingPlace(state.module, state.endFrame);  // a play length of 0
}

}  // namespace

void XmRenderBlock() {
    XmState& state = xmState;
    float* accumulation = state.accumulation.data();
    std::memset(accumulation, 0, state.accumulation.size() * sizeof(float));  // all bits 0: 0.0f
    XmSongPlace first = WaitingPlace(state.module, state.songFrames);
    if (state.heardWholeFlag != 0 && state.songFrames >= state.endFrame) {
        first = PlaceAfterTheEnd(state);
    } else if (state.pauseFlag.load(std::memory_order_relaxed) == 0) {
        const std::uint32_t frames = FramesBeforeEnd(state);
        const std::uint32_t mixed =
            FillBlock(state.module, accumulation, state.noLoopFlag != 0, first, frames);
        if (mixed < frames && state.heardWholeFlag == 0) {
            XmReleaseAtSongEnd();
            return;
        }
        state.songFrames += mixed;
        if (state.heardWholeFlag != 0 && (mixed < frames || state.songFrames == state.endFrame))
            NoteTheEnd(state, first);
    }
    state.blockPlaces[static_cast<std::size_t>(state.renderIndex)] = XmPackPlace(first);
    // The divisor is read once per block: a volume change takes effect from the next block.
    const std::int32_t divisor = state.volumeDivisor.load(std::memory_order_relaxed);
    std::int16_t* block =
        state.ring.data() + static_cast<std::ptrdiff_t>(state.renderIndex) * XmBlockFrames * 2;
    XmConvertValues(accumulation, block, XmBlockFrames * 2, divisor);
    state.renderIndex = (state.renderIndex + 1) % XmRingBlocks;
}
