#include "player/output/xm_offline.h"

#include <cstddef>

#include "player/loader/xm_alloc.h"
#include "player/output/render_block.h"
#include "player/output/xm_player.h"
#include "player/records/xm_state.h"

namespace {

// What an offline render took from the player and gives back at its release. Open from the
// first prepare to the release: a second prepare before the release keeps the volume that was
// set before the first, so the release still puts back the listener's volume.
struct OfflineSession {
    bool open;
    std::int32_t savedDivisor;  // the volume divisor XmSetVolume had set before the render
};
OfflineSession session{};

}  // namespace

void XmOfflinePrepare(const XmOfflineSettings& settings) {
    XmState& state = xmState;
    if (!session.open) session = {true, state.volumeDivisor.load(std::memory_order_relaxed)};
    state.noLoopFlag = settings.noLoop ? 1 : 0;
    state.pauseFlag.store(0, std::memory_order_relaxed);
    state.stopRequest.store(0, std::memory_order_relaxed);
    state.renderIndex = 0;
    XmSetVolume(settings.volume);
}

const std::int16_t* XmOfflineRenderBlock() {
    XmState& state = xmState;
    const std::int32_t index = state.renderIndex;
    XmRenderBlock();
    if (state.stopRequest.load(std::memory_order_relaxed) != 0) {
        return nullptr;
    }
    return state.ring.data() + static_cast<std::ptrdiff_t>(index) * XmBlockFrames * 2;
}

std::uint64_t XmOfflineRender(std::uint64_t blocks) {
    std::uint64_t done = 0;
    while (done < blocks && XmOfflineRenderBlock() != nullptr) {
        ++done;
    }
    return done;
}

void XmOfflineRelease() {
    XmState& state = xmState;
    XmArenaDestroy();
    state.renderIndex = 0;
    if (session.open) state.volumeDivisor.store(session.savedDivisor, std::memory_order_relaxed);
    session = {};
}

XmOfflineSession::XmOfflineSession(const XmOfflineSettings& settings) {
    XmOfflinePrepare(settings);
}

XmOfflineSession::~XmOfflineSession() {
    XmOfflineRelease();
}
