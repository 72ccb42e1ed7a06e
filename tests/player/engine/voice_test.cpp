// The voice update's formulas: final volume, final panning and gains, frequency and step, and
// the note start on the voice pair.

#include "player/mixer/xm_voice.h"
#include "player/sequencer/xm_periods.h"
#include "tests/player/engine/engine_support.h"

namespace {

// Inputs are at full scale at 64 for volume, envelope and global, and at 65536 for fadeout. The
// offset is added to the volume before the other factors scale it, and the sum is held to 0..64.
struct VolumeCase {
    std::int32_t volume, offset, envelope, fadeout;
    std::uint32_t global;
    std::int32_t expected;
};

class FinalVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(FinalVolume, RoundsHalfUpWithinZeroTo128) {
    const VolumeCase& c = GetParam();
    EXPECT_EQ(XmFinalVolume(c.volume, c.offset, c.envelope, c.fadeout, c.global), c.expected);
}

// All factors at full give 127.5, and each one scales that in proportion: half the envelope and
// half the fadeout leave 127.5 / 4 = 31.875, which rounds to 32.
INSTANTIATE_TEST_SUITE_P(Cases, FinalVolume,
                         ::testing::Values(VolumeCase{64, 0, 64, 65536, 64, 128},   // 127.5 rounds up
                                           VolumeCase{64, 0, 64, 65536, 32, 64},    // 63.75
                                           VolumeCase{32, 0, 64, 65536, 64, 64},    // 63.75
                                           VolumeCase{64, 0, 32, 32768, 64, 32},    // 31.875
                                           VolumeCase{64, 10, 64, 65536, 64, 128},  // offset limited to 64
                                           VolumeCase{10, -20, 64, 65536, 64, 0},   // and to 0
                                           VolumeCase{1, 0, 64, 65536, 64, 2},      // 1.99
                                           VolumeCase{64, 0, 0, 65536, 64, 0}));

// Panning runs from 0 (left) to 255 (right) with 128 as the centre; an envelope value of 32 leaves
// it where it is.
struct PanningCase {
    std::int32_t panning, envelope, expected;
};

class FinalPanning : public ::testing::TestWithParam<PanningCase> {};

TEST_P(FinalPanning, EnvelopeMovesMostAtTheCentre) {
    const PanningCase& c = GetParam();
    EXPECT_EQ(XmFinalPanning(c.panning, c.envelope), c.expected);
}

// The cases fit a whole-number division made before the multiplication. Panning 200 is 72 from the
// centre, (128 - 72) / 32 truncates to 1, and an envelope 8 above its middle adds 8 x 1, giving
// 208; dividing last would give 214. Panning outside 0..255 is limited, as is 128 + 128 = 256.
INSTANTIATE_TEST_SUITE_P(Cases, FinalPanning,
                         ::testing::Values(PanningCase{128, 32, 128}, PanningCase{128, 64, 255},
                                           PanningCase{128, 0, 0}, PanningCase{0, 64, 0},
                                           PanningCase{255, 0, 255}, PanningCase{64, 48, 96},
                                           PanningCase{200, 40, 208}, PanningCase{-40, 32, 0},
                                           PanningCase{300, 32, 255}));

// The offset is added to an Amiga period but works against a linear one, so its sign has opposite
// effects on pitch in the two modes.
struct FrequencyCase {
    bool linear;
    std::int32_t period, offset, expected;
};

class Frequency : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(Frequency, FromPeriodAndOffset) {
    const FrequencyCase& c = GetParam();
    EXPECT_EQ(XmFrequency(c.linear, c.period, c.offset), c.expected) << c.period << " + " << c.offset;
}

// A frequency out of range on either side becomes 100, so a very high pitch drops to the bottom
// instead of stopping at 768000. The zero check uses period + offset in linear mode too, although
// 4608 with offset 768 sounds like period 3840.
INSTANTIATE_TEST_SUITE_P(Cases, Frequency,
                         ::testing::Values(FrequencyCase{true, 4608, 0, 8363},
                                           FrequencyCase{true, 3840, 0, 16726},    // an octave up
                                           FrequencyCase{true, 4608, 768, 16726},  // positive offset raises
                                           FrequencyCase{false, 1712, 0, 8362},
                                           FrequencyCase{false, 1712, 1712, 4181},  // positive offset lowers
                                           FrequencyCase{false, 10, 0, 100},        // above 768000
                                           FrequencyCase{false, 200000, 0, 100},    // below 100
                                           FrequencyCase{false, -1712, 0, 100},
                                           FrequencyCase{true, -2000000, 0, 100},
                                           FrequencyCase{true, 16000000, 0, 100},
                                           FrequencyCase{true, 100, -100, 0},  // sum 0: step kept
                                           FrequencyCase{false, 0, 0, 0}));

TEST(Periods, AmigaTable) {
    XmSample sample{};
    EXPECT_EQ(XmAmigaPeriod(48, sample), 1712);
    EXPECT_EQ(XmAmigaPeriod(60, sample), 856);
    EXPECT_EQ(XmAmigaPeriod(36, sample), 3424);
    // Finetune 64 of 128 goes halfway to the next note's period: 1712 - 48 = 1664.
    EXPECT_EQ(XmAmigaPeriodFinetuned(48, 64), 1712 + (64 * (1616 - 1712)) / 128);
    EXPECT_EQ(XmAmigaPeriodFinetuned(48, -128), 1814);  // all the way to the note below
    EXPECT_EQ(XmLinearPeriod(48, 0), 4608);
    // A linear period is 64 units per note, so note -1 lies 64 above note 0's 7680. An arithmetic
    // shift in place of the division would turn -3 into -2 and give 4610.
    EXPECT_EQ(XmLinearPeriod(48, -3), 4609);  // -3 / 2 truncates to -1
    EXPECT_EQ(XmLinearPeriod(-1, 0), 7744);
}

TEST(VoiceUpdate, GainsAndStepOfANoteAtFullVolume) {
    xmtest::Module m = enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1, 0x50}});
    ASSERT_TRUE(enginetest::load(m));
    ASSERT_TRUE(enginetest::runTick());
    const XmVoice& voice = *enginetest::channel().currentVoice;
    EXPECT_EQ(voice.finalVolume, 128);
    EXPECT_EQ(voice.finalPanning, 128);
    // Centre panning 128 is just over half of 255, so the left side gets the smaller share and the
    // two gains differ by one.
    EXPECT_EQ(voice.leftGainTarget, 63);
    EXPECT_EQ(voice.rightGainTarget, 64);
    EXPECT_EQ(voice.stepWhole, 0u);
    // The step is a 32.32 fixed-point count of sample frames per output frame, here about 0.174.
    // The 64-bit operand keeps the shift from overflowing.
    EXPECT_EQ(voice.stepFraction, static_cast<std::uint32_t>((std::uint64_t{8363} << 32) / XmOutputRate));
}

