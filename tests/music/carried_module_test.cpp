// The module the program carries, loaded the way the program plays it: from memory, with its
// real size.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "assets/music/carried_module.h"
#include "player/loader/xm_loaded_module.h"

namespace {

constexpr std::uint32_t kChannels = 16;
constexpr std::uint32_t kPatterns = 8;
constexpr std::uint32_t kRowsPerPattern = 64;
constexpr std::uint32_t kInstruments = 26;
constexpr std::uint32_t kSampledInstruments = 8;
constexpr std::uint32_t kWaveLength = 100;
constexpr std::uint8_t kPatternBreak = 0x0D;
constexpr std::uint8_t kPositionJump = 0x0B;
constexpr std::uint32_t kBreakRow = 32;

class CarriedModule : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, so the tests can go straight to the module's
    // patterns and instruments.
    void SetUp() override {
        bytes_ = mekanor::assets::carriedModule();
        ASSERT_FALSE(bytes_.empty()) << "the build carries no music module";
        loaded_ = XmLoadedModule(bytes_, XmProgramRules);
        ASSERT_TRUE(loaded_.loaded()) << XmLoadErrorText(loaded_.error());
    }

    const XmModule& module() const { return loaded_.module(); }
    const XmCell& cell(std::uint32_t pattern, std::uint32_t row, std::uint32_t channel) const {
        const XmModule& m = module();
        // Cells lie row by row: with 16 channels, row 32 of channel 3 is cell 32 x 16 + 3 = 515.
        return m.patterns[pattern].cells[row * m.channelCount + channel];
    }

    std::span<const unsigned char> bytes_;
    XmLoadedModule loaded_;
};

TEST_F(CarriedModule, HasTheSongShapeThePlayerExpects) {
    const XmModule& m = module();
    EXPECT_EQ(m.channelCount, kChannels);
    EXPECT_EQ(m.patternCount, kPatterns);
    EXPECT_EQ(m.songLength, kPatterns);
    EXPECT_EQ(m.restartPosition, 0);
    for (std::uint32_t i = 0; i < kPatterns; ++i) {
        SCOPED_TRACE(i);
        // The order table names each pattern once and in sequence, so a pattern number is also its
        // position in the song.
        EXPECT_EQ(m.orderTable[i], i);
        EXPECT_EQ(m.patterns[i].rowCount, kRowsPerPattern);
    }
    EXPECT_EQ(m.flags, 0) << "Amiga frequency table";
    EXPECT_EQ(m.defaultTempo, 12);
    EXPECT_EQ(m.defaultBpm, 125);
    EXPECT_EQ(m.ticksPerRow, 12u);
    // At 48 kHz and 125 BPM a tick is 48000 x 2.5 / 125 = 960 frames; 12 of them make a row of
    // 0.24 s.
    EXPECT_EQ(m.samplesPerTick, 960u);
    EXPECT_EQ(m.globalVolume, 64u);
}

TEST_F(CarriedModule, EightInstrumentsHoldOneLoopedWaveEachAndEighteenHoldNone) {
    const XmModule& m = module();
    ASSERT_EQ(XmInstrumentsUsed(m), kInstruments);
    for (std::uint32_t i = 0; i < kInstruments; ++i) {
        // Cells count instruments from 1, so the trace does too.
        SCOPED_TRACE(i + 1);
        const XmInstrument& instrument = m.instruments[i];
        const std::uint32_t wanted = i < kSampledInstruments ? 1 : 0;
        // Counts over every sample slot, so a second wave in a later slot would be noticed as
        // well.
        std::uint32_t held = 0;
        for (const XmSample* s : instrument.samples) held += s != nullptr ? 1 : 0;
        ASSERT_EQ(held, wanted);
        if (wanted == 0) continue;
        const XmSample& s = *instrument.samples[0];
        EXPECT_EQ(s.length, kWaveLength);
        EXPECT_EQ(s.loopStart, 0u);
        EXPECT_EQ(s.loopLength, kWaveLength);
        EXPECT_EQ(s.loopKind, XmLoopForward);
        EXPECT_EQ(s.sixteenBit, 0);
        // The value one past the end repeats the first, because interpolating at the last sample
        // reads one further and the loop goes on from the start.
        EXPECT_EQ(s.data()[kWaveLength], s.data()[0]) << "interpolation guard of a forward loop";
        EXPECT_TRUE(instrument.volumeEnvelopeType & XmEnvelopeOn) << "every wave is shaped";
    }
}

// Only the pattern break on row 32 of the last pattern shortens the song: 7 x 64 + 33 = 481 rows.
TEST_F(CarriedModule, OnlyFlowEffectIsTheBreakOnRow32OfTheLastPattern) {
    std::uint32_t breaks = 0;
    for (std::uint32_t p = 0; p < kPatterns; ++p) {
        for (std::uint32_t r = 0; r < kRowsPerPattern; ++r) {
            for (std::uint32_t c = 0; c < kChannels; ++c) {
                const XmCell& x = cell(p, r, c);
                if (x.effect == kPositionJump) ADD_FAILURE() << "position jump at " << p << ":" << r;
                // Extended effects keep their kind in the upper four bits of the parameter: 0x63
                // >> 4 is 6, with 3 left as the count.
                if (x.effect == 0x0E && (x.parameter >> 4) == 6) ADD_FAILURE() << "pattern loop";
                if (x.effect == 0x0E && (x.parameter >> 4) == 0xE) ADD_FAILURE() << "pattern delay";
                // The length in seconds rests on 12 ticks per row throughout, so no cell may set
                // another speed.
                if (x.effect == 0x0F) ADD_FAILURE() << "speed change at " << p << ":" << r;
                if (x.effect != kPatternBreak) continue;
                ++breaks;
                EXPECT_EQ(p, kPatterns - 1);
                EXPECT_EQ(r, kBreakRow);
                EXPECT_EQ(x.parameter, 0) << "back to row 0 of the first pattern";
            }
        }
    }
    // The checks inside the loop also pass when no break is found, so the count has to be checked
    // apart.
    EXPECT_EQ(breaks, 1u);
}

// Every instrument number in the song names one of the eight sampled instruments and comes with
// a note, so no note falls silent on an empty instrument.
TEST_F(CarriedModule, NotesNameOnlyTheSampledInstruments) {
    for (std::uint32_t p = 0; p < kPatterns; ++p) {
        for (std::uint32_t r = 0; r < kRowsPerPattern; ++r) {
            for (std::uint32_t c = 0; c < kChannels; ++c) {
                const XmCell& x = cell(p, r, c);
                if (x.instrument == 0) continue;
                SCOPED_TRACE(::testing::Message() << p << ":" << r << ":" << c);
                EXPECT_LE(x.instrument, kSampledInstruments);
                // 0 is no note and 97 is the format's key-off, so both bounds together let in
                // playable notes alone.
                EXPECT_GE(x.note, 1);
                EXPECT_LE(x.note, 96);
            }
        }
    }
}

}  // namespace
