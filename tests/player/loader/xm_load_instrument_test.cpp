// Loading instruments, sample headers and sample data.

#include <limits>
#include <string>

#include "tests/player/loader/xm_load_support.h"

using xmtest::Instrument;
using xmtest::Module;
using xmtest::Sample;

namespace {

// Takes the instruments by value and moves them in; all other module fields keep the writer's
// defaults, so a test changes only what it is about.
Module moduleWith(std::vector<Instrument> instruments) {
    Module m;
    m.instruments = std::move(instruments);
    return m;
}

Instrument holding(std::vector<Sample> samples) {
    Instrument in;
    in.samples = std::move(samples);
    return in;
}

// The values are absolute sample values; the encoder turns them into stored deltas. A loaded value
// is the one given here times 256, and `length` is left unset because the loaded length follows
// from the data.
Sample plain8(const std::vector<int>& values) {
    Sample s;
    s.data = xmtest::eightBitData(values);
    return s;
}

// The flag and the encoding must agree, as the loader takes the width from the header. Values load
// unscaled, unlike those of `plain8`.
Sample plain16(const std::vector<int>& values) {
    Sample s;
    s.sixteenBit = true;
    s.data = xmtest::sixteenBitData(values);
    return s;
}

// Value i is from + i x by: ramp(100, 1, 1) gives 1 to 100.
std::vector<int> ramp(int count, int from, int by) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(from + i * by);
    return values;
}

// Nothing checks `count`. It may go past the sample's length by the three spare values behind the
// data, which several tests read on purpose, but no further.
std::vector<std::int16_t> dataOf(const XmSample& s, std::uint32_t count) {
    return {s.data(), s.data() + count};
}

// The accessors read the one global module, so a reference they return is good only until that
// module is released or replaced.
class InstrumentTest : public LoaderTest {
  protected:
    const XmInstrument& instrument(int i) { return module().instruments[i]; }
    // Dereferences the slot, so it must hold a sample; a test for an empty slot compares
    // `instrument(i).samples[k]` with nullptr instead.
    const XmSample& sample(int i, int k) { return *module().instruments[i].samples[k]; }
};

// ---- Instrument records -----------------------------------------------------------------

// Records of header size 29 and 33 without samples, and a padded one with samples, all leave
// the next instrument where it belongs.
TEST_F(InstrumentTest, HeaderSizeKeepsTheNextInstrumentAligned) {
    // The varied record stands both before the padded one and before the last. A wrong skip would
    // therefore show in the samples or the fadeout of the instrument after it.
    for (std::uint32_t size : {29u, 33u, 40u, 263u}) {
        SCOPED_TRACE(size);
        Instrument empty;
        empty.headerSize = size;
        Instrument padded = holding({plain8({1, 2, 3})});
        padded.headerSize = 300;
        Instrument last = holding({plain8({5, 6})});
        last.fadeout = 100;
        loadChecked(moduleWith({empty, padded, empty, last}));
        EXPECT_EQ(instrument(0).samples[0], nullptr);
        EXPECT_EQ(dataOf(sample(1, 0), 3), (std::vector<std::int16_t>{256, 512, 768}));
        EXPECT_EQ(dataOf(sample(3, 0), 2), (std::vector<std::int16_t>{1280, 1536}));
        // The stored fadeout of 100 comes back doubled.
        EXPECT_EQ(instrument(3).fadeout, 200u);
        XmReleaseModule();
    }
}

