// XmPlay, XmStop, pause and volume through the audio device, checked against the offline
// render of the same module: what the disk driver receives must be the rendered ring, byte for
// byte. Modules are built in code by the XM writer.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/audio_device.h"
#include "audio/music_output.h"
#include "player/loader/xm_alloc.h"
#include "player/loader/xm_blobs.h"
#include "player/loader/xm_load.h"
#include "player/loader/xm_loaded_module.h"
#include "player/output/render_block.h"
#include "player/output/xm_offline.h"
#include "player/output/xm_output_thread.h"
#include "player/output/xm_player.h"
#include "player/output/xm_wave_out.h"
#include "player/records/xm_state.h"
#include "tests/audio/audio_driver_scope.h"
#include "tests/player/xm_writer.h"

namespace {

using mekanor::testing::AudioDriverScope;
using Samples = std::vector<std::int16_t>;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kBlockSamples = XmBlockBytes / 2;

// A looped saw wave, 64 values: a sound that never stops by itself.
xmtest::Instrument sawInstrument() {
    std::vector<int> saw(64);
    for (int i = 0; i < 64; ++i) saw[i] = i * 4 - 128;
    xmtest::Sample sample;
    sample.data = xmtest::eightBitData(saw);
    sample.loopStart = 0;
    sample.loopLength = 64;
    sample.loopKind = 1;
    xmtest::Instrument instrument;
    instrument.samples = {sample};
    return instrument;
}

// `rows` rows of `channels` channels; every row starts new notes on every channel, so no
// rendered block is silent and the song is easy to tell apart along its length.
xmtest::Module songModule(std::uint16_t rows, std::uint16_t tempo, std::uint16_t channels = 4) {
    xmtest::Module module;
    module.channels = channels;
    module.tempo = tempo;
    module.instruments = {sawInstrument()};
    xmtest::Pattern pattern;
    pattern.rows = rows;
    for (std::uint16_t r = 0; r < rows; ++r) {
        for (std::uint16_t c = 0; c < channels; ++c) {
            const auto note = static_cast<std::uint8_t>(40 + (r * 5 + c * 7) % 30);
            pattern.cells.push_back(xmtest::Cell{note, 1, 0, 0, 0});
        }
    }
    module.patterns = {pattern};
    return module;
}

std::vector<std::uint8_t> moduleBytes(std::uint16_t rows, std::uint16_t tempo, std::uint16_t channels = 4) {
    return xmtest::writeXm(songModule(rows, tempo, channels));
}

const std::vector<std::uint8_t>& longSong() {
    static const std::vector<std::uint8_t> bytes = moduleBytes(64, 6);
    return bytes;
}

// The offline render of `bytes` at full gain: `blocks` ring blocks, as XmRenderBlock writes them.
Samples renderOffline(const std::vector<std::uint8_t>& bytes, std::size_t blocks) {
    XmStop();
    XmOfflineSession session(XmLoadedModule(bytes, XmProgramRules, XmLoadedModule::Texts::Skip));
    Samples out;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::int16_t* block = session.renderBlock();
        out.insert(out.end(), block, block + kBlockSamples);
    }
    return out;
}

// The ring block (counted from the song's start) whose rendering meets the end of a no-loop song.
std::uint32_t songEndBlock(const std::vector<std::uint8_t>& bytes) {
    XmStop();
    XmOfflineSession session(XmLoadedModule(bytes, XmProgramRules, XmLoadedModule::Texts::Skip),
                             {.noLoop = true});
    return static_cast<std::uint32_t>(session.render(10000));
}

std::uint32_t playMemory(const std::vector<std::uint8_t>& bytes, std::uint32_t flags = 0) {
    return XmPlay(bytes.data(), static_cast<std::uint32_t>(bytes.size()), XmPlayMemory | flags);
}

std::uint32_t devicePosition() {
    return XmGetWaveOut()->position();
}

void waitForPosition(std::uint32_t bytes) {
    const auto deadline = Clock::now() + 10s;
    while (devicePosition() < bytes && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
}

// Where the music starts in the disk output: the first place that holds the first rendered
// block (the device may have played silence before the ring was handed over).
std::size_t musicStart(const Samples& disk, const Samples& offline) {
    const auto at = std::search(disk.begin(), disk.end(), offline.begin(), offline.begin() + kBlockSamples);
    return static_cast<std::size_t>(at - disk.begin());
}

class XmPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        mekanor::audio::installMusicOutput();
        XmSetVolume(64);
    }
    void TearDown() override {
        XmStop();
        XmResume();
    }
};

class XmPlayerOnDisk : public XmPlayer {
  protected:
    AudioDriverScope scope_{"disk"};
};

// Both ways of starting a song: from its bytes, and from a module loaded beforehand (which the
// player takes over, leaving the loaded object empty).
struct StartCase {
    const char* name;
    std::uint32_t (*start)();
};
const StartCase kStartCases[] = {
    {"XmPlay", [] { return playMemory(longSong()); }},
    {"XmPlayLoaded",
     [] {
         XmLoadedModule loaded(longSong(), XmToolRules);
         const std::uint32_t started = XmPlayLoaded(std::move(loaded), 0);
         EXPECT_FALSE(loaded.loaded()) << "the player took the module over";
         return started;
     }},
};

class XmPlayerStarts : public XmPlayerOnDisk, public ::testing::WithParamInterface<StartCase> {};