// A new note takes the other voice of the channel's pair, so the old one can fade without a click.
// Running ticks does not move the position or the current gains here, so the test sets them by
// hand after row 0's three ticks, as if the voice had been playing, and then checks that the
// handover leaves them alone and changes only the targets.
TEST(VoiceUpdate, NoteStartHandsTheOldVoiceOverToFadeOut) {
    const xmtest::Cell n{enginetest::C4, 1, 0x50};
    ASSERT_TRUE(enginetest::load(enginetest::oneColumnModule({n, xmtest::Cell{}, n})));
    for (int i = 0; i < 3; ++i) enginetest::runTick();
    XmVoice& first = xmState.module.voices[0];
    first.position = 77;
    first.leftGainCurrent = 63;
    first.rightGainCurrent = 64;
    for (int i = 0; i < 4; ++i) enginetest::runTick();  // row 1, then the row tick of row 2
    const XmVoice& second = xmState.module.voices[1];
    EXPECT_EQ(enginetest::currentVoiceInPair(), 1);
    EXPECT_EQ(first.finalVolume, 0);
    EXPECT_EQ(first.leftGainTarget, 0);
    EXPECT_EQ(first.rightGainTarget, 0);
    EXPECT_EQ(first.leftGainCurrent, 63) << "the old voice ramps down from where it was";
    EXPECT_EQ(first.position, 77u);
    EXPECT_NE(first.sample, nullptr);
    EXPECT_EQ(second.finalVolume, 128);
    EXPECT_EQ(second.leftGainTarget, 63);
    EXPECT_EQ(second.leftGainCurrent, 0) << "the new voice ramps up from silence";
    EXPECT_EQ(second.position, 0u);
    EXPECT_EQ(second.stepFraction, first.stepFraction);
}

}  // namespace