// The sustain point 1 and the loop 0 to 2 all lie within the three volume points, so type 7 comes
// back whole. Points out of range would clear bits of it, as `EnvelopesAreBounded` shows.
TEST_F(InstrumentTest, TableIsReadAsStoredAndFadeoutDoubled) {
    Instrument in = holding({plain8({0}), plain8({0})});
    for (int n = 0; n < 96; ++n) in.sampleMap[n] = static_cast<std::uint8_t>(n % 2);
    in.sampleMap[95] = 40;  // not validated
    in.volumeEnvelope = {{0, 64}, {10, 32}, {20, 0}};
    in.panningEnvelope = {{0, 32}, {5, 0}};
    in.volumeSustain = 1;
    in.volumeLoopStart = 0;
    in.volumeLoopEnd = 2;
    in.volumeType = 7;
    in.panningType = 1;
    in.vibratoType = 2;
    in.vibratoSweep = 8;
    in.vibratoDepth = 4;
    in.vibratoRate = 30;
    // 0x8001 x 2 is 0x10002, and the low 16 bits of that are 2.
    in.fadeout = 0x8001;  // doubled to 16 bits: 2
    loadChecked(moduleWith({in}));
    const XmInstrument& r = instrument(0);
    EXPECT_EQ(r.sampleMap[1], 1u);
    EXPECT_EQ(r.sampleMap[95], 40u);
    EXPECT_EQ(r.volumeEnvelope[1].tick, 10u);
    EXPECT_EQ(r.volumeEnvelope[1].value, 32u);
    EXPECT_EQ(r.panningEnvelope[1].tick, 5u);
    EXPECT_EQ(r.volumePointCount, 3u);
    EXPECT_EQ(r.panningPointCount, 2u);
    EXPECT_EQ(r.volumeSustainPoint, 1u);
    EXPECT_EQ(r.volumeLoopEndPoint, 2u);
    EXPECT_EQ(r.volumeEnvelopeType, 7u);
    EXPECT_EQ(r.panningEnvelopeType, 1u);
    EXPECT_EQ(r.vibratoType, 2u);
    EXPECT_EQ(r.vibratoSweep, 8u);
    EXPECT_EQ(r.vibratoDepth, 4u);
    EXPECT_EQ(r.vibratoRate, 30u);
    EXPECT_EQ(r.fadeout, 2u);
    EXPECT_NE(r.samples[1], nullptr);
    // Slots past the instrument's two samples stay null.
    EXPECT_EQ(r.samples[2], nullptr);
}

TEST_F(InstrumentTest, InstrumentWithoutSamplesKeepsItsTableZero) {
    Instrument in;
    in.volumeType = 5;  // never written for an instrument without samples
    loadChecked(moduleWith({in}));
    EXPECT_EQ(instrument(0).volumeEnvelopeType, 0u);
    EXPECT_EQ(instrument(0).fadeout, 0u);
    EXPECT_EQ(instrument(0).sampleMap[0], 0u);
}

// The inputs go to the volume and the panning envelope alike. `type` is a set of bits: 1 turns the
// envelope on, 2 its sustain, 4 its loop.
struct EnvelopeCase {
    const char* name;
    std::uint8_t count, type, sustain, loopStart, loopEnd;
    std::uint8_t expectedCount, expectedType;
};

// Envelopes of fewer than 2 points are off; counts above 12 and points out of range are cut
// so that no step reaches past the twelfth point.
TEST_F(InstrumentTest, EnvelopesAreBounded) {
    // The count is cut to 12 first, and points are then held against the cut count: sustain 15 of
    // 200 points loses bit 2, so type 3 becomes 1. Sustain 4 of 4 points is out as well, since the
    // last index is 3. One loop end out of range clears bit 4, but a start after the end (3 and 1)
    // is kept, as only the range counts. A single point clears the whole type yet stays counted.
    const EnvelopeCase cases[] = {
        {"0 points", 0, 7, 0, 0, 0, 0, 0},
        {"1 point", 1, 1, 0, 0, 0, 1, 0},
        {"2 points", 2, 1, 0, 0, 0, 2, 1},
        {"12 points with sustain and loop", 12, 7, 11, 3, 11, 12, 7},
        {"20 points", 20, 1, 0, 0, 0, 12, 1},
        {"200 points, sustain 15", 200, 3, 15, 0, 0, 12, 1},
        {"sustain at the count", 4, 3, 4, 0, 0, 4, 1},
        {"loop start out of range", 4, 5, 0, 9, 2, 4, 1},
        {"loop end out of range", 4, 5, 0, 1, 4, 4, 1},
        {"loop start after loop end", 4, 5, 0, 3, 1, 4, 5},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Instrument in = holding({plain8({0})});
        in.volumePointCount = c.count;
        in.panningPointCount = c.count;
        // Both envelopes get the same values, so a bound applied to only one of them fails the
        // case.
        in.volumeType = in.panningType = c.type;
        in.volumeSustain = in.panningSustain = c.sustain;
        in.volumeLoopStart = in.panningLoopStart = c.loopStart;
        in.volumeLoopEnd = in.panningLoopEnd = c.loopEnd;
        loadChecked(moduleWith({in}));
        EXPECT_EQ(instrument(0).volumePointCount, c.expectedCount);
        EXPECT_EQ(instrument(0).volumeEnvelopeType, c.expectedType);
        EXPECT_EQ(instrument(0).panningPointCount, c.expectedCount);
        EXPECT_EQ(instrument(0).panningEnvelopeType, c.expectedType);
        XmReleaseModule();
    }
}

