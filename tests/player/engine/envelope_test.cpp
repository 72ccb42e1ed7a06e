// Envelopes, fadeout and the modulators' waveforms, stepped through real row ticks.

#include "player/modulation/xm_modulators.h"
#include "tests/player/engine/engine_support.h"

namespace {

using enginetest::C4;
using enginetest::Cell;
using enginetest::KeyOff;
using Points = std::vector<xmtest::EnvelopePoint>;

// Checks how envelopes, fadeout and automatic vibrato develop over real ticks, and the waveform
// functions by direct calls. Envelope cases put their points into the module's only instrument,
// load it and compare the envelope output after each tick. Fadeout and vibrato follow the same
// path with settings of their own. Instrument settings must be in place before the load, which
// turns the module into file bytes.
struct EnvelopeCase {
    std::string name;
    Points points;
    std::uint8_t type;  // 1 on, 2 sustain, 4 loop
    std::uint8_t sustain = 0, loopStart = 0, loopEnd = 0;
    std::vector<Cell> rows;     // channel 0; 3 ticks per row
    std::vector<int> expected;  // envelope volume after every tick
    bool panning = false;       // the panning envelope instead (envelope panning observed)
};

Cell noteOn() {
    return Cell{C4, 1};
}

// Type is a sum of bits: 3 is on with sustain, 5 is on with loop. With three ticks per row, a
// key-off in the third cell falls on value index 6, which is where the sustain and loop cases
// change or prove that they don't.
std::vector<EnvelopeCase> envelopeCases() {
    return {
        {"(0,64),(10,0) falls by 6.4 per tick, then ends at 0",
         {{0, 64}, {10, 0}},
         1,
         0,
         0,
         0,
         {noteOn()},
         {64, 57, 51, 44, 38, 32, 25, 19, 12, 6, 0, 0, 0}},
        {"sustain holds until key-off, which still outputs the sustain value",
         {{0, 64}, {4, 32}, {8, 0}},
         3,
         1,
         0,
         0,
         {noteOn(), Cell{}, Cell{KeyOff}},
         {64, 56, 48, 40, 32, 32, 32, 24, 16, 8, 0, 0}},
        {"loop from point 1 to 3 jumps back to y(1), also after key-off",
         {{0, 0}, {2, 20}, {4, 40}, {6, 60}},
         5,
         0,
         1,
         3,
         {noteOn(), Cell{}, Cell{KeyOff}},
         {0, 10, 20, 30, 40, 50, 20, 30, 40, 50, 20, 30}},
        {"point values above 64 count as 64", {{0, 300}, {2, 300}}, 1, 0, 0, 0, {noteOn()}, {64, 64, 64}},
        {"ticks that go back: the envelope moves on, within 0..64",
         {{0, 10}, {6, 60}, {2, 0}, {8, 30}},
         1,
         0,
         0,
         0,
         {noteOn(), Cell{}, Cell{}},
         {10, 18, 26, 34, 43, 51, 60, 0, 30, 30, 30, 30}},
        {"L moves the volume envelope",
         {{0, 64}, {10, 0}},
         1,
         0,
         0,
         0,
         {Cell{C4, 1, 0, 0x15, 5}},
         {32, 25, 19}},
        {"L past the last point ends the envelope at its last value",
         {{0, 64}, {10, 16}},
         1,
         0,
         0,
         0,
         {Cell{C4, 1, 0, 0x15, 40}},
         {16, 16, 16}},
        {"panning envelope (32 centre)",
         {{0, 32}, {4, 64}},
         1,
         0,
         0,
         0,
         {noteOn()},
         {32, 40, 48, 56, 64, 64},
         true},
    };
}

class Envelopes : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(Envelopes, OutputAfterEveryTick) {
    const EnvelopeCase& c = GetParam();
    xmtest::Module m = enginetest::oneColumnModule(c.rows, 3, 1, 64);
    xmtest::Instrument& instrument = m.instruments[0];
    // Sustain and loop fields reach only the volume envelope. A panning case can use points and
    // type alone unless this branch is extended.
    if (c.panning) {
        instrument.panningEnvelope = c.points;
        instrument.panningType = c.type;
    } else {
        instrument.volumeEnvelope = c.points;
        instrument.volumeType = c.type;
        instrument.volumeSustain = c.sustain;
        instrument.volumeLoopStart = c.loopStart;
        instrument.volumeLoopEnd = c.loopEnd;
    }
    ASSERT_TRUE(enginetest::load(m));
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        enginetest::TickPlace place{};
        ASSERT_TRUE(enginetest::runTick(false, &place));
        const XmChannel& channel = enginetest::channel();
        const int output = c.panning ? channel.envelopePanning : channel.envelopeVolume;
        EXPECT_EQ(output, c.expected[i]) << c.name << ": row " << place.row << ", tick " << place.tick;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Envelopes, ::testing::ValuesIn(envelopeCases()),
                         [](const auto& p) { return xmtest::caseName(p.param.name); });

// Full volume is 65536, so 16384 per tick needs four ticks. The key-off row starts at tick 3 and
// already subtracts there, giving 49152, and zero is reached at tick 6 and held at tick 7.
TEST(Fadeout, StartsOnTheKeyOffTickAndStopsAtZero) {
    xmtest::Module m = enginetest::oneColumnModule({Cell{C4, 1}, Cell{KeyOff}});
    m.instruments[0].fadeout = 0x2000;  // stored twice: 16384 per tick
    // An envelope is needed here, because a key-off without one silences the note at once. Flat at
    // 64, it leaves the fadeout as the only thing that changes.
    m.instruments[0].volumeEnvelope = {{0, 64}, {4, 64}};
    m.instruments[0].volumeType = 3;  // on, sustain at point 0
    ASSERT_TRUE(enginetest::load(m));
    const std::vector<int> expected{65536, 65536, 65536, 49152, 32768, 16384, 0, 0};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        enginetest::runTick();
        EXPECT_EQ(enginetest::channel().fadeoutVolume, expected[i]) << "tick " << i;
    }
    EXPECT_EQ(enginetest::channel().envelopeVolume, 64) << "the envelope keeps its value";
}

