// The carried module rendered block by block at full player gain, the way the output thread
// renders it: the whole song and the start of its repeat.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "assets/music/carried_module.h"
#include "player/loader/xm_loaded_module.h"
#include "player/output/render_block.h"
#include "player/output/xm_offline.h"
#include "player/records/xm_state.h"

namespace {

constexpr std::uint32_t kSongRows = 481;
constexpr std::uint32_t kFramesPerRow = 12 * 960;
constexpr std::uint32_t kSongFrames = kSongRows * kFramesPerRow;  // 115.44 s at 48 kHz
// The block that holds the song's last frame, and the one after it, which starts the repeat.
constexpr std::uint32_t kLastSongBlock = (kSongFrames - 1) / XmBlockFrames;
constexpr std::uint32_t kLastOrder = 7;
constexpr std::uint32_t kLastRow = 32;
// Largest value that still rounds into the 16-bit range.
constexpr float kLargestUnclamped = 32767.49F;

class CarriedModuleRender : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto bytes = mekanor::assets::carriedModule();
        ASSERT_FALSE(bytes.empty()) << "the build carries no music module";
        XmLoadedModule loaded(bytes, XmProgramRules, XmLoadedModule::Texts::Skip);
        ASSERT_TRUE(loaded.loaded()) << XmLoadErrorText(loaded.error());
        session_.emplace(std::move(loaded));  // looping, gain 1
    }
    void TearDown() override { session_.reset(); }

    // Renders one block and returns the largest magnitude in the float mix before conversion.
    static float renderBlockPeak() {
        XmRenderBlock();
        float peak = 0;
        for (float v : xmState.accumulation) peak = std::max(peak, std::fabs(v));
        return peak;
    }

    std::optional<XmOfflineSession> session_;
};

// The channel and instrument volumes leave headroom for all 16 channels: the float mix never
// reaches the clamp, and no block of the song (nor the seam into its repeat) is silent.
TEST_F(CarriedModuleRender, WholeSongStaysWithinSixteenBitsAndNeverFallsSilent) {
    float songPeak = 0;
    std::uint32_t silentBlocks = 0;
    for (std::uint32_t block = 0; block <= kLastSongBlock + 8; ++block) {
        const float peak = renderBlockPeak();
        songPeak = std::max(songPeak, peak);
        if (peak < 1.0F) ++silentBlocks;
    }
    RecordProperty("peak", static_cast<int>(std::lround(songPeak)));
    std::printf("peak of the float mix at full gain: %.0f (%.2f dBFS)\n", double(songPeak),
                20.0 * std::log10(double(songPeak) / 32768.0));
    EXPECT_LE(songPeak, kLargestUnclamped);
    EXPECT_GT(songPeak, 4000.0F) << "the music is far too quiet";
    EXPECT_EQ(silentBlocks, 0u);
}

// 481 rows: the block holding the song's last frame still plays row 32 of the last order
// position, and the next row tick is row 0 of the first.
TEST_F(CarriedModuleRender, SongLasts481RowsThenStartsAgain) {
    for (std::uint32_t block = 0; block < kLastSongBlock; ++block) XmRenderBlock();
    EXPECT_EQ(session_->module().orderPosition, kLastOrder);
    EXPECT_EQ(session_->module().row, kLastRow);
    XmRenderBlock();
    EXPECT_EQ(session_->module().orderPosition, 0u);
    EXPECT_EQ(session_->module().row, 0u);
}

}  // namespace