// ---- Sample headers and loops -----------------------------------------------------------

struct LoopCase {
    const char* name;
    bool sixteenBit;
    std::uint32_t length, loopStart, loopLength;  // file fields (bytes)
    std::uint8_t kind;
    // In frames: for 16-bit samples half the file's bytes, rounded down.
    std::uint32_t expectedLength, expectedStart, expectedLoopLength;
    std::uint8_t expectedKind;
};

// Joins the fixture's accessors with the case parameter, so `FixUps` runs as a separate test for
// each case.
class SampleLoop : public InstrumentTest, public ::testing::WithParamInterface<LoopCase> {};

// Sets header fields only and checks header fields only; the sample's values are not looked at.
TEST_P(SampleLoop, FixUps) {
    const LoopCase& c = GetParam();
    Sample s;
    s.sixteenBit = c.sixteenBit;
    s.length = c.length;
    s.loopStart = c.loopStart;
    s.loopLength = c.loopLength;
    s.loopKind = c.kind;
    loadChecked(moduleWith({holding({s})}));
    const XmSample& r = sample(0, 0);
    EXPECT_EQ(r.length, c.expectedLength);
    EXPECT_EQ(r.loopStart, c.expectedStart);
    EXPECT_EQ(r.loopLength, c.expectedLoopLength);
    EXPECT_EQ(r.loopKind, c.expectedKind);
    EXPECT_EQ(r.sixteenBit, c.sixteenBit ? 1u : 0u);
}

// 2^31 is negative when read as a signed 32-bit number. As a loop start it would then pass for one
// below the length, so the cases need unsigned comparisons.
constexpr std::uint32_t kHuge = 0x80000000u;

// A loop of kind 0, of length 0 or starting at or past the end becomes kind 0 with start 0 and the
// whole length. One that runs past the end is cut: 90 + 50 exceeds 100, so 10 remain. 16-bit
// fields are halved: 201, 41 and 61 give 100, 20 and 30. In the wrapping case 50 + 0xFFFFFFF0 is
// 34 in 32 bits, which would seem to fit, so the loader must not compare that sum. The case names
// become test names, so they must stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Cases, SampleLoop,
    ::testing::Values(
        LoopCase{"no loop", false, 100, 10, 20, 0, 100, 0, 100, 0},
        LoopCase{"forward", false, 100, 10, 20, 1, 100, 10, 20, 1},
        LoopCase{"ping-pong whole", false, 100, 0, 100, 2, 100, 0, 100, 2},
        LoopCase{"kind 3 stays", false, 100, 10, 20, 3, 100, 10, 20, 3},
        LoopCase{"loop start beyond the end", false, 100, 150, 10, 1, 100, 0, 100, 0},
        LoopCase{"loop start at the end", false, 100, 100, 10, 1, 100, 0, 100, 0},
        LoopCase{"loop past the end is cut", false, 100, 90, 50, 1, 100, 90, 10, 1},
        LoopCase{"loop length 0", false, 100, 10, 0, 2, 100, 0, 100, 0},
        LoopCase{"16-bit halves", true, 200, 40, 60, 1, 100, 20, 30, 1},
        LoopCase{"16-bit odd bytes", true, 201, 41, 61, 2, 100, 20, 30, 2},
        LoopCase{"length 0", false, 0, 0, 0, 1, 0, 0, 0, 0},
        LoopCase{"loop start 2^31", false, 100, kHuge, 10, 1, 100, 0, 100, 0},
        LoopCase{"loop length 2^31", false, 100, 10, kHuge, 1, 100, 10, 90, 1},
        LoopCase{"start + length wraps 32 bits", false, 100, 50, 0xFFFFFFF0u, 1, 100, 50, 50, 1},
        LoopCase{"both fields at their maximum", false, 100, 0xFFFFFFFFu, 0xFFFFFFFFu, 1, 100, 0, 100, 0}),
    [](const auto& param) { return xmtest::caseName(param.param.name); });

