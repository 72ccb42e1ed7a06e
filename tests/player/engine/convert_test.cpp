// The conversion of mixed values to output samples, and whole blocks through the render loop.

#include <algorithm>

#include "player/kernels/xm_convert.h"
#include "player/output/render_block.h"
#include "player/output/xm_offline.h"
#include "player/output/xm_player.h"
#include "tests/player/engine/engine_support.h"

namespace {

// Values in one ring block: left, right per frame.
constexpr std::ptrdiff_t kBlockValues = 2 * XmBlockFrames;

// The expected sample is the value rounded, clamped to 16 bits, then multiplied by 16 and divided
// by the divisor, so a divisor of 16 is unity gain.
struct ConvertCase {
    float value;
    std::int32_t divisor;
    std::int16_t expected;
};

class Conversion : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Conversion, RoundsToEvenClampsThenScales) {
    const ConvertCase& c = GetParam();
    EXPECT_EQ(XmConvertSample(c.value, c.divisor), c.expected) << c.value << " / " << c.divisor;
    std::int16_t out = 0;
    XmConvertValues(&c.value, &out, 1, c.divisor);
    EXPECT_EQ(out, c.expected) << "block conversion of " << c.value << " / " << c.divisor;
}

// At divisor 79, 40000 is first clamped to 32767, and 32767 x 16 / 79 gives 6636; dividing first
// would give 8101, inside the range but wrong. Ties go to the even neighbour: 2.5 to 2, 3.5 to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Conversion,
    ::testing::Values(ConvertCase{-2.5f, 16, -2}, ConvertCase{2.5f, 16, 2}, ConvertCase{3.5f, 16, 4},
                      ConvertCase{0.5f, 16, 0}, ConvertCase{-0.5f, 16, 0}, ConvertCase{1.49f, 16, 1},
                      ConvertCase{40000.0f, 16, 32767}, ConvertCase{-40000.0f, 16, -32768},
                      ConvertCase{40000.0f, 79, 6636},    // clamped before the division
                      ConvertCase{-40000.0f, 79, -6636},  // truncated toward zero
                      ConvertCase{3000.0f, 48, 1000}, ConvertCase{-7.0f, 79, -1},
                      ConvertCase{32767.0f, 2147483600, 0}, ConvertCase{1e30f, 16, 32767},
                      ConvertCase{100.0f, 0, 100}));  // no volume set yet: unity

// 25 values: at gain 1 a pass of sixteen (AVX2), one of eight (SSE2) and one alone, with every
// SIMD width the processor runs.
TEST(Conversion, ABlockConvertsLikeOneValueAtATime) {
    // Ties, signs and range limits share the list: 32767.4 rounds to 32767 and needs no clamp,
    // -32768.6 rounds to -32769 and does. 0.49999997 is the largest float below one half; adding
    // 0.5 and cutting off would make it 1 instead of 0.
    const std::vector<float> values{-2.5f,     2.5f,        3.5f,   0.5f,     -0.5f,     1.49f,    40000.0f,
                                    -40000.0f, 1e30f,       -1e30f, 32767.4f, -32768.6f, 12345.5f, 12346.5f,
                                    -0.0f,     7.0f,        9.5f,   -9.5f,    10.5f,     -1.5f,    32766.5f,
                                    -32767.5f, 0.49999997f, 100.5f, -3.0f};
    for (const XmSimdWidth width : enginetest::simdWidths()) {
        const enginetest::UsingWidth narrowed(width);
        for (std::int32_t divisor : {16, 79, 48}) {
            std::vector<std::int16_t> out(values.size());
            XmConvertValues(values.data(), out.data(), static_cast<std::uint32_t>(values.size()), divisor);
            for (std::size_t i = 0; i < values.size(); ++i) {
                EXPECT_EQ(out[i], XmConvertSample(values[i], divisor))
                    << values[i] << " / " << divisor << ", " << enginetest::nameOf(width);
            }
        }
    }
}

TEST(RenderBlock, PausedBlockIsSilentAndTheSongWaits) {
    ASSERT_TRUE(enginetest::load(enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1, 0x50}})));
    xmState.pauseFlag.store(1);
    // A filler other than zero shows that the paused block is written with silence rather than
    // skipped.
    std::fill(xmState.ring.begin(), xmState.ring.end(), std::int16_t{7});
    XmRenderBlock();
    EXPECT_TRUE(std::all_of(xmState.ring.begin(), xmState.ring.begin() + kBlockValues,
                            [](std::int16_t s) { return s == 0; }));
    // The ring moves on even while paused, so the next block lands after this one, where the last
    // check looks for sound.
    EXPECT_EQ(xmState.renderIndex, 1);
    EXPECT_EQ(enginetest::module().tickCounter, 0u) << "no tick ran";
    xmState.pauseFlag.store(0);
    XmRenderBlock();
    EXPECT_TRUE(std::any_of(xmState.ring.begin() + kBlockValues, xmState.ring.begin() + 2 * kBlockValues,
                            [](std::int16_t s) { return s != 0; }));
}

