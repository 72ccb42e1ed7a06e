#include "player/output/xm_output_thread.h"

#include <thread>

#include "player/output/render_block.h"
#include "player/output/xm_wave_out.h"
#include "player/records/xm_state.h"

namespace {

// The ring block the device is playing. The position is a byte count modulo 2^32; 2^32 is a
// multiple of the ring size, so the block number stays right when the count wraps.
std::int32_t BlockBeingPlayed(std::uint32_t positionBytes) {
    return static_cast<std::int32_t>(positionBytes / XmBlockBytes % XmRingBlocks);
}

bool StopRequested() {
    return xmState.stopRequest.load(std::memory_order_relaxed) != 0;
}

}  // namespace

void XmOutputThread() {
    const XmWaveOut* waveOut = XmGetWaveOut();
    if (waveOut->raiseThreadPriority != nullptr) waveOut->raiseThreadPriority();
    for (;;) {
        xmState.playPositionBytes = waveOut->position();
        const std::int32_t playing = BlockBeingPlayed(xmState.playPositionBytes);
        // One block per wake-up, up to the block being played; then look at the device again.
        for (;;) {
            std::this_thread::sleep_for(XmOutputPollInterval);
            if (StopRequested()) return;
            if (xmState.renderIndex == playing) break;
            XmRenderBlock();
        }
    }
}
