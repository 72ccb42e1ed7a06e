// player_bench: how fast the engine renders. Plays each song of the shared corpus once through
// (skipped when the corpus is absent) and a generated 64-channel stress module for 60 s of
// audio, through XmRenderBlock exactly as the output thread does, and prints per module the CPU
// time of the render loop (this thread's, so other load on the machine does not count), the
// speed in multiples of real time, the sounding voice-frames and the cost of one.
//
// Instructions: where the processor's instruction counter can be read, its count is printed
// too. Under callgrind, run through bench/player/callgrind-per-voice-frame, collection is on
// inside XmRenderBlock only and a profile is dumped per module, named after it; the script
// divides each dump's instructions by the voice-frames printed here.
//
// The kernels' SIMD width (scalar, SSE2 or AVX2; all give the same output) is by default the
// widest the processor runs; --simd narrows it, to compare them. Printed on standard error.
//
//   player_bench [--simd scalar|sse2|avx2] [SONG.xm ...]   (default: every corpus song)
//   player_bench --write-stress OUT.xm   writes the stress module, to play it elsewhere

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include "player/kernels/xm_kernels.h"
#include "player/loader/xm_load.h"
#include "player/output/xm_offline.h"
#include "player/records/xm_state.h"
#include "tests/player/xm_writer.h"

