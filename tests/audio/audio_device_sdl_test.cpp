// The device on SDL's dummy and disk drivers: what the device plays, byte for byte, and how
// little of SDL it starts.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "audio/audio_device.h"
#include "audio/cue_voice.h"
#include "audio/music_output.h"
#include "audio_driver_scope.h"
#include "player/output/xm_wave_out.h"
#include "tests/audio/music_ring.h"

namespace mekanor::audio {
namespace {

using mekanor::testing::AudioDriverScope;
using namespace std::chrono_literals;
using namespace musicring;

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

}  // namespace
}  // namespace mekanor::audio
