// mekanor-xm play on SDL's dummy driver, driven through a pseudo-terminal as a user would:
// files in turn, the status line and its width, the keys, Ctrl-C, Ctrl-Z and fg; and what SDL's
// disk driver is given.

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "tests/cli/play_fixture.h"

namespace clitest {
namespace {

// The status lines drawn: the texts between carriage returns, without the erase at their end.
std::vector<std::string> StatusLines(const std::string& output) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while ((at = output.find('\r', at)) != std::string::npos) {
        ++at;
        std::string line = output.substr(at, output.find_first_of("\r\n", at) - at);
        if (const std::size_t erase = line.find("\033[K"); erase != std::string::npos) line.erase(erase);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The clocks of a status line "... row R  PLAYED / LENGTH  vol V". They have the same layout
// (m:ss.t), so the order of the texts is the order of the times.
std::pair<std::string, std::string> Clocks(const std::string& line) {
    const std::size_t slash = line.find(" / ");
    if (slash == std::string::npos) return {};
    const std::size_t start = line.rfind("  ", slash) + 2;
    return {line.substr(start, slash - start), line.substr(slash + 3, line.find("  vol") - slash - 3)};
}

// Columns of a UTF-8 text of narrow characters.
std::size_t Columns(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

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

// Ctrl-C and Ctrl-\ both stop the whole play with their status, the terminal as it was.
TEST_F(PlayTest, CtrlCAndCtrlBackslashStopWithTheirStatus) {
    const std::pair<const char*, int> cases[] = {{"\x03", 130}, {"\x1c", 131}};
    for (const auto& [key, status] : cases) {
        OnTerminal tool({"play", longSong_, shortSong_}, kDummyAudio, {.asJob = true});
        ASSERT_TRUE(tool.WaitFor("long.xm (1/2)")) << tool.output();
        tool.Type(key);
        EXPECT_EQ(tool.Wait(), status) << tool.output();
        EXPECT_EQ(tool.output().find("short.xm"), std::string::npos);
        EXPECT_TRUE(tool.WaitFor(kJobEnded + "restored>>")) << tool.output();
    }
}

// Ctrl-Z stops the process with the terminal as it was before; fg brings back the music, the
// keys and the status line.
TEST_F(PlayTest, CtrlZStopsAndFgGoesOn) {
    OnTerminal tool({"play", longSong_}, kDummyAudio, {.asJob = true});
    ASSERT_TRUE(tool.WaitFor("long.xm (1/1)")) << tool.output();
    tool.Type("\x1a");
    ASSERT_TRUE(tool.WaitFor(kJobStopped)) << tool.output();
    const std::size_t stopped = tool.output().find(kJobStopped);
    EXPECT_TRUE(tool.WaitFor(kJobStopped + "restored>>")) << tool.output();
    tool.Type("fg\n");
    ASSERT_TRUE(tool.WaitFor("long.xm (1/1)", stopped)) << tool.output();
    tool.Type("-");
    ASSERT_TRUE(tool.WaitFor("vol 60", stopped)) << tool.output();
    tool.Type("q");
    EXPECT_EQ(tool.Wait(), 0) << tool.output();
}

// Started in the background, play leaves the terminal alone (no status line, no key mode);
// brought forward by fg it takes both.
TEST_F(PlayTest, FromTheBackgroundToTheForeground) {
    OnTerminal tool({"play", longSong_}, kDummyAudio, {.asJob = true, .inBackground = true});
    ASSERT_TRUE(tool.WaitFor(kJobInBackground)) << tool.output();
    // A little music in the background, to be sure it draws nothing meanwhile.
    ASSERT_EQ(::usleep(300000), 0);
    const std::size_t forward = tool.output().size();
    EXPECT_EQ(tool.output().find("long.xm"), std::string::npos) << tool.output();
    tool.Type("fg\n");
    ASSERT_TRUE(tool.WaitFor("long.xm (1/1)", forward)) << tool.output();
    tool.Type("q");
    EXPECT_EQ(tool.Wait(), 0) << tool.output();
}

// The line never wraps: it fits the window (the last column left free), the file name losing
// its beginning first, then going; a narrower window is taken at once.
TEST_F(PlayTest, TheStatusLineFitsTheWindow) {
    const std::string name = Path("\xd0\xbe\xd1\x87\xd0\xb5\xd0\xbd\xd1\x8c-long-name-of-a-song.xm");
    fs::copy_file(longSong_, name);
    OnTerminal tool({"play", name}, kDummyAudio, {.columns = 64});
    ASSERT_TRUE(tool.WaitFor("vol 64")) << tool.output();
    const std::size_t narrowed = tool.output().size();
    tool.Resize(40);
    ASSERT_TRUE(tool.WaitFor("\r(1/1)  order 0/1  row", narrowed)) << tool.output();
    tool.Type("q");
    EXPECT_EQ(tool.Wait(), 0) << tool.output();
    const std::vector<std::string> wide = StatusLines(tool.output().substr(0, narrowed));
    ASSERT_FALSE(wide.empty());
    for (const std::string& line : wide) EXPECT_LE(Columns(line), 63u) << line;
    EXPECT_EQ(wide.front().substr(0, 3), "...") << wide.front();
    EXPECT_NE(wide.front().find("-a-song.xm (1/1)  order 0/1  row "), std::string::npos) << wide.front();
    const std::vector<std::string> lines = StatusLines(tool.output().substr(narrowed));
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(Columns(lines.back()), 39u) << lines.back();
}

// At its end a song played once shows its last row and its whole time; one that loops shows
// the time within the song.
TEST_F(PlayTest, TheStatusLineShowsTheSongsOwnTime) {
    OnTerminal once({"play", shortSong_}, kDummyAudio);
    EXPECT_EQ(once.Wait(), 0) << once.output();
    const std::vector<std::string> lines = StatusLines(once.output());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("row 2  0:00.1 / 0:00.1"), std::string::npos) << lines.back();

    OnTerminal looping({"play", "--loop", shortSong_}, kDummyAudio);
    for (int draws = 0; draws < 8; ++draws) ASSERT_TRUE(looping.WaitFor("\r", looping.output().size()));
    looping.Type("q");
    EXPECT_EQ(looping.Wait(), 0) << looping.output();
    for (const std::string& line : StatusLines(looping.output()))
        EXPECT_LE(Clocks(line).first, Clocks(line).second) << line;
}

// Left and right arrows move to the previous and next order position, r starts the song again,
// p goes back to the previous file.
TEST_F(PlayTest, KeysMoveThroughTheSongAndTheFiles) {
    OnTerminal tool({"play", longSong_, threeOrders_}, kDummyAudio);
    ASSERT_TRUE(tool.WaitFor("long.xm (1/2)")) << tool.output();
    tool.Type("n");
    ASSERT_TRUE(tool.WaitFor("three.xm (2/2)  order 0/3")) << tool.output();
    const struct {
        const char* keys;
        const char* shows;
    } kSteps[] = {
        {"\033[C", "(2/2)  order 1/3"}, {"\033[C", "(2/2)  order 2/3"}, {"\033[D", "(2/2)  order 1/3"},
        {"r", "(2/2)  order 0/3"},      {"p", "long.xm (1/2)"},
    };
    for (const auto& step : kSteps) {
        const std::size_t from = tool.output().size();
        tool.Type(step.keys);
        ASSERT_TRUE(tool.WaitFor(step.shows, from)) << step.keys << " in\n" << tool.output();
    }
    // The clock counts from the song's start: order position 1 begins 15.36 s into it.
    for (const std::string& line : StatusLines(tool.output())) {
        if (line.find("order 1/3") != std::string::npos) {
            EXPECT_GE(Clocks(line).first, "0:15.3") << line;
        }
    }
    tool.Type("q");
    EXPECT_EQ(tool.Wait(), 0) << tool.output();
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

}  // namespace
}  // namespace clitest