TEST_P(XmPlayerStarts, DeviceReceivesTheOfflineRenderByteForByte) {
    const Samples offline = renderOffline(longSong(), 96);
    ASSERT_NE(GetParam().start(), 0u);
    waitForPosition(60 * XmBlockBytes);
    const std::uint32_t played = devicePosition();
    XmStop();
    const Samples disk = scope_.closeAndReadDisk();
    const std::size_t start = musicStart(disk, offline);
    ASSERT_LT(start, disk.size()) << "the first block never reached the device";
    ASSERT_GE(disk.size() - start, played / 2);
    for (std::size_t i = 0; i < played / 2; ++i) {
        ASSERT_EQ(disk[start + i], offline[i])
            << "block " << i / kBlockSamples << ", sample " << i % kBlockSamples;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, XmPlayerStarts, ::testing::ValuesIn(kStartCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(XmPlayerOnDisk, PlayLoadedRefusesAnEmptyModuleAndStopsWhatPlays) {
    ASSERT_NE(playMemory(longSong()), 0u);
    XmLoadedModule refused(std::vector<std::uint8_t>(4000, 0xEE), XmToolRules);
    ASSERT_FALSE(refused.loaded());
    EXPECT_EQ(XmPlayLoaded(std::move(refused), 0), 0u);
    EXPECT_EQ(XmPlayLoaded(XmLoadedModule{}, 0), 0u);
    EXPECT_FALSE(xmState.outputThread.joinable());
    EXPECT_FALSE(xmState.arena.created);
}

TEST_F(XmPlayerOnDisk, PauseGivesSilentBlocksAndResumeGoesOnWhereItStopped) {
    const Samples offline = renderOffline(longSong(), 160);
    ASSERT_NE(playMemory(longSong()), 0u);
    waitForPosition(20 * XmBlockBytes);
    XmPause();
    waitForPosition(devicePosition() + 24 * XmBlockBytes);
    XmResume();
    waitForPosition(devicePosition() + 24 * XmBlockBytes);
    const std::uint32_t played = devicePosition();
    XmStop();

    const Samples disk = scope_.closeAndReadDisk();
    const std::size_t start = musicStart(disk, offline);
    ASSERT_LT(start, disk.size());
    Samples sounding;
    std::size_t silentBlocks = 0;
    for (std::size_t b = 0; b < played / XmBlockBytes; ++b) {
        const auto first = disk.begin() + static_cast<std::ptrdiff_t>(start + b * kBlockSamples);
        const bool silent = std::all_of(first, first + kBlockSamples, [](std::int16_t s) { return s == 0; });
        if (silent)
            ++silentBlocks;
        else
            sounding.insert(sounding.end(), first, first + kBlockSamples);
    }
    EXPECT_GE(silentBlocks, 16u) << "the pause lasted at least a whole ring";
    ASSERT_LE(sounding.size(), offline.size());
    EXPECT_TRUE(std::equal(sounding.begin(), sounding.end(), offline.begin()))
        << "the song did not go on where the pause took effect";
}

struct VolumeCase {
    std::uint32_t level;
    std::int32_t divisor;
};

class XmVolume : public XmPlayerOnDisk, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(XmVolume, ScalesEveryConvertedValue) {
    const VolumeCase& volume = GetParam();
    const Samples offline = renderOffline(longSong(), 64);
    XmSetVolume(volume.level);
    ASSERT_EQ(xmState.volumeDivisor.load(), volume.divisor);
    ASSERT_NE(playMemory(longSong()), 0u);
    waitForPosition(24 * XmBlockBytes);
    const std::uint32_t played = devicePosition();
    XmStop();
    const Samples disk = scope_.closeAndReadDisk();
    Samples expected(offline.size());
    // The full-gain render is the clamped value times 16 / 16; scale it by 16 / divisor again.
    std::transform(offline.begin(), offline.end(), expected.begin(),
                   [&](std::int16_t v) { return static_cast<std::int16_t>(v * 16 / volume.divisor); });
    if (volume.level == 0) {
        EXPECT_TRUE(std::all_of(disk.begin(), disk.end(), [](std::int16_t s) { return s == 0; }));
        return;
    }
    const std::size_t start = musicStart(disk, expected);
    ASSERT_LT(start, disk.size());
    ASSERT_GE(disk.size() - start, played / 2);
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + played / 2,
                           disk.begin() + static_cast<std::ptrdiff_t>(start)));
}

INSTANTIATE_TEST_SUITE_P(Levels, XmVolume,
                         ::testing::Values(VolumeCase{0, 2147483600}, VolumeCase{1, 79}, VolumeCase{32, 48},
                                           VolumeCase{64, 16}, VolumeCase{1000, 16}),
                         [](const auto& testCase) { return "level" + std::to_string(testCase.param.level); });

class XmPlayerOnDummy : public XmPlayer {
  protected:
    AudioDriverScope scope_{"dummy"};
};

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
// makes the looks fewer.
TEST_F(XmPlayer, OutputThreadSleepsWhileTheDeviceTakesNothing) {
    XmSetWaveOut(&kStalledDevice);
    stalledDeviceLooks = 0;
    ASSERT_NE(playMemory(longSong()), 0u);
    const auto start = Clock::now();
    std::this_thread::sleep_for(300ms);
    const int looks = stalledDeviceLooks.load();
    const auto elapsed = Clock::now() - start;
    XmStop();
    EXPECT_GE(looks, 1);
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
