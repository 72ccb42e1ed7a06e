#include "player/output/xm_output_thread.h"

#include <atomic>
#include <semaphore>

#include "player/output/render_block.h"
#include "player/output/xm_wave_out.h"

namespace {

// The output thread's wake-up: a semaphore the thread waits on with a timeout, posted by
// XmWakeOutputThread. `wakePending` lets only the first wake after the thread's last look post,
// so while the thread runs the count never passes 2 (one wake that came after a timed-out wait,
// one during the look that follows) however often the device or the GUI thread wakes it; the
// thread takes what an earlier thread left before it starts. Both are lock-free: on Linux the
// post is an atomic add and, with the thread asleep, one futex wake.
std::counting_semaphore<2> wakeUp{0};
std::atomic<bool> wakePending{false};

// Called by the thread before it looks at the device and the stop request: every wake from
// here on posts again. The read-modify-write also makes whatever a waker did before its wake
// (the device taking a block, a stop request) visible to the look that follows.
void TakeWakeRequests() {
    wakePending.exchange(false, std::memory_order_acq_rel);
}

// Posts left over from the previous thread (its last wakes, a pause while nothing played).
void DropStaleWakeUps() {
    while (wakeUp.try_acquire()) {
    }
}

// The ring block the device is playing. The position is a byte count modulo 2^32; 2^32 is a
// multiple of the ring size, so the block number stays right when the count wraps.
std::int32_t BlockBeingPlayed(std::uint32_t positionBytes) {
    return static_cast<std::int32_t>(positionBytes / XmBlockBytes % XmRingBlocks);
}

// What the listener hears now: the place noted when the block being played was rendered.
void PublishHeardPlace(std::int32_t playing) {
    const std::uint64_t place = xmState.blockPlaces[static_cast<std::size_t>(playing)];
    xmState.heardPlace.store(place, std::memory_order_relaxed);
}

// A play heard whole ends once the device plays a block after the music's end.
bool EndHeard(std::int32_t playing) {
    if (xmState.heardWholeFlag == 0) return false;
    return XmUnpackPlace(xmState.blockPlaces[static_cast<std::size_t>(playing)]).frame >= xmState.endFrame;
}

bool StopRequested() {
    return xmState.stopRequest.load(std::memory_order_relaxed) != 0;
}

}  // namespace

void XmWakeOutputThread() {
    if (!wakePending.exchange(true, std::memory_order_acq_rel)) wakeUp.release();
}

void XmOutputThread() {
    const XmWaveOut* waveOut = XmGetWaveOut();
    if (waveOut->raiseThreadPriority != nullptr) waveOut->raiseThreadPriority();
    DropStaleWakeUps();
    const std::chrono::microseconds timeout = XmOutputWakeTimeout(waveOut->periodBytes);
    for (;;) {
        TakeWakeRequests();
        if (StopRequested()) return;
        xmState.playPositionBytes = waveOut->position();
        const std::int32_t playing = BlockBeingPlayed(xmState.playPositionBytes);
        PublishHeardPlace(playing);
        if (EndHeard(playing)) {
            XmReleaseAtSongEnd();
            return;
        }
        while (xmState.renderIndex != playing) {
            XmRenderBlock();
            if (StopRequested()) return;
        }
        static_cast<void>(wakeUp.try_acquire_for(timeout));
    }
}