TEST(RenderBlock, TicksSplitTheMixingButNotTheBlockAndCarryOver) {
    ASSERT_TRUE(enginetest::load(enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}})));
    XmRenderBlock();
    // A tick lasts 960 frames and a block is longer than that, so a second tick starts inside it.
    // The part of that tick beyond the block is left for the next call.
    EXPECT_EQ(enginetest::module().samplesLeftInTick, 2u * 960 - XmBlockFrames);
    EXPECT_EQ(enginetest::module().tickCounter, 2u);
    for (int i = 0; i < 15; ++i) XmRenderBlock();
    EXPECT_EQ(xmState.renderIndex, 0) << "the index wraps after 16 blocks";
}

// Eight channels over the whole range of steps (below 1 to above 2 samples per frame), on a
// ping-pong loop, with volume changes that ramp, loud enough together to be limited: every SIMD
// width the processor runs renders the same blocks, bit for bit, as the scalar kernels.
TEST(RenderBlock, EverySimdWidthRendersTheSameBlocks) {
    constexpr int Channels = 8;
    std::vector<xmtest::Cell> cells;
    for (int row = 0; row < 32; ++row) {
        for (int c = 0; c < Channels; ++c) {
            // Both formulas stay in range: notes run from 1 to 96 and volumes from 0x30 to 0x50,
            // the volume column's 32 to 64. Row 2, channel 3 gives 1 + 113 % 96 = 18 and 0x30 + 65
            // % 33 = 0x50.
            const auto note = static_cast<std::uint8_t>(1 + (row * 13 + c * 29) % 96);
            const auto volume = static_cast<std::uint8_t>(0x30 + (row * 7 + c * 17) % 0x21);
            // Even rows strike a note and slide its volume down by 8, odd rows slide it back up,
            // so the volume keeps moving.
            cells.push_back(row % 2 == 0 ? xmtest::Cell{note, 1, volume, 0xA, 0x08}
                                         : xmtest::Cell{0, 0, 0, 0xA, 0x80});
        }
    }
    xmtest::Module m;
    m.channels = Channels;
    m.tempo = 3;
    m.patterns = {xmtest::pattern(32, cells)};
    std::vector<int> values(301);
    // Values from 20000 to 31999 in a fixed scatter. None is negative, which helps the channels
    // add up instead of cancelling and so reach the limit.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 20000 + static_cast<int>((i * 2654435761u) % 12000);
    xmtest::Instrument instrument = enginetest::toneInstrument();
    instrument.samples[0].data = xmtest::sixteenBitData(values);
    instrument.samples[0].sixteenBit = true;
    // 40 bytes are 20 samples and 520 bytes are 260, so the loop spans samples 20 to 279 of the
    // 301 and the last 21 lie beyond it.
    instrument.samples[0].loopStart = 2 * 20;  // in bytes
    instrument.samples[0].loopLength = 2 * 260;
    instrument.samples[0].loopKind = 2;
    instrument.samples[0].volume = 64;
    m.instruments = {instrument};
    const auto render = [&m](XmSimdWidth width) {
        // Declared first, so the width holds from the load until after the session is reset;
        // loading anew gives each run the same starting state.
        const enginetest::UsingWidth narrowed(width);
        std::vector<std::int16_t> samples;
        EXPECT_TRUE(enginetest::load(m));
        for (int block = 0; block < 60; ++block) {
            const std::int16_t* out = enginetest::session()->renderBlock();
            samples.insert(samples.end(), out, out + 2 * XmBlockFrames);
        }
        enginetest::session().reset();
        return samples;
    };
    const std::vector<std::int16_t> expected = render(XmSimdWidth::Scalar);
    // Without a limited sample the widths would agree without their clamping having been compared.
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](std::int16_t s) { return s == 32767; }))
        << "some values are limited";
    for (const XmSimdWidth width : enginetest::simdWidths()) {
        EXPECT_TRUE(render(width) == expected) << enginetest::nameOf(width);
    }
}

