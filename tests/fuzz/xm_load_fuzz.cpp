// libFuzzer entry over the module loader (memory source), by the program's load rules and by the
// command-line tool's (older layouts, more than 16 samples per instrument, refused Ogg data, seeks
// past the end): every input either fails to load with a reason or gives a module that keeps the
// records' invariants. Reads and writes outside the module's blocks are caught by
// AddressSanitizer.

#include <cstddef>
#include <cstdint>

#include "player/loader/xm_loaded_module.h"
#include "tests/fuzz/touch_samples.h"
#include "tests/player/xm_invariants.h"

namespace {

// Far above what a fuzz input of a few hundred KiB can fill with real data, low enough to keep
// runs fast when a header claims huge patterns or samples.
constexpr std::size_t kFuzzArenaLimit = std::size_t{16} << 20;

void loadAndCheck(const std::uint8_t* data, std::uint32_t size, const XmLoadRules& rules) {
    const XmLoadedModule loaded(XmMemoryReader, data, size, rules, XmLoadedModule::Texts::Keep,
                                kFuzzArenaLimit);
    if (loaded.loaded()) {
        // The cells' instrument bound is checked by the loader tests; scanning millions of cells
        // per input would slow the search down to a crawl.
        if (!xmtest::moduleViolation(loaded.module(), false).empty()) __builtin_trap();
        volatile std::uint32_t sink = fuzzing::touchSamples(loaded.module());
        (void)sink;
        // The texts name every instrument and sample the module holds.
        const XmModuleTexts& texts = loaded.texts();
        if (texts.instrumentNames.size() != XmInstrumentsUsed(loaded.module())) __builtin_trap();
        for (std::uint32_t i = 0; i < XmInstrumentsUsed(loaded.module()); ++i)
            if (texts.sampleNames[i].size() != loaded.module().instruments[i].sampleCount) __builtin_trap();
    } else if (loaded.error() == XmLoadError::Ok) {
        __builtin_trap();  // a failure must say why
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    loadAndCheck(data, static_cast<std::uint32_t>(size), XmProgramRules);
    loadAndCheck(data, static_cast<std::uint32_t>(size), XmToolRules);
    return 0;
}
