// XmPlay, XmStop, the song's end and the sources through the audio device (SDL's dummy driver on
// Linux, the default wave-output device on Windows), and the output thread on devices made here.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/audio/xm_player_fixture.h"

namespace {

using namespace xmplayertest;

TEST_F(XmPlayerOnDummy, NullSourceOnlyStops) {
    ASSERT_NE(playMemory(longSong()), 0u);
    EXPECT_EQ(XmPlay(nullptr, 0, 0), 0u);
    EXPECT_FALSE(xmState.outputThread.joinable());
    EXPECT_FALSE(xmState.deviceOpen);
    EXPECT_FALSE(xmState.arena.created);
    const std::uint32_t position = devicePosition();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(devicePosition(), position) << "the ring still plays";
}

// On a device that plays, the song is heard to move; paused, it stands still once the blocks
// rendered before the pause have played (a ring at most); resumed, it goes on; stopped, the
// device takes no more of the ring.
TEST_F(XmPlayerOnDummy, PlaysPausesResumesAndStops) {
    ASSERT_NE(playMemory(longSong()), 0u);
    waitForPosition(20 * XmBlockBytes);
    EXPECT_GT(XmGetHeardPosition().frame, 0u) << "the song is not heard to move";
    XmPause();
    waitForPosition(devicePosition() + 2 * XmRingBytes);
    const std::uint64_t paused = XmGetHeardPosition().frame;
    waitForPosition(devicePosition() + 8 * XmBlockBytes);
    EXPECT_EQ(XmGetHeardPosition().frame, paused) << "the song moved while paused";
    XmResume();
    waitForPosition(devicePosition() + 2 * XmRingBytes);
    EXPECT_GT(XmGetHeardPosition().frame, paused) << "the song did not go on";
    XmStop();
    EXPECT_FALSE(xmState.outputThread.joinable());
    const std::uint32_t stopped = devicePosition();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(devicePosition(), stopped) << "the ring still plays";
}

TEST_F(XmPlayerOnDummy, StopTwiceOrBeforeAnyPlayDoesNothing) {
    XmStop();
    XmStop();
    ASSERT_NE(playMemory(longSong()), 0u);
    XmStop();
    XmStop();
    EXPECT_FALSE(xmState.outputThread.joinable());
    EXPECT_FALSE(xmState.deviceOpen);
    EXPECT_EQ(xmState.renderIndex, 0);
}

// A program may call exit() with the music playing (Qt does when its display goes away): the
// music stops and the device closes before the player's state is destroyed.
TEST_F(XmPlayerOnDummy, ExitWhilePlayingEndsNormally) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (playMemory(longSong()) == 0) std::_Exit(3);
            std::this_thread::sleep_for(30ms);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(XmPlayerOnDummy, NoLoopSongShorterThanTheRingFailsToStart) {
    const std::vector<std::uint8_t> shortSong = moduleBytes(2, 3);  // 5760 frames, under 6 blocks
    EXPECT_EQ(playMemory(shortSong, XmPlayNoLoop), 0u);
    EXPECT_FALSE(xmState.outputThread.joinable());
    EXPECT_FALSE(xmState.arena.created);
    EXPECT_NE(playMemory(shortSong), 0u) << "the same song loops without the flag";
}

TEST_F(XmPlayerOnDummy, NoLoopSongEndsOnTheOutputThreadAndIsJoinedLater) {
    const std::vector<std::uint8_t> song = moduleBytes(8, 3);  // 23040 frames, 22.5 blocks
    const std::uint32_t endBlock = songEndBlock(song);
    ASSERT_GE(endBlock, 16u);
    ASSERT_NE(playMemory(song, XmPlayNoLoop), 0u);
    // The end is met 15 to 16 blocks ahead of the device, which is reset there and then; the
    // renderer never writes the block being played, so the device is past endBlock - 16.
    const auto deadline = Clock::now() + 10s;
    while (xmState.stopRequest.load() == 0) {
        ASSERT_LT(Clock::now(), deadline) << "the song did not end";
        std::this_thread::sleep_for(5ms);
    }
    // The release finishes on the output thread; once it has, the device position stands still.
    std::uint32_t atEnd = devicePosition();
    for (;;) {
        std::this_thread::sleep_for(100ms);
        const std::uint32_t now = devicePosition();
        if (now == atEnd) break;
        ASSERT_LT(Clock::now(), deadline) << "the ring was not taken back";
        atEnd = now;
    }
    EXPECT_GT(atEnd, (endBlock - 16) * XmBlockBytes);
    EXPECT_LE(atEnd, (endBlock + 1) * XmBlockBytes);
    ASSERT_NE(playMemory(longSong()), 0u) << "a new play joins the ended thread and starts";
    EXPECT_EQ(xmState.stopRequest.load(), 0u);
}

TEST_F(XmPlayerOnDummy, PausedStartRendersSilenceUntilResumed) {
    ASSERT_NE(playMemory(longSong(), XmPlayPaused), 0u);
    EXPECT_TRUE(std::all_of(xmState.ring.begin(), xmState.ring.end(), [](std::int16_t s) { return s == 0; }));
}

// Every source kind plays the same module; broken or missing sources fail quietly.
TEST_F(XmPlayerOnDummy, SourcesAndBadInput) {
    static const std::vector<std::uint8_t>* blob = &longSong();
    XmSetBlobLookup([](const char* name, const void** data, std::uint32_t* size) {
        if (std::string_view(name) != "TESTSONG") return false;
        *data = blob->data();
        *size = static_cast<std::uint32_t>(blob->size());
        return true;
    });
    const std::string file =
        (std::filesystem::temp_directory_path() / ("mekanor-song-" + std::to_string(getpid()) + ".xm"))
            .string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(longSong().data()), std::streamsize(longSong().size()));
    const std::vector<std::uint8_t> garbage(4000, 0xEE);

