#include "player/output/xm_player.h"

#include <system_error>
#include <thread>

#include "player/loader/xm_loaded_module.h"
#include "player/output/render_block.h"
#include "player/output/xm_adopt.h"
#include "player/output/xm_output_thread.h"
#include "player/output/xm_wave_out.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_sequencer.h"

namespace {

constexpr std::int32_t kSilenceDivisor = 2147483600;

std::uint32_t startOrder = 0;
std::uint64_t playLength = 0;

// Opens the device through the installed wave output. The result is kept, not judged: a
// device that did not open makes handing over the ring fail.
void OpenDevice() {
    const XmWaveOut* waveOut = XmGetWaveOut();
    xmState.deviceOpen = waveOut != nullptr && waveOut->open();
}

bool HandRingToDevice() {
    if (!xmState.deviceOpen) return false;
    const auto* ring = reinterpret_cast<const std::uint8_t*>(xmState.ring.data());
    return XmGetWaveOut()->writeRing(ring, XmRingBytes);
}

// Stops the device, takes the ring back and closes the device.
void ReleaseDevice() {
    if (!xmState.deviceOpen) return;
    xmState.deviceOpen = false;
    const XmWaveOut* waveOut = XmGetWaveOut();
    waveOut->reset();
    waveOut->close();
}

void JoinOutputThread() {
    if (!xmState.outputThread.joinable()) return;
    xmState.stopRequest.store(1, std::memory_order_relaxed);
    XmWakeOutputThread();
    xmState.outputThread.join();
}

// Fills the whole ring before anything plays: 16 blocks, or fewer when a no-loop song ends
// first (its release sets the render index back to 0 and closes the device). The device starts
// with block 0: its place is the one heard first.
void PrefillRing() {
    xmState.songFrames = 0;
    do {
        XmRenderBlock();
    } while (xmState.renderIndex != 0);
    xmState.heardPlace.store(xmState.blockPlaces[0], std::memory_order_relaxed);
}

bool StartOutputThread() {
    try {
        xmState.outputThread = std::thread(XmOutputThread);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

std::uint32_t FailPlay() {
    XmStop();
    return 0;
}

// What both ways of starting do before the module is in place: the flags, the volume of a
// player never set, the device.
void PrepareStart(std::uint32_t flags) {
    xmState.noLoopFlag = (flags & XmPlayNoLoop) != 0 ? 1 : 0;
    xmState.heardWholeFlag = (flags & XmPlayHeardWhole) != 0 ? 1 : 0;
    xmState.endFrame = xmState.heardWholeFlag != 0 && playLength != 0 ? playLength : XmNoEnd;
    xmState.endPlace = XmNoEnd;
    xmState.pauseFlag.store((flags & XmPlayPaused) != 0 ? 1 : 0, std::memory_order_relaxed);
    if (xmState.volumeDivisor.load(std::memory_order_relaxed) == 0) {
        xmState.volumeDivisor.store(XmUnityGainDivisor, std::memory_order_relaxed);
    }
    OpenDevice();
}

// Starts the module that the player has taken over, at the start order.
std::uint32_t StartModule(XmLoadedModule&& loaded) {
    XmAdoptModule(std::move(loaded));
    XmStartAtOrder(xmState.module, startOrder);
    PrefillRing();
    xmState.stopRequest.store(0, std::memory_order_relaxed);
    if (!HandRingToDevice()) return FailPlay();
    if (!StartOutputThread()) return FailPlay();
    xmState.playing.store(1, std::memory_order_relaxed);
    return 1;
}

}  // namespace

std::uint32_t XmPlay(const void* source, std::uint32_t parameter, std::uint32_t flags) {
    XmStop();
    if (source == nullptr) return 0;
    PrepareStart(flags);
    XmLoadedModule loaded(XmReaderForFlags(flags), source, parameter, XmProgramRules,
                          XmLoadedModule::Texts::Skip);
    if (!loaded.loaded()) return FailPlay();
    return StartModule(std::move(loaded));
}

std::uint32_t XmPlayLoaded(XmLoadedModule&& loaded, std::uint32_t flags) {
    XmStop();
    if (!loaded.loaded()) return 0;
    PrepareStart(flags);
    return StartModule(std::move(loaded));
}

void XmSetStartOrder(std::uint32_t order) {
    startOrder = order;
}

void XmSetPlayLength(std::uint64_t frames) {
    playLength = frames;
}

std::uint32_t XmPlaying() {
    return xmState.playing.load(std::memory_order_relaxed);
}

// Joins the output thread first, also one that is ending by itself after a no-loop song, so
// that nothing renders into the ring or the module while they are released.
void XmStop() {
    xmState.playing.store(0, std::memory_order_relaxed);
    JoinOutputThread();
    xmState.renderIndex = 0;
    ReleaseDevice();
    XmReleaseModule();
}

// Pause, resume and volume wake the output thread, so that it looks at the device at once.
void XmPause() {
    xmState.pauseFlag.store(1, std::memory_order_relaxed);
    XmWakeOutputThread();
}

void XmResume() {
    xmState.pauseFlag.store(0, std::memory_order_relaxed);
    XmWakeOutputThread();
}

XmHeardPosition XmGetHeardPosition() {
    return XmUnpackPlace(xmState.heardPlace.load(std::memory_order_relaxed));
}

void XmSetVolume(std::uint32_t level) {
    // Levels 1 up to the full-gain level give the divisors from XmUnityGainDivisor + 63 down
    // to XmUnityGainDivisor (gain 16 / (80 - level)).
    constexpr std::uint32_t kLevelDivisorBase = XmUnityGainDivisor + XmFullGainLevel;
    const std::int32_t divisor = level == 0 ? kSilenceDivisor
                                 : level <= XmFullGainLevel
                                     ? static_cast<std::int32_t>(kLevelDivisorBase - level)
                                     : XmUnityGainDivisor;
    xmState.volumeDivisor.store(divisor, std::memory_order_relaxed);
    XmWakeOutputThread();
}

// Runs inside XmRenderBlock, possibly on the output thread itself, which therefore cannot be
// joined here. Its handle stays in the state and no longer counts as a running player: the
// next XmStop or XmPlay joins it before going on.
void XmReleaseAtSongEnd() {
    xmState.playing.store(0, std::memory_order_relaxed);
    xmState.stopRequest.store(1, std::memory_order_relaxed);
    xmState.renderIndex = 0;
    ReleaseDevice();
    XmReleaseModule();
}