TEST(RenderBlock, VolumeDivisorScalesTheWholeBlock) {
    const xmtest::Module m = enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1, 0x50}});
    ASSERT_TRUE(enginetest::load(m));
    XmRenderBlock();
    const std::vector<std::int16_t> full(xmState.ring.begin(), xmState.ring.begin() + kBlockValues);
    // Loading again starts the song over, so both blocks hold the same music. The divisor is set
    // after the load, since a session starts with one of its own.
    ASSERT_TRUE(enginetest::load(m));
    xmState.volumeDivisor.store(48);
    XmRenderBlock();
    for (std::ptrdiff_t i = 0; i < kBlockValues; ++i) {
        // Rounding comes before the scaling, so the finished unity sample leads to the exact
        // result: 1000 becomes 1000 x 16 / 48 = 333, cut toward zero as in the conversion.
        ASSERT_EQ(xmState.ring[static_cast<std::size_t>(i)], full[static_cast<std::size_t>(i)] * 16 / 48)
            << "value " << i;
    }
}

}  // namespace

namespace {

// A one-row song with a short note: it ends inside its first block when it may not loop.
xmtest::Module oneRowSong() {
    return enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}}, 1, 1, 1);
}

TEST(OfflineRender, ANoLoopSongEndsWithoutItsLastBlockAndReleasesTheModule) {
    ASSERT_TRUE(enginetest::load(oneRowSong(), true));
    EXPECT_EQ(enginetest::session()->renderBlock(), nullptr) << "the song ends in its first block";
    // The ending song itself releases the module, while the session object still exists.
    EXPECT_FALSE(xmState.arena.created);
    EXPECT_FALSE(enginetest::session()->module().loaded);
    ASSERT_TRUE(enginetest::load(oneRowSong(), false));
    EXPECT_EQ(enginetest::session()->render(20), 20u) << "the same song loops without the flag";
    enginetest::session().reset();
}

TEST(OfflineRender, LeavesTheVolumeSetForThePlayerAsItWas) {
    XmSetVolume(1);
    ASSERT_TRUE(enginetest::load(oneRowSong()));
    EXPECT_EQ(xmState.volumeDivisor.load(), XmUnityGainDivisor) << "offline renders at gain 1";
    enginetest::session().reset();
    EXPECT_EQ(xmState.volumeDivisor.load(), 79);
    // The volume belongs to state shared by the whole process, so later tests would inherit level
    // 1.
    XmSetVolume(XmFullGainLevel);
}

// However the session is left, the player gets its volume and nothing of the module back: at
// the end of its scope, on an early return (as on a write error), after a no-loop song ended,
// and when a second session follows the first.
XmLoadedModule oneRowSongLoaded() {
    XmLoadedModule loaded(xmtest::writeXm(oneRowSong()), XmProgramRules, XmLoadedModule::Texts::Skip);
    EXPECT_TRUE(loaded.loaded());
    return loaded;
}

TEST(OfflineRender, EveryWayOutGivesTheVolumeBack) {
    struct Case {
        const char* name;
        // A plain function, so an early return leaves just the case and the checks after the call
        // still run.
        void (*render)();
    };
    const Case cases[] = {
        {"to the end of its scope",
         [] {
             XmOfflineSession session(oneRowSongLoaded(), {.volume = 32});
             // The divisors here follow 80 minus the volume: 32 gives 48, 16 gives 64, and the
             // player's level 1 gives 79.
             EXPECT_EQ(xmState.volumeDivisor.load(), 48);
             EXPECT_EQ(session.render(3), 3u);
         }},
        {"left early",
         [] {
             XmOfflineSession session(oneRowSongLoaded(), {.volume = 32});
             if (session.renderBlock() != nullptr) return;
             ADD_FAILURE() << "the looping song renders its block";
         }},
        {"after a no-loop song ended",
         [] {
             XmOfflineSession session(oneRowSongLoaded(), {.noLoop = true, .volume = 32});
             // The song has already released its module, so the destructor must cope with finding
             // none.
             EXPECT_EQ(session.renderBlock(), nullptr);
         }},
        {"one session after another",
         [] {
             { const XmOfflineSession first(oneRowSongLoaded(), {.volume = 32}); }
             // The first session has to give 79 back before this one begins; otherwise this one
             // would take 48 for the player's divisor and return that at its end.
             const XmOfflineSession second(oneRowSongLoaded(), {.volume = 16});
             EXPECT_EQ(xmState.volumeDivisor.load(), 64);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmSetVolume(1);
        c.render();
        EXPECT_EQ(xmState.volumeDivisor.load(), 79);
        EXPECT_FALSE(xmState.arena.created);
        EXPECT_FALSE(xmState.module.loaded);
        EXPECT_EQ(xmState.module.voices, nullptr) << "no pointer into the released blocks";
    }
    XmSetVolume(XmFullGainLevel);
}

}  // namespace