    struct Case {
        const char* name;
        const void* source;
        std::uint32_t parameter;
        std::uint32_t flags;
        bool plays;
    };
    const Case cases[] = {
        {"memory", longSong().data(), static_cast<std::uint32_t>(longSong().size()), XmPlayMemory, true},
        {"file", file.c_str(), 0, XmPlayFile, true},
        {"named blob", "TESTSONG", 0, 0, true},
        {"named blob, other case is another name", "testsong", 0, 0, false},
        {"missing file", "/nonexistent/song.xm", 0, XmPlayFile, false},
        {"garbage", garbage.data(), static_cast<std::uint32_t>(garbage.size()), XmPlayMemory, false},
        {"cut before the song fields", longSong().data(), 64, XmPlayMemory, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(XmPlay(c.source, c.parameter, c.flags) != 0, c.plays);
        EXPECT_EQ(xmState.outputThread.joinable(), c.plays);
        EXPECT_EQ(xmState.arena.created, c.plays);
    }
    XmStop();
    XmSetBlobLookup(nullptr);
    std::filesystem::remove(file);
}

// A device that never takes a block: its play position stays at 0. Counts the output thread's
// looks at it.
std::atomic<int> stalledDeviceLooks{0};
const XmWaveOut kStalledDevice{[] { return true; },
                               [](const std::uint8_t*, std::uint32_t) { return true; },
                               [] {
                                   stalledDeviceLooks.fetch_add(1);
                                   return std::uint32_t{0};
                               },
                               [] {},
                               [] {},
                               nullptr,
                               0};

// With nothing to render the output thread sleeps: it looks at the device at most once per
// safety-net timeout (two blocks' playing time here), never on a short poll. A busy machine only
// makes the looks fewer, so the test first waits, however long the machine takes, for the
// thread to look at all, and then bounds the looks from above only.
TEST_F(XmPlayer, OutputThreadSleepsWhileTheDeviceTakesNothing) {
    XmSetWaveOut(&kStalledDevice);
    stalledDeviceLooks = 0;
    ASSERT_NE(playMemory(longSong()), 0u);
    const auto patience = Clock::now() + 30s;
    while (stalledDeviceLooks.load() == 0 && Clock::now() < patience) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_GE(stalledDeviceLooks.load(), 1) << "the output thread never looked at the device";
    const int looksBefore = stalledDeviceLooks.load();
    const auto start = Clock::now();
    std::this_thread::sleep_for(300ms);
    const int looks = stalledDeviceLooks.load() - looksBefore;
    const auto elapsed = Clock::now() - start;
    XmStop();
    EXPECT_LE(looks, elapsed / XmOutputWakeTimeout(0) + 2);
}

// A device whose play position the test sets. Counts the output thread's looks at it.
std::atomic<std::uint32_t> steeredPosition{0};
std::atomic<int> steeredDeviceLooks{0};
const XmWaveOut kSteeredDevice{[] { return true; },
                               [](const std::uint8_t*, std::uint32_t) { return true; },
                               [] {
                                   steeredDeviceLooks.fetch_add(1);
                                   return steeredPosition.load();
                               },
                               [] {},
                               [] {},
                               nullptr,
                               0};

// Moves the device to stream block `block` and waits until the output thread has looked at it
// twice: the place of the first look after the move has been published by then.
void playBlock(std::uint32_t block) {
    steeredPosition = block * XmBlockBytes;
    const int looks = steeredDeviceLooks.load();
    const auto deadline = Clock::now() + 10s;
    while (steeredDeviceLooks.load() < looks + 2 && Clock::now() < deadline) {
        XmWaveOutTookBlock();
        std::this_thread::sleep_for(1ms);
    }
}

// Three order positions of one 8-row pattern; a row is 3 ticks of 960 frames, the song 67.5
// blocks, after which it starts again.
constexpr std::uint64_t kRowFrames = 3 * 960;
constexpr std::uint64_t kPatternFrames = 8 * kRowFrames;
constexpr std::uint64_t kSongFrames = 3 * kPatternFrames;

const std::vector<std::uint8_t>& threeOrderSong() {
    static const std::vector<std::uint8_t> bytes = [] {
        xmtest::Module module = songModule(8, 3);
        module.orders = {0, 0, 0};
        return xmtest::writeXm(module);
    }();
    return bytes;
}

// The place of song frame `frame`, worked out from the song's shape.
XmHeardPosition placeAt(std::uint64_t frame) {
    const std::uint64_t inSong = frame % kSongFrames;
    return {static_cast<std::uint32_t>(inSong / kPatternFrames),
            static_cast<std::uint32_t>(inSong % kPatternFrames / kRowFrames), frame};
}

// The published place follows the block the device plays, across rows, order positions and the
// song's restart; blocks rendered after a pause hold the place where the song waits, and after
// the resume the song goes on from there.
TEST_F(XmPlayer, HeardPositionFollowsThePlayedBlock) {
    XmSetWaveOut(&kSteeredDevice);
    steeredPosition = 0;
    ASSERT_NE(playMemory(threeOrderSong()), 0u);
    // The pause is asked for at block 30, when blocks up to 45 are rendered already: from block
    // 46 on the song waits at frame 46 x 1024 until the resume at block 56, which blocks from
    // 72 on hear (those up to 71 were rendered while it was paused).
    constexpr std::uint64_t kWait = 46 * XmBlockFrames;
    const struct {
        std::uint32_t block;
        std::uint64_t songFrame;
        const char* action;  // taken once the block plays
    } kSteps[] = {
        {0, 0, ""},
        {5, 5 * XmBlockFrames, ""},
        {20, 20 * XmBlockFrames, ""},
        {30, 30 * XmBlockFrames, "pause"},
        {45, 45 * XmBlockFrames, ""},
        {50, kWait, ""},
        {56, kWait, "resume"},
        {71, kWait, ""},
        {72, kWait, ""},
        {80, kWait + 8 * XmBlockFrames, ""},
        {95, kWait + 23 * XmBlockFrames, ""},
    };
    for (const auto& step : kSteps) {
        playBlock(step.block);
        const XmHeardPosition heard = XmGetHeardPosition();
        const XmHeardPosition expected = placeAt(step.songFrame);
        SCOPED_TRACE("block " + std::to_string(step.block));
        EXPECT_EQ(heard.frame, expected.frame);
        EXPECT_EQ(heard.order, expected.order);
        EXPECT_EQ(heard.row, expected.row);
        if (std::string_view(step.action) == "pause") XmPause();
        if (std::string_view(step.action) == "resume") XmResume();
    }
    XmStop();
    EXPECT_EQ(XmGetHeardPosition().frame, kWait + 23 * XmBlockFrames) << "the last place stays";
}

// Moves the device to stream block `block` and waits until the play has ended by itself.
bool playBlockToTheEnd(std::uint32_t block) {
    steeredPosition = block * XmBlockBytes;
    const auto deadline = Clock::now() + 10s;
    while (XmPlaying() != 0 && Clock::now() < deadline) {
        XmWaveOutTookBlock();
        std::this_thread::sleep_for(1ms);
    }
    return XmPlaying() == 0;
}

// True when every sample of ring block `block` from frame `from` on is silence.
bool silentFrom(std::uint32_t block, std::uint64_t from) {
    const auto begin = xmState.ring.begin() + (block % XmRingBlocks) * kBlockSamples;
    return std::all_of(begin + from * 2, begin + kBlockSamples, [](std::int16_t v) { return v == 0; });
}

// A play heard whole goes on until the device plays the silence after its last frame (the end
// of a no-loop song, or the play length), then stops by itself with the last place kept; the
// block the music ends in is played up to that frame. A song shorter than the ring plays.
TEST_F(XmPlayer, PlayHeardWholeEndsOnceTheEndIsHeard) {
    const struct {
        const char* name;
        const std::vector<std::uint8_t>& song;
        std::uint32_t flags;
        std::uint64_t length;  // XmSetPlayLength
        std::uint64_t endFrame;
        XmHeardPosition lastPlace;  // at the end: the place of the block the music ends in
    } kCases[] = {
        {"the song's end", threeOrderSong(), XmPlayNoLoop, 0, kSongFrames, placeAt(67 * XmBlockFrames)},
        {"a play length within a block", threeOrderSong(), 0, 30 * XmBlockFrames + 100,
         30 * XmBlockFrames + 100, placeAt(30 * XmBlockFrames)},
        {"a play length of whole blocks", threeOrderSong(), 0, 20 * XmBlockFrames, 20 * XmBlockFrames,
         placeAt(19 * XmBlockFrames)},
        {"the end before the play length", threeOrderSong(), XmPlayNoLoop, 100 * XmBlockFrames, kSongFrames,
         placeAt(67 * XmBlockFrames)},
        {"a song shorter than the ring",
         moduleBytes(2, 3),
         XmPlayNoLoop,
         0,
         2 * 3 * 960,
         {0, 1, 5 * XmBlockFrames}},
    };
    XmSetWaveOut(&kSteeredDevice);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        steeredPosition = 0;
        XmSetPlayLength(c.length);
        ASSERT_NE(playMemory(c.song, c.flags | XmPlayHeardWhole), 0u);
        const auto lastBlock = static_cast<std::uint32_t>((c.endFrame - 1) / XmBlockFrames);
        // The device moves less than a ring at a time, as a real one does.
        for (std::uint32_t block = 0; block < lastBlock; block += 8) playBlock(block);
        playBlock(lastBlock);
        EXPECT_NE(XmPlaying(), 0u) << "the last block is still to be heard";
        EXPECT_TRUE(silentFrom(lastBlock, c.endFrame - std::uint64_t{lastBlock} * XmBlockFrames));
        EXPECT_FALSE(silentFrom(lastBlock, 0));
        EXPECT_TRUE(silentFrom(lastBlock + 1, 0));
        ASSERT_TRUE(playBlockToTheEnd(lastBlock + 1));
        const XmHeardPosition last = XmGetHeardPosition();
        EXPECT_EQ(last.frame, c.endFrame);
        EXPECT_EQ(last.order, c.lastPlace.order);
        EXPECT_EQ(last.row, c.lastPlace.row);
        XmStop();
    }
    XmSetPlayLength(0);
}

// Without a device the call fails before anything is started: no output thread to wait for and
// no arena left behind.
TEST_F(XmPlayer, NoDeviceFailsWithNothingStarted) {
    AudioDriverScope scope("no-such-driver");
    EXPECT_EQ(playMemory(longSong()), 0u);
    EXPECT_FALSE(xmState.outputThread.joinable());
    EXPECT_FALSE(xmState.arena.created);
}

// Many plays and stops in a row (the sanitizer build checks for leaks); reports the longest stop.
TEST_F(XmPlayerOnDummy, ThousandPlayStopCycles) {
    const std::vector<std::uint8_t> song = moduleBytes(16, 6);
    Clock::duration longestStop{};
    for (int cycle = 0; cycle < 1000; ++cycle) {
        ASSERT_NE(playMemory(song), 0u) << "cycle " << cycle;
        if (cycle % 100 == 0) std::this_thread::sleep_for(30ms);  // let the thread render now and then
        const auto start = Clock::now();
        XmStop();
        longestStop = std::max(longestStop, Clock::now() - start);
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(longestStop).count();
    RecordProperty("longest_stop_us", static_cast<int>(micros));
    std::printf("longest XmStop: %lld us\n", static_cast<long long>(micros));
}

}  // namespace
