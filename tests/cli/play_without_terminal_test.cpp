// mekanor-xm play without a terminal, on every system: songs end by themselves, --seconds and
// --start, a file that fails, no audio device.

#include "tests/cli/play_fixture.h"

namespace clitest {
namespace {

// --seconds plays that much of each song; --start past the song's end refuses the file.
TEST_F(PlayTest, SecondsAndStart) {
    RunSettings dummy;
    dummy.environment = kDummyAudio;
    const ToolRun run = Run({"play", "--seconds", "0.1", longSong_, longSong_}, dummy);
    EXPECT_EQ(run.status, 0) << run.err;
    const ToolRun past = Run({"play", "--start", "3", threeOrders_}, dummy);
    EXPECT_EQ(past.status, 2);
    EXPECT_EQ(past.err,
              "mekanor-xm: " + threeOrders_ + ": --start 3 is past the song's last order position (2)\n");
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

// (Named *NoDevice* so that Wine runs it with its sound drivers off.)
TEST_F(PlayTest, NoDeviceOpens) {
    RunSettings none;
    none.environment = {"SDL_AUDIODRIVER=none-such"};
    const ToolRun run = Run({"play", shortSong_}, none);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(FirstLine(run.err).substr(0, 43), "mekanor-xm: no audio device can be opened (") << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
}

}  // namespace
}  // namespace clitest