// The values show signedness: finetune and relative note must come back negative, while panning
// 200 must not turn into -56.
TEST_F(InstrumentTest, SampleHeaderFieldsAreKept) {
    Sample s = plain8({1, 2});
    s.volume = 48;
    s.finetune = -16;
    s.panning = 200;
    s.relativeNote = -12;
    loadChecked(moduleWith({holding({s})}));
    const XmSample& r = sample(0, 0);
    EXPECT_EQ(r.volume, 48u);
    EXPECT_EQ(r.finetune, -16);
    EXPECT_EQ(r.panning, 200u);
    EXPECT_EQ(r.relativeNote, -12);
    EXPECT_EQ(r.packing, 0u);
}

// Only sample-header-size bytes are read per header; the fields beyond them read as 0, and the
// next header and the data follow directly.
TEST_F(InstrumentTest, ShortSampleHeaders) {
    // Volume is the byte at offset 12 and the loop kind the one at 14. Size 12 therefore loses
    // both, and size 15 just keeps both. The samples are 8-bit because the byte at 14 also carries
    // the 16-bit flag, which reads as clear when the byte is cut off.
    for (std::uint32_t size : {12u, 15u, 18u, 30u}) {
        SCOPED_TRACE(size);
        Sample a = plain8({3, 4, 5, 6});
        a.loopKind = 1;
        a.loopLength = 4;
        a.volume = 33;
        Sample b = plain8({9, 8});
        Instrument in = holding({a, b});
        in.sampleHeaderSize = size;
        loadChecked(moduleWith({in}));
        const XmSample& r = sample(0, 0);
        EXPECT_EQ(r.length, 4u);
        EXPECT_EQ(r.loopKind, size > 14 ? 1u : 0u);
        EXPECT_EQ(r.volume, size > 12 ? 33u : 0u);
        EXPECT_EQ(dataOf(r, 4), (std::vector<std::int16_t>{768, 1024, 1280, 1536}));
        EXPECT_EQ(dataOf(sample(0, 1), 2), (std::vector<std::int16_t>{2304, 2048}));
        XmReleaseModule();
    }
}

// ---- Sample data ------------------------------------------------------------------------

TEST_F(InstrumentTest, EightBitDeltasWidenToValueTimes256) {
    Sample s;
    // These are raw deltas, not values: their running sums are 10, 15 and 12. The last three zeros
    // expected below are the spare values, untouched as there is no loop.
    s.data = {10, 5, static_cast<std::uint8_t>(-3)};
    loadChecked(moduleWith({holding({s})}));
    EXPECT_EQ(dataOf(sample(0, 0), 6), (std::vector<std::int16_t>{2560, 3840, 3072, 0, 0, 0}));
}

TEST_F(InstrumentTest, EightBitDeltasWrapAt8Bits) {
    loadChecked(moduleWith({holding({plain8({127, -128, 0, -1})})}));
    // 127 + 1 wraps to -128: the delta sum is kept modulo 256, then times 256.
    EXPECT_EQ(dataOf(sample(0, 0), 4), (std::vector<std::int16_t>{32512, -32768, 0, -256}));
}

