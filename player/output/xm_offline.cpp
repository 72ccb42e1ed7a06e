/*
 * Renders a module block by block through the shared xmState: construction installs module and
 * settings, each render fills the next ring block, and destruction releases the module and
 * restores the volume divisor.
 */
#include "player/output/xm_offline.h"

#include <cstddef>
#include <utility>

#include "player/output/render_block.h"
#include "player/output/xm_adopt.h"
#include "player/output/xm_player.h"
#include "player/records/xm_state.h"

XmOfflineSession::XmOfflineSession(XmLoadedModule&& loaded, const XmOfflineSettings& settings)
    : savedDivisor_(xmState.volumeDivisor.load(std::memory_order_relaxed)) {
    XmAdoptModule(std::move(loaded));
    XmState& state = xmState;
    state.noLoopFlag = settings.noLoop ? 1 : 0;
    // With 0 here, a no-loop song's end goes through XmReleaseAtSongEnd, leaving that block
    // unconverted.
    state.heardWholeFlag = 0;
    state.pauseFlag.store(0, std::memory_order_relaxed);
    state.stopRequest.store(0, std::memory_order_relaxed);
    state.renderIndex = 0;
    XmSetVolume(settings.volume);
}

XmOfflineSession::~XmOfflineSession() {
    XmReleaseModule();
    xmState.renderIndex = 0;
    xmState.volumeDivisor.store(savedDivisor_, std::memory_order_relaxed);
}

const XmModule& XmOfflineSession::module() const {
    return xmState.module;
}

const std::int16_t* XmOfflineSession::renderBlock() {
    XmState& state = xmState;
    // Read before rendering advances it: block 15 starts at sample 30720, though the index has by
    // then wrapped to 0.
    const std::int32_t index = state.renderIndex;
    XmRenderBlock();
    if (state.stopRequest.load(std::memory_order_relaxed) != 0) return nullptr;
    return state.ring.data() + static_cast<std::ptrdiff_t>(index) * XmBlockFrames * 2;
}

std::uint64_t XmOfflineSession::render(std::uint64_t blocks) {
    // The block in which the song ends is not counted.
    std::uint64_t done = 0;
    while (done < blocks && renderBlock() != nullptr) ++done;
    return done;
}