namespace {

struct Result {
    std::uint64_t blocks = 0;
    double seconds = 0;              // CPU time of this thread in the render loop
    double voiceFrames = 0;          // sum over blocks of sounding voices x 1024
    std::int64_t instructions = -1;  // counted by the processor; -1 when it cannot be read
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor's count of user-space instructions retired by this thread, where the kernel
// and the (virtual) machine offer it.
class InstructionCounter {
  public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd_ >= 0) close(fd_);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;
    void start() {
        if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
    }
    void stop() {
        if (fd_ >= 0) ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    }
    std::int64_t total() const {
        std::int64_t count = -1;
        if (fd_ < 0 || read(fd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) return -1;
        return count;
    }

  private:
    int fd_ = -1;
};

// Voices that add something: playing with a gain or a ramp.
int SoundingVoices(const XmModule& m) {
    int count = 0;
    for (std::uint32_t v = 0; v < 2 * m.channelCount; ++v) {
        const XmVoice& voice = m.voices[v];
        if (voice.sample != nullptr &&
            (voice.rampFramesLeft > 0 || voice.leftGainTarget != 0 || voice.rightGainTarget != 0)) {
            ++count;
        }
    }
    return count;
}

// Renders up to maxBlocks (or to the end with noLoop) and measures the render loop alone: the
// voices are counted in a second pass over the same blocks, after loading the module again.
Result Render(const std::string& name, const std::function<XmLoadedModule()>& load, bool noLoop,
              std::uint64_t maxBlocks) {
    Result r;
    XmLoadedModule timed = load();
    if (!timed.loaded()) return r;
    {
        XmOfflineSession session(std::move(timed), {.noLoop = noLoop});
        InstructionCounter counter;
        const double start = ThreadCpuSeconds();
        counter.start();
        CALLGRIND_TOGGLE_COLLECT;
        r.blocks = session.render(maxBlocks);
        CALLGRIND_TOGGLE_COLLECT;
        counter.stop();
        r.seconds = ThreadCpuSeconds() - start;
        r.instructions = counter.total();
        CALLGRIND_DUMP_STATS_AT(name.c_str());
    }
    XmOfflineSession session(load(), {.noLoop = noLoop});
    for (std::uint64_t b = 0; b < r.blocks; ++b) {
        session.renderBlock();
        r.voiceFrames += SoundingVoices(session.module()) * double{XmBlockFrames};
    }
    return r;
}

void Print(const std::string& name, const Result& r) {
    const double audio = static_cast<double>(r.blocks) * XmBlockFrames / XmOutputRate;
    const double frames = static_cast<double>(r.blocks) * XmBlockFrames;
    std::printf(
        "%-28s %7.1f s audio %8.3f s CPU %8.1fx real time %5.1f voices %.0f voice-frames %6.2f "
        "ns/voice-frame",
        name.c_str(), audio, r.seconds, audio / r.seconds, r.voiceFrames / frames, r.voiceFrames,
        r.voiceFrames > 0 ? r.seconds * 1e9 / r.voiceFrames : 0.0);
    if (r.instructions >= 0 && r.voiceFrames > 0) {
        std::printf(" %6.2f instructions/voice-frame", static_cast<double>(r.instructions) / r.voiceFrames);
    }
    std::printf("\n");
}

// 64 channels, a note on every channel every row, so both voices of each pair ramp at every
// note start: one fading out, one fading in. A long forward-looped 16-bit sample.
std::vector<std::uint8_t> StressModule() {
    xmtest::Module m;
    m.channels = 64;
    m.tempo = 4;
    m.bpm = 125;
    std::vector<xmtest::Cell> cells;
    for (int row = 0; row < 64; ++row) {
        for (int c = 0; c < 64; ++c) {
            const auto note = static_cast<std::uint8_t>(25 + (row * 7 + c * 5) % 60);
            cells.push_back(xmtest::Cell{note, 1, static_cast<std::uint8_t>(0x30 + c % 32), 0, 0});
        }
    }
    m.patterns = {xmtest::pattern(64, cells)};
    std::vector<int> values(20000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<int>((i * 2654435761u) % 60000) - 30000;
    xmtest::Sample sample;
    sample.data = xmtest::sixteenBitData(values);
    sample.sixteenBit = true;
    sample.loopKind = 1;
    sample.loopStart = 2000;
    sample.loopLength = 36000;
    xmtest::Instrument instrument;
    instrument.samples = {sample};
    m.instruments = {instrument};
    return xmtest::writeXm(m);
}

// The SIMD width named on the command line; false for an unknown name.
bool UseSimdWidth(const std::string& name) {
    const struct {
        const char* name;
        XmSimdWidth width;
    } widths[] = {{"scalar", XmSimdWidth::Scalar}, {"sse2", XmSimdWidth::Sse2}, {"avx2", XmSimdWidth::Avx2}};
    for (const auto& width : widths) {
        if (name == width.name) {
            XmUseSimdWidth(width.width);
            return true;
        }
    }
    return false;
}

const char* SimdWidthName(XmSimdWidth width) {
    return width == XmSimdWidth::Avx2 ? "AVX2" : width == XmSimdWidth::Sse2 ? "SSE2" : "scalar";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-stress") {
        const std::vector<std::uint8_t> bytes = StressModule();
        std::FILE* file = std::fopen(argv[2], "wb");
        const bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file != nullptr) std::fclose(file);
        return ok ? 0 : 1;
    }
    int first = 1;
    if (argc >= 3 && std::string(argv[1]) == "--simd") {
        if (!UseSimdWidth(argv[2])) {
            std::fprintf(stderr, "unknown SIMD width %s (scalar, sse2 or avx2)\n", argv[2]);
            return 1;
        }
        first = 3;
    }
    std::fprintf(stderr, "kernels: %s\n", SimdWidthName(XmKernelsInUse().width));
    std::vector<std::string> songs;
    for (int i = first; i < argc; ++i) songs.emplace_back(argv[i]);
    const std::filesystem::path corpus = std::filesystem::path(MEKANOR_CORPUS_DIR) / "songs";
    std::error_code error;
    if (songs.empty() && std::filesystem::is_directory(corpus, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(corpus))
            songs.push_back(entry.path().string());
        std::sort(songs.begin(), songs.end());
    }
    if (songs.empty()) std::puts("(no corpus songs: skipped)");
    for (const std::string& song : songs) {
        const std::string name = std::filesystem::path(song).filename().string();
        // Read whole and loaded from memory, as mekanor-xm does.
        std::ifstream in(song, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto load = [&bytes] {
            return XmLoadedModule(XmMemoryReader, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                  XmProgramRules, XmLoadedModule::Texts::Skip);
        };
        if (const XmLoadedModule probe = load(); !probe.loaded()) {
            std::printf("%-28s does not load: %s\n", name.c_str(), XmLoadErrorText(probe.error()));
            continue;
        }
        Print(name, Render(name, load, true, std::uint64_t{3600} * XmOutputRate / XmBlockFrames));
    }
    const std::vector<std::uint8_t> stress = StressModule();
    const auto loadStress = [&stress] {
        return XmLoadedModule(stress, XmProgramRules, XmLoadedModule::Texts::Skip);
    };
    const std::string stressName = "64-channel stress";
    const Result r = Render(stressName, loadStress, false, std::uint64_t{60} * XmOutputRate / XmBlockFrames);
    if (r.blocks == 0) {
        std::puts("stress module does not load");
        return 1;
    }
    Print(stressName, r);
    return 0;
}
