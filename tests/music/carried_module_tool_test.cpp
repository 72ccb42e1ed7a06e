// The carried module through the mekanor-xm tool: what info says about it, and what render
// writes. The tool's path and the module's path come from the build.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player/records/xm_state.h"

namespace {

constexpr std::size_t kWaveHeaderBytes = 44;
constexpr std::size_t kFrameBytes = XmFrameBytes;
constexpr std::size_t kFramesPerTick = XmSamplesPerTickForBpm(125);  // the module plays at 125 BPM
constexpr std::size_t kFramesPerSecond = XmOutputRate;
constexpr std::size_t kBlockFrames = XmBlockFrames;

std::string runAndCapture(const std::string& command) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
    pclose(pipe);
    return output;
}

std::vector<unsigned char> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int sampleAt(const std::vector<unsigned char>& wav, std::size_t index) {
    const std::size_t at = kWaveHeaderBytes + 2 * index;
    return static_cast<std::int16_t>(wav[at] | (wav[at + 1] << 8));
}

// The largest magnitude of the samples of frames [from, to).
int peakOfFrames(const std::vector<unsigned char>& wav, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = 2 * from; i < 2 * to; ++i) peak = std::max(peak, std::abs(sampleAt(wav, i)));
    return peak;
}

// The song is 481 rows of 0.24 s and repeats through a pattern break to its start.
TEST(CarriedModuleTool, InfoReports481RowsAnd115_44Seconds) {
    const std::string out = runAndCapture(std::string(MEKANOR_XM_TOOL) + " info " + MUSIC_MODULE);
    EXPECT_NE(out.find("481 rows"), std::string::npos) << out;
    EXPECT_NE(out.find("115.44"), std::string::npos) << out;
}

TEST(CarriedModuleTool, InfoShowsTheModuleShape) {
    const std::string out = runAndCapture(std::string(MEKANOR_XM_TOOL) + " info " + MUSIC_MODULE);
    for (const char* line : {"channels: 16", "instruments: 26", "samples: 8 (16-bit: 0", "song length: 8",
                             "restart position: 0", "frequency table: Amiga", "tempo: 12", "BPM: 125"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
}

// Ten seconds rendered at gain 1: whole blocks, and sound in every second after the first tick.
TEST(CarriedModuleTool, TenSecondsRenderSoundFromTheFirstTickOn) {
    const auto wavPath = std::filesystem::path(testing::TempDir()) / "mekanor_ten_seconds.wav";
    const std::string command =
        std::string(MEKANOR_XM_TOOL) + " render --seconds 10 " + MUSIC_MODULE + " " + wavPath.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<unsigned char> wav = readFile(wavPath);
    std::filesystem::remove(wavPath);
    const std::size_t blocks = (10 * kFramesPerSecond + kBlockFrames - 1) / kBlockFrames;
    ASSERT_EQ(wav.size(), kWaveHeaderBytes + blocks * kBlockFrames * kFrameBytes);
    EXPECT_GT(peakOfFrames(wav, kFramesPerTick, 2 * kFramesPerTick), 0) << "second tick";
    for (std::size_t second = 0; second < 10; ++second) {
        SCOPED_TRACE(second);
        const std::size_t from = std::max(second * kFramesPerSecond, kFramesPerTick);
        EXPECT_GT(peakOfFrames(wav, from, (second + 1) * kFramesPerSecond), 1000);
    }
}

}  // namespace