// Steps wrap at 16 bits: going from 32767 to -32768 is a delta of +1.
TEST_F(InstrumentTest, SixteenBitDeltas) {
    loadChecked(moduleWith({holding({plain16({1000, -1000, 32767, -32768, 0})})}));
    const XmSample& r = sample(0, 0);
    EXPECT_EQ(r.length, 5u);
    EXPECT_EQ(r.sixteenBit, 1u);
    EXPECT_EQ(dataOf(r, 5), (std::vector<std::int16_t>{1000, -1000, 32767, -32768, 0}));
}

TEST_F(InstrumentTest, FourBitPackedDecodesInPlace) {
    std::array<std::int8_t, 16> table{};
    // Entry i is 17 x i - 128, so the table runs from -128 to 127 and the running sum soon wraps.
    for (int i = 0; i < 16; ++i) table[i] = static_cast<std::int8_t>(i * 17 - 128);
    const std::vector<std::uint8_t> indices = {8, 9, 0, 15, 7, 8, 1};  // odd: 7 values
    Sample s;
    s.packing = XmPacking4BitDelta;
    // The length counts values, while the data holds two to a byte, so it cannot follow from the
    // data's size and is set by hand.
    s.length = 7;
    s.data = xmtest::packed4BitData(table, indices);
    Sample after = plain8({42});  // data of the next sample follows the packed bytes
    loadChecked(moduleWith({holding({s, after})}));
    std::vector<std::int16_t> expected;
    // Eight bits wide so that the sum wraps modulo 256 as in the loader: 8, 33, then 33 - 128
    // gives 161, which shifted by 8 and read as signed is -95 x 256.
    std::uint8_t running = 0;
    for (std::uint8_t index : indices) {
        running = static_cast<std::uint8_t>(running + table[index]);
        expected.push_back(static_cast<std::int16_t>(running << 8));
    }
    // The eighth value (from the padding nibble 0) lands in the first spare value.
    running = static_cast<std::uint8_t>(running + table[0]);
    expected.push_back(static_cast<std::int16_t>(running << 8));
    EXPECT_EQ(dataOf(sample(0, 0), 8), expected);
    EXPECT_EQ(sample(0, 0).packing, XmPacking4BitDelta);
    // Seven values fill four bytes, the last one half used. Rounding that down would start this
    // sample one byte early.
    EXPECT_EQ(dataOf(sample(0, 1), 1), (std::vector<std::int16_t>{42 * 256}));
}

TEST_F(InstrumentTest, FourBitPackedLongSampleMatchesItsReference) {
    std::array<std::int8_t, 16> table{0, 1, 2, 4, 8, 16, 32, 64, -1, -2, -4, -8, -16, -32, -64, -128};
    std::vector<std::uint8_t> indices;
    // Steps of 7, being odd, reach different entries of the 16, and i / 13 shifts the pattern
    // every 13 values so that it does not simply repeat.
    for (int i = 0; i < 1001; ++i) indices.push_back(static_cast<std::uint8_t>((i * 7 + i / 13) & 15));
    Sample s;
    s.packing = XmPacking4BitDelta;
    s.sixteenBit = true;  // halves the length; the data is 4-bit all the same
    s.length = 2002;
    s.data = xmtest::packed4BitData(table, indices);
    loadChecked(moduleWith({holding({s})}));
    // Stops the test on a wrong length, before the loop below reads 1001 values.
    ASSERT_EQ(sample(0, 0).length, 1001u);
    std::uint8_t running = 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        running = static_cast<std::uint8_t>(running + table[indices[i]]);
        ASSERT_EQ(sample(0, 0).data()[i], static_cast<std::int16_t>(running << 8)) << "value " << i;
    }
}

