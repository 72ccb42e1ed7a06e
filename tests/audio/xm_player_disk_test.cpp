// XmPlay, pause and volume through the audio device, checked against the offline render of the
// same module: what the disk driver receives must be the rendered ring, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/audio/xm_player_fixture.h"

namespace {

using namespace xmplayertest;

// The scope is a member, so it is set up before SetUp runs and destroyed after TearDown. The
// player is therefore stopped before the device under it is shut down.
class XmPlayerOnDisk : public XmPlayer {
  protected:
    AudioDriverScope scope_{"disk"};
};

// Both ways of starting a song: from its bytes, and from a module loaded beforehand (which the
// player takes over, leaving the loaded object empty).
struct StartCase {
    // Also the suffix of the test's name. The start functions are plain pointers, which works
    // because the lambdas capture nothing.
    const char* name;
    std::uint32_t (*start)();
};
const StartCase kStartCases[] = {
    {"XmPlay", [] { return playMemory(longSong()); }},
    {"XmPlayLoaded",
     [] {
         XmLoadedModule loaded(longSong(), XmToolRules);
         // Moving is only a cast until the callee takes the content, so the object can still be
         // asked afterwards whether it was emptied.
         const std::uint32_t started = XmPlayLoaded(std::move(loaded), 0);
         EXPECT_FALSE(loaded.loaded()) << "the player took the module over";
         return started;
     }},
};

class XmPlayerStarts : public XmPlayerOnDisk, public ::testing::WithParamInterface<StartCase> {};

TEST_P(XmPlayerStarts, DeviceReceivesTheOfflineRenderByteForByte) {
    // Rendered before the song starts, because renderOffline calls XmStop and would end a song
    // that plays. The 96 blocks leave room for the device to run past the 60 waited for below.
    const Samples offline = renderOffline(longSong(), 96);
    ASSERT_NE(GetParam().start(), 0u);
    waitForPosition(60 * XmBlockBytes);
    // Taken while the song still plays, so the comparison covers only what the device had consumed
    // by then and leaves out whatever the file holds after it. The position is in bytes, so half
    // of it is the number of samples.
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
    // Bytes that are no module leave the object unloaded, which is the state the player has to
    // refuse.
    XmLoadedModule refused(std::vector<std::uint8_t>(4000, 0xEE), XmToolRules);
    ASSERT_FALSE(refused.loaded());
    EXPECT_EQ(XmPlayLoaded(std::move(refused), 0), 0u);
    EXPECT_EQ(XmPlayLoaded(XmLoadedModule{}, 0), 0u);
    // The refused start has still ended the earlier song: its output thread is joined and its
    // arena released.
    EXPECT_FALSE(xmState.outputThread.joinable());
    EXPECT_FALSE(xmState.arena.created);
}

TEST_F(XmPlayerOnDisk, PauseGivesSilentBlocksAndResumeGoesOnWhereItStopped) {
    // Enough blocks for the 68 that the three waits add up to, and for what the device takes
    // beyond them.
    const Samples offline = renderOffline(longSong(), 160);
    ASSERT_NE(playMemory(longSong()), 0u);
    waitForPosition(20 * XmBlockBytes);
    XmPause();
    // Pause and resume are heard only after the blocks already in the ring have played, so both
    // waits are longer than the 16 blocks of a whole ring.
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
    // Walks the output in whole ring blocks from the music's start, counts the silent ones and
    // joins the others. The song has no silent block of its own, so the joined blocks must equal
    // the start of the uninterrupted render; a block lost or repeated around the pause would shift
    // everything after it.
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

// A sample is scaled by 16 / divisor. In these cases the divisor is 80 - level for 1 to 64, so 32
// gives 48, a third of full gain; 1000 counts as 64, and 0 has a huge divisor that brings every
// 16-bit sample to 0.
struct VolumeCase {
    std::uint32_t level;
    std::int32_t divisor;
};

class XmVolume : public XmPlayerOnDisk, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(XmVolume, ScalesEveryConvertedValue) {
    const VolumeCase& volume = GetParam();
    const Samples offline = renderOffline(longSong(), 64);
    // Set before the song starts, so that its first block is already scaled and musicStart can
    // find it.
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
    // At level 0 the expected render is all zeros and would match any silence, so its start cannot
    // be located; the whole output is checked instead.
    if (volume.level == 0) {
        EXPECT_TRUE(std::all_of(disk.begin(), disk.end(), [](std::int16_t s) { return s == 0; }));
        return;
    }
    const std::size_t start = musicStart(disk, expected);
    ASSERT_LT(start, disk.size());
    ASSERT_GE(disk.size() - start, played / 2);
    // Only the part the device had played by the time of the stop is compared, from the place
    // where the scaled song begins.
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + played / 2,
                           disk.begin() + static_cast<std::ptrdiff_t>(start)));
}

INSTANTIATE_TEST_SUITE_P(Levels, XmVolume,
                         ::testing::Values(VolumeCase{0, 2147483600}, VolumeCase{1, 79}, VolumeCase{32, 48},
                                           VolumeCase{64, 16}, VolumeCase{1000, 16}),
                         [](const auto& testCase) { return "level" + std::to_string(testCase.param.level); });

}  // namespace
