// libFuzzer entry over the whole engine: whatever loads is played for a few seconds of audio
// (ticks, effects, envelopes, voice update, mixing, conversion), with and without looping, and
// its song length measured. Reads and writes outside the module's blocks or any table are
// caught by AddressSanitizer, arithmetic faults by UndefinedBehaviorSanitizer.

#include <cstddef>
#include <cstdint>

#include "player/loader/xm_loaded_module.h"
#include "player/output/xm_offline.h"
#include "player/sequencer/xm_sequencer.h"

namespace {

constexpr std::size_t kFuzzArenaLimit = std::size_t{16} << 20;

// About three seconds of audio.
constexpr int kBlocks = 140;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    // Loaded by the command-line tool's rules when the size's bit 2 is set (older layouts and
    // instruments with more than 16 samples then play too), else by the program's.
    const XmLoadRules& rules = (size & 4) != 0 ? XmToolRules : XmProgramRules;
    XmLoadedModule loaded(XmMemoryReader, data, static_cast<std::uint32_t>(size), rules,
                          XmLoadedModule::Texts::Skip, kFuzzArenaLimit);
    if (!loaded.loaded()) return 0;
    // A short scan limit: a module whose rows are single frames would take long to measure.
    (void)loaded.measureSong(std::uint64_t{XmOutputRate} * 20);
    // Volume level 1 (divisor 79) or gain 1.
    XmOfflineSession session(std::move(loaded),
                             {.noLoop = (size & 1) != 0, .volume = (size & 2) != 0 ? 1u : XmFullGainLevel});
    (void)session.render(kBlocks);
    return 0;
}
