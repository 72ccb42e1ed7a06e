// The device, its music source and its cue voice, on SDL's dummy and disk drivers.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "assets/embedded.h"
#include "audio/audio_device.h"
#include "audio/cue_voice.h"
#include "audio/music_output.h"
#include "player/output/xm_wave_out.h"
#include "tests/audio/audio_driver_scope.h"

namespace mekanor::audio {
namespace {

using testing::AudioDriverScope;
using namespace std::chrono_literals;

constexpr std::uint32_t kRingBytes = 65536;
constexpr std::size_t kRingSamples = kRingBytes / 2;

const XmWaveOut& musicOutput() {
    installMusicOutput();
    return *XmGetWaveOut();
}

// Sample i of the test ring: never 0, so the ring is told apart from the silence before it.
std::int16_t ringValue(std::size_t i) {
    return static_cast<std::int16_t>(1 + i % 30000);
}

std::vector<std::int16_t> testRing() {
    std::vector<std::int16_t> ring(kRingSamples);
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = ringValue(i);
    return ring;
}

void waitForPosition(const XmWaveOut& out, std::uint32_t bytes) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (out.position() < bytes && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
}

// Index of the first non-zero sample, i.e. where the music started in the disk output.
std::size_t firstSound(const std::vector<std::int16_t>& samples) {
    return static_cast<std::size_t>(
        std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }) -
        samples.begin());
}

TEST(MusicOutput, PlaysTheRingInAnEndlessLoopAndCountsTheBytes) {
    AudioDriverScope scope("disk");
    const XmWaveOut& out = musicOutput();
    const std::vector<std::int16_t> ring = testRing();
    ASSERT_TRUE(out.open());
    ASSERT_TRUE(out.writeRing(reinterpret_cast<const std::uint8_t*>(ring.data()), kRingBytes));
    waitForPosition(out, 2 * kRingBytes + 4096);
    out.reset();
    const std::uint32_t played = out.position();
    out.close();
    EXPECT_EQ(played % (kCallbackFrames * kBytesPerFrame), 0u) << "the callback takes whole periods";

    const std::vector<std::int16_t> disk = scope.closeAndReadDisk();
    const std::size_t start = firstSound(disk);
    ASSERT_GE(disk.size(), start + played / 2);
    for (std::size_t i = 0; i < played / 2; ++i) {
        ASSERT_EQ(disk[start + i], ringValue(i % kRingSamples)) << "sample " << i;
    }
    for (std::size_t i = start + played / 2; i < disk.size(); ++i)
        ASSERT_EQ(disk[i], 0) << "after reset, sample " << i;
}

TEST(MusicOutput, ResetStopsThePositionAndTheRingNeedsAnOpenDevice) {
    AudioDriverScope scope("dummy");
    const XmWaveOut& out = musicOutput();
    const std::vector<std::int16_t> ring = testRing();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(ring.data());
    EXPECT_FALSE(out.writeRing(bytes, kRingBytes)) << "not opened yet";
    ASSERT_TRUE(out.open());
    ASSERT_TRUE(out.writeRing(bytes, kRingBytes));
    waitForPosition(out, 8192);
    out.reset();
    const std::uint32_t afterReset = out.position();
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(out.position(), afterReset);
    out.close();
    EXPECT_FALSE(out.writeRing(bytes, kRingBytes)) << "closed";
}

TEST(MusicOutput, CueIsAddedOverTheMusicSaturatingTo16Bits) {
    AudioDriverScope scope("disk");
    const XmWaveOut& out = musicOutput();
    const std::vector<std::int16_t> ring(kRingSamples, 20000);
    const DeviceSound cue(2 * 4800, 20000);
    ASSERT_TRUE(out.open());
    ASSERT_TRUE(out.writeRing(reinterpret_cast<const std::uint8_t*>(ring.data()), kRingBytes));
    waitForPosition(out, 4096);
    ASSERT_TRUE(startCue(cue));
    waitForCueEnd(2s);
    EXPECT_FALSE(cuePlaying());
    waitForPosition(out, out.position() + 8192);
    out.reset();
    out.close();

    const std::vector<std::int16_t> disk = scope.closeAndReadDisk();
    const auto saturated = std::count(disk.begin(), disk.end(), INT16_MAX);
    const auto musicOnly = std::count(disk.begin(), disk.end(), 20000);
    EXPECT_EQ(saturated, static_cast<long>(cue.size()));
    EXPECT_EQ(saturated + musicOnly + std::count(disk.begin(), disk.end(), 0),
              static_cast<long>(disk.size()));
}

