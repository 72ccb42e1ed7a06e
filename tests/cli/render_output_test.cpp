// What render writes, on every system: a WAV header with the true sizes and, after it, the
// player's offline render byte for byte, the same into a named file and through standard
// output (which must pass bytes unchanged, as Windows' text mode would not).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "player/loader/xm_loaded_module.h"
#include "player/output/xm_offline.h"
#include "player/records/xm_state.h"
#include "tests/cli/tool_runner.h"
#include "tests/player/engine/engine_support.h"
#include "tests/player/xm_writer.h"

namespace clitest {
namespace {

// One second as render --seconds 1 makes it: whole blocks, the song repeating.
constexpr std::uint64_t kBlocks = (XmOutputRate + XmBlockFrames - 1) / XmBlockFrames;

std::vector<unsigned char> OfflineRender(const std::vector<std::uint8_t>& module) {
    XmOfflineSession session(XmLoadedModule(module, XmToolRules, XmLoadedModule::Texts::Skip));
    std::vector<unsigned char> bytes;
    for (std::uint64_t block = 0; block < kBlocks; ++block) {
        const std::int16_t* samples = session.renderBlock();
        if (samples == nullptr) break;
        for (std::size_t i = 0; i < XmBlockFrames * 2; ++i) {
            const auto value = static_cast<std::uint16_t>(samples[i]);
            bytes.push_back(static_cast<unsigned char>(value & 0xFF));
            bytes.push_back(static_cast<unsigned char>(value >> 8));
        }
    }
    return bytes;
}

class RenderOutputTest : public ToolTest {};

TEST_F(RenderOutputTest, TheFileAndStandardOutputHoldTheOfflineRender) {
    // A looping tone started on the first row, heard all through the second.
    const std::vector<std::uint8_t> module = xmtest::writeXm(
        enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}, xmtest::Cell{}}, 3, 1, 16));
    const std::string song = Write("song.xm", module);
    const std::vector<unsigned char> expected = OfflineRender(module);
    ASSERT_EQ(expected.size(), kBlocks * XmBlockBytes);
    ASSERT_NE(std::count(expected.begin(), expected.end(), 0), static_cast<std::ptrdiff_t>(expected.size()));

    ASSERT_EQ(Run({"render", "-q", "--seconds", "1", song, Path("named.wav")}).status, 0);
    RunSettings toFile;
    toFile.stdoutPath = Path("piped.wav");
    ASSERT_EQ(Run({"render", "-q", "--seconds", "1", song, "-"}, toFile).status, 0);
    for (const char* name : {"named.wav", "piped.wav"}) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> wav = ReadBytes(Path(name));
        ASSERT_EQ(wav.size(), 44 + expected.size());
        EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
        EXPECT_EQ(Le32(wav, 4), 36 + expected.size());
        EXPECT_EQ(Le32(wav, 40), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), wav.begin() + 44)) << "the samples differ";
    }
}

// The new file never needs a longer name than the output's own, so a name of 250 bytes is
// overwritten time after time.
TEST_F(RenderOutputTest, ALongOutputNameIsOverwrittenAgainAndAgain) {
    const std::string song = Write(
        "song.xm",
        xmtest::writeXm(enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}, xmtest::Cell{}})));
    const std::string name = std::string(246, 'n') + ".wav";
    for (int run = 0; run < 2; ++run) {
        const ToolRun render = Run({"render", "-q", "--seconds", "0.05", song, Path(name)});
        ASSERT_EQ(render.status, 0) << "run " << run << ": " << render.err;
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{name, "song.xm"}));
}

}  // namespace
}  // namespace clitest
