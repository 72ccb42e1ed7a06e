// player_bench: how fast the engine renders. Plays each song of the shared corpus once through
// (skipped when the corpus is absent) and a generated 64-channel stress module for 60 s of
// audio, through XmRenderBlock exactly as the output thread does, and prints the speed in
// multiples of real time and the cost per output frame and sounding voice.
//
//   player_bench [SONG.xm ...]      (default: every song of the corpus folder)
//   player_bench --write-stress OUT.xm   writes the stress module, to play it elsewhere

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "player/loader/xm_load.h"
#include "player/output/render_block.h"
#include "player/records/xm_state.h"
#include "tests/player/xm_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Result {
    std::uint64_t blocks = 0;
    double seconds = 0;      // CPU time of the render loop
    double voiceFrames = 0;  // sum over blocks of sounding voices x 1024
};

// Voices that add something: playing with a gain or a ramp.
int SoundingVoices() {
    const XmModule& m = xmState.module;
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

void Prepare(bool noLoop) {
    xmState.noLoopFlag = noLoop ? 1 : 0;
    xmState.pauseFlag.store(0);
    xmState.stopRequest.store(0);
    xmState.renderIndex = 0;
    xmState.volumeDivisor.store(16);
}

// Renders up to maxBlocks (or to the end with noLoop), timing only XmRenderBlock.
Result Render(bool noLoop, std::uint64_t maxBlocks) {
    Prepare(noLoop);
    Result r;
    Clock::duration spent{};
    while (r.blocks < maxBlocks) {
        const auto start = Clock::now();
        XmRenderBlock();
        spent += Clock::now() - start;
        if (xmState.stopRequest.load() != 0) break;
        ++r.blocks;
        r.voiceFrames += SoundingVoices() * double{XmBlockFrames};
    }
    r.seconds = std::chrono::duration<double>(spent).count();
    return r;
}

void Print(const std::string& name, const Result& r) {
    const double audio = static_cast<double>(r.blocks) * XmBlockFrames / XmOutputRate;
    const double frames = static_cast<double>(r.blocks) * XmBlockFrames;
    std::printf("%-28s %8.1f s audio %9.1fx real time %7.2f ns/frame %6.1f voices %6.2f ns/frame/voice\n",
                name.c_str(), audio, audio / r.seconds, r.seconds * 1e9 / frames, r.voiceFrames / frames,
                r.voiceFrames > 0 ? r.seconds * 1e9 / r.voiceFrames : 0.0);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-stress") {
        const std::vector<std::uint8_t> bytes = StressModule();
        std::FILE* file = std::fopen(argv[2], "wb");
        const bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file != nullptr) std::fclose(file);
        return ok ? 0 : 1;
    }
    std::vector<std::string> songs;
    for (int i = 1; i < argc; ++i) songs.emplace_back(argv[i]);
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
        if (!XmLoadSource(XmFileReader, song.c_str(), 0)) {
            std::printf("%-28s does not load: %s\n", name.c_str(), XmLoadErrorText(xmState.loadError));
            continue;
        }
        Print(name, Render(true, std::uint64_t{3600} * XmOutputRate / XmBlockFrames));
        XmArenaDestroy();
    }
    const std::vector<std::uint8_t> stress = StressModule();
    if (!XmLoadSource(XmMemoryReader, stress.data(), static_cast<std::uint32_t>(stress.size()))) {
        std::puts("stress module does not load");
        return 1;
    }
    Print("64-channel stress", Render(false, std::uint64_t{60} * XmOutputRate / XmBlockFrames));
    XmArenaDestroy();
    return 0;
}
