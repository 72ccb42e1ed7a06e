// The three cue forms on a device that plays (SDL's dummy driver, in real time, on Linux; the
// default wave-output device on Windows): a resource cue plays to
// its end before returning and cuts off any cue, the file cue plays in the background and is
// dropped while a cue plays, purge stops every cue, the default beep stands in for a sound
// that cannot be played. With no device every form returns at once.

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

#include "assets/sounds/cue_sounds.h"
#include "audio/audio_device.h"
#include "audio/cue_voice.h"
#include "audio_driver_scope.h"
#include "ui/cues/default_beep.h"
#include "ui/cues/sound_cues.h"

namespace mekanor::cues {
namespace {

using testing::AudioDriverScope;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kBeepFrames = audio::kFrameRate * kBeepMilliseconds / 1000;

// A mono 16-bit wave file at the device rate, so its converted length is `frames` exactly.
class WaveFile {
  public:
    WaveFile(const std::string& name, std::uint32_t frames)
        : path_(std::filesystem::temp_directory_path() / (name + std::to_string(getpid()) + ".wav")) {
        std::ofstream out(path_, std::ios::binary);
        const std::uint32_t dataBytes = frames * 2;
        out << "RIFF";
        put32(out, 36 + dataBytes);
        out << "WAVEfmt ";
        put32(out, 16);
        put16(out, 1);
        put16(out, 1);
        put32(out, 48000);
        put32(out, 96000);
        put16(out, 2);
        put16(out, 16);
        out << "data";
        put32(out, dataBytes);
        for (std::uint32_t i = 0; i < frames; ++i)
            put16(out, static_cast<std::uint16_t>(i % 2 ? 3000 : -3000));
    }
    ~WaveFile() { std::filesystem::remove(path_); }
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;
    std::string path() const { return path_.string(); }

  private:
    static void put16(std::ofstream& out, std::uint16_t v) { out.put(char(v & 0xFF)).put(char(v >> 8)); }
    static void put32(std::ofstream& out, std::uint32_t v) {
        put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
        put16(out, static_cast<std::uint16_t>(v >> 16));
    }
    std::filesystem::path path_;
};

template <typename Action>
std::chrono::milliseconds timeOf(Action&& action) {
    const auto start = Clock::now();
    action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// The device is opened before anything is timed: "at once" is about the cue, not about
// starting SDL.
class SoundCues : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(audio::ensureDevice()); }
    AudioDriverScope scope_{"dummy"};
};

struct ResourceCase {
    std::string_view name;
    std::chrono::milliseconds length;
    std::size_t frames;  // after conversion to 48000 Hz
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ResourceCase& cue, std::ostream* out) {
    *out << cue.name;
}

class ResourceCue : public SoundCues, public ::testing::WithParamInterface<ResourceCase> {};

TEST_P(ResourceCue, ReturnsOnlyWhenItsSoundHasPlayed) {
    const ResourceCase& cue = GetParam();
    const auto took = timeOf([&] { playResourceCue(cue.name); });
    if (AudioDriverScope::kRealTimeOrSlower) {
        EXPECT_GE(took, cue.length - 25ms) << "returned before the sound had played";
    }
    EXPECT_LT(took, cue.length + 5s) << "the cue did not end";
    EXPECT_FALSE(audio::cuePlaying());
    const audio::CueProgress progress = audio::cueProgress();
    EXPECT_EQ(progress.frames, cue.frames);
    EXPECT_EQ(progress.framesPlayed, progress.frames);
}

INSTANTIATE_TEST_SUITE_P(Names, ResourceCue,
                         ::testing::Values(ResourceCase{assets::kClickCue.name, 327ms, 15698},
                                           ResourceCase{assets::kPictureCue.name, 428ms, 20564},
                                           ResourceCase{assets::kDonateCue.name, 2165ms, 103912},
                                           ResourceCase{"NOSUCHSOUND", 150ms, kBeepFrames}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The cue lasts 3 s; returning within half of that, with the cue still playing, shows the call
// did not wait for it, with room for a busy machine's slow start.
TEST_F(SoundCues, FileCueReturnsAtOnceAndPlaysInTheBackground) {
    const WaveFile wave("mekanor-cue-a", 3 * 48000);
    EXPECT_LT(timeOf([&] { playFileCue(wave.path()); }), 1500ms);
    EXPECT_TRUE(audio::cuePlaying());
    EXPECT_EQ(audio::cueProgress().frames, 3u * 48000u);
    audio::waitForCueEnd(10s);
    EXPECT_FALSE(audio::cuePlaying());
}

TEST_F(SoundCues, FileCueIsDroppedWhileACuePlays) {
    const WaveFile first("mekanor-cue-first", 48000);
    const WaveFile second("mekanor-cue-second", 12000);
    playFileCue(first.path());
    playFileCue(second.path());
    playFileCue("/nonexistent/mywav.wav");
    EXPECT_EQ(audio::cueProgress().frames, 48000u) << "the first cue plays on";
    EXPECT_TRUE(audio::cuePlaying());
}

TEST_F(SoundCues, ResourceCueCutsOffTheFileCue) {
    const WaveFile longFile("mekanor-cue-long", 5 * 48000);
    playFileCue(longFile.path());
    const auto took = timeOf([] { playResourceCue("SOUNDCLICK"); });
    EXPECT_LT(took, 1s) << "waited for the file cue";
    EXPECT_EQ(audio::cueProgress().frames, 15698u);
    EXPECT_FALSE(audio::cuePlaying()) << "the file cue is gone, not resumed";
}

TEST_F(SoundCues, PurgeSilencesEveryCue) {
    const WaveFile wave("mekanor-cue-purge", 48000);
    playFileCue(wave.path());
    ASSERT_TRUE(audio::cuePlaying());
    purgeCues();
    EXPECT_FALSE(audio::cuePlaying());
    purgeCues();  // nothing left to stop
    EXPECT_FALSE(audio::cuePlaying());
}

TEST_F(SoundCues, DefaultBeepStandsInForAFileThatCannotBePlayed) {
    const std::filesystem::path notWave =
        std::filesystem::temp_directory_path() / ("mekanor-not-wave" + std::to_string(getpid()));
    std::ofstream(notWave) << "RIFF but not a wave file at all";
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {{"missing file", "/nonexistent/mywav.wav"}, {"not a wave file", notWave.string()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        purgeCues();
        EXPECT_LT(timeOf([&] { playFileCue(c.path); }), 250ms);
        EXPECT_TRUE(audio::cuePlaying());
        EXPECT_EQ(audio::cueProgress().frames, kBeepFrames);
    }
    std::filesystem::remove(notWave);
}

TEST(SoundCuesWithoutDevice, ReturnAtOnceSilently) {
    AudioDriverScope scope("no-such-driver");
    const WaveFile wave("mekanor-cue-nodevice", 48000);
    const auto took = timeOf([&] {
        playResourceCue("BAKS");
        playResourceCue("NOSUCHSOUND");
        playFileCue(wave.path());
        playFileCue("/nonexistent/mywav.wav");
        purgeCues();
    });
    EXPECT_LT(took, 250ms);
    EXPECT_FALSE(audio::cuePlaying());
    EXPECT_FALSE(audio::deviceOpen());
}

}  // namespace
}  // namespace mekanor::cues