// One row of 12 ticks holds all 11 values. No pattern effect is playing, so periodOffset comes
// from the automatic vibrato alone.
TEST(AutomaticVibrato, SweepsToFullDepth) {
    // Square wave (64) at depth 8: full offset 64 * 8 >> 6 = 8, reached after sweep 8 ticks.
    xmtest::Module m = enginetest::oneColumnModule({Cell{C4, 1}}, 12);
    m.instruments[0].vibratoType = 1;
    m.instruments[0].vibratoDepth = 8;
    m.instruments[0].vibratoSweep = 8;
    // At rate 1 the position stays far inside the first half of the square, where the wave is a
    // constant 64. The growth of one unit per tick is then purely the sweep: 8 * k / 8 after k
    // ticks, held at 8.
    m.instruments[0].vibratoRate = 1;
    ASSERT_TRUE(enginetest::load(m));
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        enginetest::runTick();
        EXPECT_EQ(enginetest::channel().periodOffset, expected[i]) << "tick " << i;
    }
}

// Positions run from 0 to 255 for one period, and values from -64 to 64.
struct WaveCase {
    int type;
    std::vector<std::pair<int, int>> values;  // position, a(p)
};

class AutoVibratoWaves : public ::testing::TestWithParam<WaveCase> {};

TEST_P(AutoVibratoWaves, Values) {
    for (auto [position, value] : GetParam().values) {
        EXPECT_EQ(XmAutoVibratoWave(GetParam().type, position), value)
            << "type " << GetParam().type << " p " << position;
    }
}

// The positions sit on the jumps, where rounding or an index off by one would show: type 2 jumps
// up between 127 and 128, type 3 down between 128 and 129. Type 7 must give the same values as
// type 3.
INSTANTIATE_TEST_SUITE_P(Types, AutoVibratoWaves,
                         ::testing::Values(WaveCase{0, {{0, 0}, {64, 64}, {192, -64}, {32, 45}}},
                                           WaveCase{1, {{0, 64}, {127, 64}, {128, -64}, {255, -64}}},
                                           WaveCase{2, {{0, 0}, {1, -1}, {127, -64}, {128, 64}, {255, 0}}},
                                           WaveCase{3, {{0, 0}, {128, 64}, {129, -64}, {255, -1}}},
                                           WaveCase{7, {{0, 0}, {128, 64}, {129, -64}, {255, -1}}}));

// These waves have 64 positions. The sine is rounded to nearest: position 2 is 24.8 and gives 25.
TEST(Waveforms, SineRampAndSquareStayWithin127) {
    EXPECT_EQ(XmWaveform(0, 0), 0);
    EXPECT_EQ(XmWaveform(0, 1), 12);
    EXPECT_EQ(XmWaveform(0, 2), 25);
    EXPECT_EQ(XmWaveform(0, 3), 37);
    EXPECT_EQ(XmWaveform(0, 16), 127);
    EXPECT_EQ(XmWaveform(0, 48), -127);
    EXPECT_EQ(XmWaveform(4, 16), 127) << "waveform numbers 4..15 give the same shapes";
    EXPECT_EQ(XmWaveform(1, 31), -124);
    EXPECT_EQ(XmWaveform(2, 31), 127);
    EXPECT_EQ(XmWaveform(3, 32), -127);
    int previous = XmWaveform(1, 32);
    for (int p = 0; p < 64; ++p) {
        const int w = XmWaveform(1, p);
        EXPECT_LE(std::abs(w), 127) << "ramp at " << p;
        // The comparison begins at 33 because the ramp jumps up at 32. It is -124 at 31, and 31
        // further falls that stay above -128 need a start of at least -96.
        if (p > 32) {
            EXPECT_LT(w, previous) << "the ramp keeps falling at " << p;
        }
        previous = w;
    }
}

}  // namespace
