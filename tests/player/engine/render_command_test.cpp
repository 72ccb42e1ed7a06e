// mekanor-xm render: WAV layout, block counts for --seconds and --no-loop, usage and write errors.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "player/cli/render.h"
#include "tests/player/engine/engine_support.h"

namespace {

namespace fs = std::filesystem;

// Runs the render command on a tiny module in a folder of its own, then reads the WAV back as raw
// bytes. A second run in one test overwrites output(), so a test that compares two renders takes
// the first with written() beforehand.
class RenderCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One folder per test: ctest may run the tests of this program side by side.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("mekanor_render_" + name);
        fs::create_directories(dir_);
        // Two rows of 3 ticks and the row tick of the last row: 2 x 3 x 960 = 5760 frames.
        const auto bytes =
            xmtest::writeXm(enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}, xmtest::Cell{}}));
        // The stream is a temporary, so it is flushed and closed when this statement ends, before
        // run reads the file.
        std::ofstream(input(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string input() const { return (dir_ / "in.xm").string(); }
    std::string output() const { return (dir_ / "out.wav").string(); }

    int run(std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        // Moving the vector hands over its buffer with the strings in place, so the pointers in
        // argv stay valid. There is no program name: argv[0] is the first word.
        words_ = std::move(words);
        return RenderCommand(static_cast<int>(argv.size()), argv.data());
    }

    // A file that can't be opened reads as empty, so callers check the size before indexing bytes.
    std::vector<unsigned char> written() const {
        std::ifstream file(output(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The top byte is made unsigned before its shift, since 0x80 or more shifted by 24 would not
    // fit a signed int. Bytes 80 BB 00 00 give 0xBB80 = 48000.
    static std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
    }

    fs::path dir_;
    std::vector<std::string> words_;
};

TEST_F(RenderCommandTest, SecondsGiveWholeBlocksOfStereo16BitAt48k) {
    ASSERT_EQ(run({"--seconds", "0.05", input(), output()}), 0);
    const auto wav = written();
    ASSERT_EQ(wav.size(), 44u + 3 * 4096);  // ceil(0.05 x 48000 / 1024) = 3 blocks
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), 36u + 3 * 4096);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 24), 48000u);
    EXPECT_EQ(le32(wav, 28), 192000u);
    EXPECT_EQ(wav[22], 2);
    EXPECT_EQ(wav[34], 16);
    EXPECT_EQ(le32(wav, 40), 3u * 4096);
}

TEST_F(RenderCommandTest, NoLoopStopsAndLeavesOutTheBlockWhereTheSongEnds) {
    ASSERT_EQ(run({"--no-loop", input(), output()}), 0);
    EXPECT_EQ(written().size(), 44u + 5 * 4096);  // 5760 frames: 5 full blocks, the 6th ends it
    // With both limits the earlier one wins: 0.03 x 48000 = 1440 frames round up to 2 blocks,
    // before the song ends.
    ASSERT_EQ(run({"--no-loop", "--seconds", "0.03", input(), output()}), 0);
    EXPECT_EQ(written().size(), 44u + 2 * 4096);
}

TEST_F(RenderCommandTest, VolumeLevelScalesTheOutput) {
    ASSERT_EQ(run({"--seconds", "0.1", input(), output()}), 0);
    const auto full = written();
    ASSERT_EQ(run({"--seconds", "0.1", "--volume", "32", input(), output()}), 0);
    const auto quieter = written();
    ASSERT_EQ(full.size(), quieter.size());
    for (std::size_t i = 44; i + 1 < full.size(); i += 2) {
        const auto a = static_cast<std::int16_t>(full[i] | full[i + 1] << 8);
        const auto b = static_cast<std::int16_t>(quieter[i] | quieter[i + 1] << 8);
        // The division truncates toward zero, so 100 becomes 33 and -100 becomes -33.
        ASSERT_EQ(b, a * 16 / 48) << "byte " << i;
    }
}

TEST_F(RenderCommandTest, UsageAndFailures) {
    EXPECT_EQ(run({input(), output()}), 1) << "--seconds is required without --no-loop";
    EXPECT_EQ(run({"--seconds", "x", input(), output()}), 1);
    // Bad arguments return 1; a file that can't be read or written returns 2.
    EXPECT_EQ(run({"--seconds", "1", (dir_ / "missing.xm").string(), output()}), 2);
    EXPECT_EQ(run({"--seconds", "1", input(), (dir_ / "no" / "such" / "dir.wav").string()}), 2);
}

}  // namespace
