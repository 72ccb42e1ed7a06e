// The device, its music source and its cue voice, on a device that plays (SDL's dummy driver on
// Linux, the default wave-output device on Windows) and with no device at all; and the decoding
// of wave files into the device format.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "assets/embedded.h"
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

// The ring is refused both before open and after close, so a ring can only be handed over between
// the two.
TEST(MusicOutput, ResetStopsThePositionAndTheRingNeedsAnOpenDevice) {
    AudioDriverScope scope("dummy");
    const XmWaveOut& out = musicOutput();
    const std::vector<std::int16_t> ring = testRing();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(ring.data());
    EXPECT_FALSE(out.writeRing(bytes, kRingBytes)) << "not opened yet";
    ASSERT_TRUE(out.open());
    ASSERT_TRUE(out.writeRing(bytes, kRingBytes));
    // Waits until the device has really taken music, so that the reset interrupts a running ring
    // and not one that never started.
    waitForPosition(out, 8192);
    out.reset();
    const std::uint32_t afterReset = out.position();
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(out.position(), afterReset);
    out.close();
    EXPECT_FALSE(out.writeRing(bytes, kRingBytes)) << "closed";
}

TEST(CueVoice, PlaysToItsEndAndCanBeStopped) {
    AudioDriverScope scope("dummy");
    // The vector holds samples, not frames: 2 * 2400 values are 2400 stereo frames, which is the
    // count cueProgress must report once the cue has ended by itself.
    ASSERT_TRUE(startCue(DeviceSound(2 * 2400, 100)));  // 50 ms
    EXPECT_TRUE(cuePlaying());
    waitForCueEnd(2s);
    EXPECT_FALSE(cuePlaying());
    EXPECT_EQ(cueProgress().framesPlayed, 2400u);

    // A cue of twenty times the length, so that stopCue has a sounding cue to end; no wait stands
    // between the two calls.
    ASSERT_TRUE(startCue(DeviceSound(2 * 48000, 100)));  // 1 s
    stopCue();
    EXPECT_FALSE(cuePlaying());
    EXPECT_FALSE(startCue(DeviceSound{})) << "an empty sound plays nothing";
}

// A cue over music that plays: the cue is taken to its end while the music goes on under it.
TEST(CueVoice, PlaysToItsEndOverTheMusic) {
    AudioDriverScope scope("dummy");
    const XmWaveOut& out = musicOutput();
    const std::vector<std::int16_t> ring = testRing();
    ASSERT_TRUE(out.open());
    ASSERT_TRUE(out.writeRing(reinterpret_cast<const std::uint8_t*>(ring.data()), kRingBytes));
    waitForPosition(out, 4096);
    // Read before the cue starts, so that the difference taken below spans the whole cue.
    const std::uint32_t before = out.position();
    ASSERT_TRUE(startCue(DeviceSound(2 * 4800, 100)));  // 100 ms
    waitForCueEnd(2s);
    EXPECT_FALSE(cuePlaying());
    EXPECT_EQ(cueProgress().framesPlayed, 4800u);
    // The music has to advance by at least the cue's own length. Both counts are in bytes, hence
    // the 4800 frames times the bytes of a frame.
    EXPECT_GE(out.position() - before, 4800u * kBytesPerFrame) << "the music stood still under the cue";
    out.reset();
    out.close();
}

// With no device each call reports failure by its result, and reset and close must also be
// harmless after an open that failed.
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

// The length and rate of a compiled-in wave as stored, before the conversion to the device rate.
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
    // Frames scale with the ratio of the rates: at a device rate of 48000 Hz, the 7211 frames at
    // 22050 Hz become about 15697. The tolerance of 4 frames leaves room for how the resampler
    // rounds at the ends.
    const double expected = double(wave.frames) * kFrameRate / wave.rate;
    EXPECT_NEAR(double(sound.size() / kChannels), expected, 4.0);
    EXPECT_EQ(sound.size() % kChannels, 0u);
    // The length checks alone would also accept pure silence of the right size.
    EXPECT_TRUE(std::any_of(sound.begin(), sound.end(), [](std::int16_t s) { return s != 0; }));
}

// The wave's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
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
    // The spans only view their bytes, so the garbage vector must outlive this table. The 20 bytes
    // of the last case end after the 12-byte RIFF header and one 8-byte chunk header, before any
    // chunk content.
    const Case cases[] = {
        {"empty", {}},
        {"garbage", garbage},
        {"header only", click->bytes.first(20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(decodeWave(c.bytes).empty());
    }
    // A file that cannot be opened gives the same empty sound as one that cannot be decoded.
    EXPECT_TRUE(loadWaveFile("/nonexistent/mywav.wav").empty());
}

}  // namespace
}  // namespace mekanor::audio
