// libFuzzer entry over Vorbis-compressed samples, loaded by the command-line tool's rules with
// its stb_vorbis decoder: an input that starts with an Ogg page is stored as the sample data of
// a small OXM module (its length field taken from the input's size, the sample 16-bit or 8-bit,
// mono or flagged stereo), any other input is loaded as a whole file. Whatever loads must keep
// the records' invariants, every value the mixer may read is read, and a second of it is
// played. The decoder's and the loader's reads and writes are checked by AddressSanitizer,
// their arithmetic by UndefinedBehaviorSanitizer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cli/vorbis_decoder.h"
#include "player/loader/xm_loaded_module.h"
#include "player/output/xm_offline.h"
#include "tests/fuzz/touch_samples.h"
#include "tests/player/xm_invariants.h"
#include "tests/player/xm_writer.h"

namespace {

constexpr std::size_t kFuzzArenaLimit = std::size_t{16} << 20;
constexpr int kBlocks = 48;  // about a second

// A song of one row that starts the sample at C-4, its data `stored`.
std::vector<std::uint8_t> oxmModule(const std::uint8_t* stream, std::size_t size) {
    xmtest::Sample sample;
    const auto frames = static_cast<std::uint32_t>(size * 8 % 60000);
    xmtest::detail::put32(sample.data, frames * 2);
    sample.data.insert(sample.data.end(), stream, stream + size);
    sample.sixteenBit = (size & 1) == 0;
    sample.stereo = (size & 2) != 0;
    sample.loopKind = static_cast<std::uint8_t>(size >> 2 & 3);
    sample.loopStart = frames / 2;
    sample.loopLength = frames;
    xmtest::Instrument instrument;
    instrument.samples.push_back(sample);
    xmtest::Module m;
    m.channels = 2;
    m.patterns = {xmtest::pattern(4, {xmtest::Cell{49, 1}})};
    m.instruments = {instrument};
    return xmtest::writeXm(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) bytes = oxmModule(data, size);
    XmLoadedModule loaded(XmMemoryReader, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                          xmcli::toolLoadRules(), XmLoadedModule::Texts::Skip, kFuzzArenaLimit);
    if (!loaded.loaded()) {
        if (loaded.error() == XmLoadError::Ok) __builtin_trap();  // a failure must say why
        return 0;
    }
    if (!xmtest::moduleViolation(loaded.module(), false).empty()) __builtin_trap();
    volatile std::uint32_t sink = fuzzing::touchSamples(loaded.module());
    (void)sink;
    XmOfflineSession session(std::move(loaded), {.noLoop = true, .volume = XmFullGainLevel});
    (void)session.render(kBlocks);
    return 0;
}
