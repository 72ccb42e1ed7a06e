// mekanor-xm play on SDL's dummy driver, driven through a pseudo-terminal as a user would:
// files in turn, the status line, the keys, Ctrl-C.

#include "tests/cli/tool_runner.h"
#include "tests/player/engine/engine_support.h"

namespace clitest {
namespace {

const std::vector<std::string> kDummyAudio{"SDL_AUDIODRIVER=dummy"};

class PlayTest : public ToolTest {
  protected:
    void SetUp() override {
        ToolTest::SetUp();
        // 0.18 s once (8640 frames): it ends by itself.
        shortSong_ = Write(
            "short.xm",
            xmtest::writeXm(enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}, xmtest::Cell{}})));
        // 64 rows of 12 ticks: about 15 s, longer than any test waits for it.
        longSong_ =
            Write("long.xm",
                  xmtest::writeXm(enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}}, 12, 1, 64)));
    }
    std::string shortSong_, longSong_;
};

TEST_F(PlayTest, TwoFilesInTurnWithKeys) {
    OnTerminal tool({"play", longSong_, shortSong_}, kDummyAudio);
    ASSERT_TRUE(tool.WaitFor("long.xm (1/2)")) << tool.output();
    ASSERT_TRUE(tool.WaitFor("vol 64")) << tool.output();
    tool.Type("-");
    ASSERT_TRUE(tool.WaitFor("vol 60")) << tool.output();
    tool.Type(" ");
    ASSERT_TRUE(tool.WaitFor("[paused]")) << tool.output();
    tool.Type(" n");
    ASSERT_TRUE(tool.WaitFor("short.xm (2/2)")) << tool.output();
    EXPECT_EQ(tool.Wait(), 0) << tool.output();
    EXPECT_NE(tool.output().find("vol 60"), std::string::npos);
}

TEST_F(PlayTest, QuitStopsBeforeTheNextFile) {
    OnTerminal tool({"play", longSong_, shortSong_}, kDummyAudio);
    ASSERT_TRUE(tool.WaitFor("long.xm (1/2)")) << tool.output();
    tool.Type("q");
    EXPECT_EQ(tool.Wait(), 0) << tool.output();
    EXPECT_EQ(tool.output().find("short.xm"), std::string::npos);
}

TEST_F(PlayTest, CtrlCStopsWithStatus130) {
    OnTerminal tool({"play", longSong_, shortSong_}, kDummyAudio);
    ASSERT_TRUE(tool.WaitFor("long.xm (1/2)")) << tool.output();
    tool.Type("\x03");
    EXPECT_EQ(tool.Wait(), 130) << tool.output();
    EXPECT_EQ(tool.output().find("short.xm"), std::string::npos);
}

// Without a terminal: no status line, songs end by themselves, a file that fails is named and
// the others still play.
TEST_F(PlayTest, ShortSongsEndByThemselves) {
    RunSettings dummy;
    dummy.environment = kDummyAudio;
    const ToolRun run = Run({"play", shortSong_, Path("absent.xm"), shortSong_}, dummy);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "mekanor-xm: " + Path("absent.xm") + ": No such file or directory\n");
    EXPECT_EQ(run.out, "");
}

// SDL's disk driver writes what the device plays: the song once, every frame of it as render
// writes it, then silence (nothing of the song's restart).
TEST_F(PlayTest, TheSongIsHeardWholeAndNoFurther) {
    ASSERT_EQ(Run({"render", shortSong_, Path("song.wav")}).status, 0);
    const std::vector<unsigned char> wav = ReadBytes(Path("song.wav"));
    const std::string song(wav.begin() + 44, wav.end());
    RunSettings disk;
    disk.environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + Path("heard.raw")};
    ASSERT_EQ(Run({"play", shortSong_}, disk).status, 0);
    const std::vector<unsigned char> raw = ReadBytes(Path("heard.raw"));
    const std::string heard(raw.begin(), raw.end());
    const std::size_t at = heard.find(song);
    ASSERT_NE(at, std::string::npos) << "the song is not heard whole";
    EXPECT_EQ(heard.find_first_not_of('\0', at + song.size()), std::string::npos)
        << "more than the song is heard";
}

TEST_F(PlayTest, NoAudioDevice) {
    RunSettings none;
    none.environment = {"SDL_AUDIODRIVER=none-such"};
    const ToolRun run = Run({"play", shortSong_}, none);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(FirstLine(run.err).substr(0, 43), "mekanor-xm: no audio device can be opened (") << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
}

}  // namespace
}  // namespace clitest
