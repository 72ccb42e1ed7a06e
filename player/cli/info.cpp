// mekanor-xm info: loads a module from a file, as XmPlay's file source does, and prints its
// header values and what the loader made of it.

#include "player/cli/info.h"

#include <cstdint>
#include <cstdio>

#include "player/cli/render.h"
#include "player/loader/xm_load.h"
#include "player/records/xm_state.h"

namespace {

// Loads one module into the shared xmState and prints its header values, sample counts, memory use
// and measured length. Printing has to come between the load and the destruction of the arena,
// because the figures are read from the loaded module. The report goes to standard output, while
// usage and load errors go to standard error with different exit statuses.
constexpr int ExitUsage = 1;
constexpr int ExitFailed = 2;

struct SampleCounts {
    std::uint32_t all = 0;
    std::uint32_t sixteenBit = 0;
    std::uint32_t packed4Bit = 0;
};

// Null sample slots are skipped. The two kinds are tested separately, so they need not add up to
// the total: a sample that is neither 16-bit nor 4-bit packed raises only the total.
SampleCounts CountSamples(const XmModule& module) {
    SampleCounts counts;
    for (std::uint32_t i = 0; i < XmInstrumentsUsed(module); ++i) {
        for (const XmSample* sample : module.instruments[i].samples) {
            if (sample == nullptr) continue;
            ++counts.all;
            if (sample->sixteenBit) ++counts.sixteenBit;
            if (sample->packing == XmPacking4BitDelta) ++counts.packed4Bit;
        }
    }
    return counts;
}

void PrintModule(const char* path, const XmModule& module) {
    const SampleCounts samples = CountSamples(module);
    std::printf("module: %s\n", path);
    std::printf("channels: %u\n", module.channelCount);
    std::printf("pattern slots: %u\n", static_cast<unsigned>(module.patternCount));
    std::printf("instruments: %u\n", XmInstrumentsUsed(module));
    std::printf("samples: %u (16-bit: %u, 4-bit packed: %u)\n", samples.all, samples.sixteenBit,
                samples.packed4Bit);
    std::printf("song length: %u\n", static_cast<unsigned>(module.songLength));
    std::printf("restart position: %u\n", static_cast<unsigned>(module.restartPosition));
    std::printf("frequency table: %s\n", module.flags & XmLinearFrequencyTable ? "linear" : "Amiga");
    std::printf("tempo: %u\n", static_cast<unsigned>(module.defaultTempo));
    std::printf("BPM: %u\n", static_cast<unsigned>(module.defaultBpm));
    std::printf("memory: %zu bytes\n", XmArenaBytes());
    // Measures the module held in xmState rather than the argument, so the two must be the same
    // module, as they are when InfoCommand calls.
    std::printf("song time: %s\n", SongLengthText().c_str());
}

}  // namespace

int InfoCommand(int argc, char** argv) {
    if (argc != 1) {
        std::fputs("usage: mekanor-xm info IN.xm\n", stderr);
        return ExitUsage;
    }
    // main has already dropped the program and command names, so index 0 is the file name.
    const char* path = argv[0];
    if (!XmLoadSource(XmFileReader, path, 0)) {
        // Reads past the end are no error to the loader, but they usually explain a refusal.
        const bool endedEarly =
            xmState.reader.shortReads != 0 && xmState.loadError != XmLoadError::SourceNotOpened;
        std::fprintf(stderr, "%s: %s%s\n", path, XmLoadErrorText(xmState.loadError),
                     endedEarly ? " (after reading past the end of the file)" : "");
        return ExitFailed;
    }
    PrintModule(path, xmState.module);
    XmArenaDestroy();
    return 0;
}