// `guardIndex` is loop start + loop length, or the sample's length of 100 when there is no loop,
// which is the first spare value.
struct GuardCase {
    const char* name;
    std::uint8_t kind;
    std::uint32_t loopStart, loopLength;
    std::uint32_t guardIndex;
    std::int16_t guard;
};

// The value at loop start + loop length: the loop start's value for a forward loop, the loop's
// last value for a ping-pong loop, left as it was otherwise.
TEST_F(InstrumentTest, InterpolationGuard) {
    const std::vector<int> values = ramp(100, 1, 1);  // value i is (i + 1) x 256
    // With a loop from 10 of length 20 the guard is value 30. Forward puts value 10 there (11 x
    // 256), ping-pong value 29 (30 x 256), and kind 3 leaves its own 31 x 256.
    const GuardCase cases[] = {
        {"no loop", 0, 0, 0, 100, 0},
        {"forward whole", 1, 0, 100, 100, 256},
        {"forward inside", 1, 10, 20, 30, 11 * 256},
        {"ping-pong whole", 2, 0, 100, 100, 100 * 256},
        {"ping-pong inside", 2, 10, 20, 30, 30 * 256},
        {"kind 3", 3, 10, 20, 30, 31 * 256},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sample s = plain8(values);
        s.loopKind = c.kind;
        s.loopStart = c.loopStart;
        s.loopLength = c.loopLength;
        loadChecked(moduleWith({holding({s})}));
        const XmSample& r = sample(0, 0);
        EXPECT_EQ(r.data()[c.guardIndex], c.guard);
        // Only the first spare value can be a guard; the other two stay silent.
        EXPECT_EQ(r.data()[101], 0);
        EXPECT_EQ(r.data()[102], 0);
        XmReleaseModule();
    }
}

// A sample of length 0 still takes a slot and has its three spare values, but loses its loop. Only
// slots without a sample header are null.
TEST_F(InstrumentTest, SamplesWithoutDataAndEmptySlots) {
    Sample empty;
    empty.loopKind = 1;
    Instrument in = holding({empty, plain8({1})});
    in.sampleMap[0] = 1;
    loadChecked(moduleWith({in, Instrument{}}));
    EXPECT_EQ(sample(0, 0).length, 0u);
    EXPECT_EQ(sample(0, 0).loopKind, 0u);
    EXPECT_EQ(dataOf(sample(0, 0), 3), (std::vector<std::int16_t>{0, 0, 0}));
    EXPECT_EQ(sample(0, 1).data()[0], 256);
    for (int k = 2; k < 16; ++k) EXPECT_EQ(instrument(0).samples[k], nullptr);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(instrument(1).samples[k], nullptr);
}

// The arena holds the fixed tables, the cells and the samples widened to 16 bits (+3 values),
// nothing more.
TEST_F(InstrumentTest, ArenaHoldsTablesCellsAndWidenedSamples) {
    Module m;
    m.channels = 8;
    m.patterns = {xmtest::pattern(64), xmtest::pattern(32)};
    // Order 3 names a pattern beyond the two stored, so the pattern table grows to four entries
    // and patterns 2 and 3 get 64 empty rows each.
    m.orders = {0, 1, 3};
    m.instruments = {holding({plain8(ramp(1000, 0, 1)), plain16(ramp(500, 0, 3))}), Instrument{}};
    loadChecked(m);
    const std::size_t tables =
        16 * sizeof(XmVoice) + 8 * sizeof(XmChannel) + 4 * sizeof(XmPattern) + 2 * sizeof(XmInstrument);
    // 224 rows of 8 channels make 1792 cells.
    const std::size_t cells = (64 + 32 + 64 + 64) * 8 * sizeof(XmCell);
    // Both samples take two bytes a value whatever their stored width: 1000 + 3 and 500 + 3 values
    // are 3012 bytes. The comparison is exact, so anything more the loader puts in the arena has
    // to be added to these sums.
    const std::size_t samples = 2 * sizeof(XmSample) + (1003 + 503) * 2;
    EXPECT_EQ(xmState.arena.bytes, tables + cells + samples);
}

}  // namespace
