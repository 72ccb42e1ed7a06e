// libFuzzer entry over the player's interface and output layer: whatever loads is played with
// XmPlay on the program's audio device under SDL's dummy driver, so the pre-fill, the output
// thread, pause, volume, the end of a no-loop song and XmStop all run as in the program. The
// flags come from the input's size (no-loop, start paused).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "audio/audio_device.h"
#include "audio/music_output.h"
#include "player/loader/xm_loaded_module.h"
#include "player/output/xm_player.h"

namespace {

// A module must load within this budget before it is played (XmPlay's own arena is larger;
// a header that claims hundreds of MiB would only slow the search down).
constexpr std::size_t kFuzzArenaLimit = std::size_t{16} << 20;

// Long enough for the output thread to render a few blocks (the dummy driver plays in real time).
constexpr auto kPlayTime = std::chrono::milliseconds(30);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mekanor::audio::installMusicOutput();
    if (!mekanor::audio::ensureDevice()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    const auto bytes = static_cast<std::uint32_t>(size);
    XmLoadedModule loaded(XmMemoryReader, data, bytes, XmProgramRules, XmLoadedModule::Texts::Skip,
                          kFuzzArenaLimit);
    if (!loaded.loaded()) return 0;
    const std::uint32_t flags =
        XmPlayMemory | ((size & 1) != 0 ? XmPlayNoLoop : 0u) | ((size & 2) != 0 ? XmPlayPaused : 0u);
    XmSetVolume((size & 4) != 0 ? 1 : 64);
    // Bit 3 of the size: the module loaded here is handed over, else the player loads its own.
    const std::uint32_t started =
        (size & 8) != 0 ? XmPlayLoaded(std::move(loaded), flags) : XmPlay(data, bytes, flags);
    if (started != 0) {
        std::this_thread::sleep_for(kPlayTime / 2);
        XmResume();
        XmSetVolume(32);
        std::this_thread::sleep_for(kPlayTime / 2);
        XmPause();
    }
    XmStop();
    return 0;
}