TEST(CueVoice, PlaysToItsEndAndCanBeStopped) {
    AudioDriverScope scope("dummy");
    ASSERT_TRUE(startCue(DeviceSound(2 * 2400, 100)));  // 50 ms
    EXPECT_TRUE(cuePlaying());
    waitForCueEnd(2s);
    EXPECT_FALSE(cuePlaying());
    EXPECT_EQ(cueProgress().framesPlayed, 2400u);

    ASSERT_TRUE(startCue(DeviceSound(2 * 48000, 100)));  // 1 s
    stopCue();
    EXPECT_FALSE(cuePlaying());
    EXPECT_FALSE(startCue(DeviceSound{})) << "an empty sound plays nothing";
}

// Opening the device starts SDL's audio driver and nothing else of SDL: no event queue, so no
// signal handlers that would swallow SIGTERM, and no D-Bus connections. Closing it ends the driver.
TEST(AudioDevice, StartsOnlyTheAudioDriver) {
    AudioDriverScope scope("dummy");
    ASSERT_TRUE(ensureDevice());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    struct sigaction terminate {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &terminate), 0);
    EXPECT_EQ(terminate.sa_handler, SIG_DFL);
    shutdownDevice();
    EXPECT_EQ(SDL_GetCurrentAudioDriver(), nullptr);
}

TEST(NoDevice, EverythingFailsQuietly) {
    AudioDriverScope scope("no-such-driver");
    const XmWaveOut& out = musicOutput();
    EXPECT_FALSE(ensureDevice());
    EXPECT_FALSE(out.open());
    const std::vector<std::int16_t> ring = testRing();
    EXPECT_FALSE(out.writeRing(reinterpret_cast<const std::uint8_t*>(ring.data()), kRingBytes));
    out.reset();
    out.close();
    EXPECT_FALSE(startCue(DeviceSound(200, 1)));
    EXPECT_FALSE(cuePlaying());
}

struct WaveCase {
    const char* name;
    std::size_t frames;
    int rate;
};

class CompiledInWave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(CompiledInWave, DecodesToTheDeviceFormatAtItsLength) {
    const WaveCase& wave = GetParam();
    const assets::Blob* blob = assets::findBlob(wave.name);
    ASSERT_NE(blob, nullptr);
    const DeviceSound sound = decodeWave(blob->bytes);
    const double expected = double(wave.frames) * kFrameRate / wave.rate;
    EXPECT_NEAR(double(sound.size() / kChannels), expected, 4.0);
    EXPECT_EQ(sound.size() % kChannels, 0u);
    EXPECT_TRUE(std::any_of(sound.begin(), sound.end(), [](std::int16_t s) { return s != 0; }));
}

INSTANTIATE_TEST_SUITE_P(Cues, CompiledInWave,
                         ::testing::Values(WaveCase{"SOUNDCLICK", 7211, 22050},
                                           WaveCase{"CAPSND", 18893, 44100}, WaveCase{"BAKS", 95469, 44100}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(DecodeWave, RejectsWhatIsNotAWaveFile) {
    const assets::Blob* click = assets::findBlob("SOUNDCLICK");
    ASSERT_NE(click, nullptr);
    const std::vector<unsigned char> garbage(1000, 0x5A);
    struct Case {
        const char* name;
        std::span<const unsigned char> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"garbage", garbage},
        {"header only", click->bytes.first(20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(decodeWave(c.bytes).empty());
    }
    EXPECT_TRUE(loadWaveFile("/nonexistent/mywav.wav").empty());
}

}  // namespace
}  // namespace mekanor::audio
