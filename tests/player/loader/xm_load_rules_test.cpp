// The two sets of load rules: the program's (every file read in the 1.04 layout, at most 16
// samples per instrument, nothing checked) and the command-line tool's (signature, older
// layouts, up to 255 samples, Ogg data refused, files cut short, patterns bounded by their
// packed size).

#include <algorithm>
#include <cstring>
#include <string>

#include "player/loader/xm_reader.h"
#include "player/sequencer/xm_channel_tick.h"
#include "tests/player/loader/xm_load_support.h"

using xmtest::Cell;
using xmtest::Instrument;
using xmtest::Module;
using xmtest::Sample;

namespace {

Sample eightBit(std::vector<int> values, std::uint8_t volume = 64) {
    Sample s;
    s.data = xmtest::eightBitData(values);
    s.volume = volume;
    return s;
}

// Two patterns of notes, an instrument with an 8-bit and a 16-bit sample, an empty instrument
// and one with a 4-bit packed sample: every part that the layouts place differently.
Module layoutModule(std::uint16_t version) {
    Module m;
    m.version = version;
    m.channels = 2;
    m.orders = {1, 0};
    m.patterns = {xmtest::pattern(3, {Cell{49, 1, 0x40, 0xC, 0x20}, Cell{}, Cell{}, Cell{50, 3, 0, 0, 0}}),
                  xmtest::pattern(2, {Cell{}, Cell{97, 0, 0, 0, 0}, Cell{61, 1, 0, 0xF, 3}})};
    Sample sixteen;
    sixteen.sixteenBit = true;
    sixteen.data = xmtest::sixteenBitData({1000, -2000, 3000});
    Instrument first;
    first.samples = {eightBit({10, 5, -3, 7}), sixteen};
    first.sampleMap.fill(1);
    Sample packed;
    packed.packing = 0xAD;
    packed.length = 5;
    packed.data =
        xmtest::packed4BitData({0, 1, 2, 3, 4, 5, 6, 7, -8, -7, -6, -5, -4, -3, -2, -1}, {1, 2, 9, 3, 4});
    Instrument third;
    third.samples = {packed};
    m.instruments = {first, Instrument{}, third};
    return m;
}

// What a load made of the parts the layouts move: every cell and every sample's data.
struct Snapshot {
    std::vector<std::uint8_t> cells;
    std::vector<std::vector<std::int16_t>> samples;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const XmModule& m) {
    Snapshot s;
    for (std::uint32_t p = 0; p < m.patternCount; ++p) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(m.patterns[p].cells);
        s.cells.insert(s.cells.end(), bytes,
                       bytes + std::size_t{m.patterns[p].rowCount} * m.channelCount * 5);
    }
    for (std::uint32_t i = 0; i < XmInstrumentsUsed(m); ++i) {
        for (std::uint32_t k = 0; k < m.instruments[i].sampleCount; ++k) {
            const XmSample* sample = XmInstrumentSample(m.instruments[i], k);
            s.samples.emplace_back(sample->data(), sample->data() + sample->length + XmSampleSpareValues);
        }
    }
    return s;
}

class LoadRulesTest : public LoaderTest {
  protected:
    static Snapshot loadSnapshot(const std::vector<std::uint8_t>& bytes, const XmLoadRules& rules) {
        EXPECT_TRUE(loadBytes(bytes, XmArenaDefaultLimit, rules)) << XmLoadErrorText(lastLoadError());
        if (lastLoadError() != XmLoadError::Ok) return {};
        EXPECT_EQ(xmtest::moduleViolation(xmState.module), "");
        Snapshot s = snapshot(xmState.module);
        XmReleaseModule();
        return s;
    }
};

// ---- Layouts ----------------------------------------------------------------------------

// The same module written in the 1.02, 1.03 and 1.04 layouts loads the same by the tool's rules.
TEST_F(LoadRulesTest, OlderLayoutsLoadAsTheCurrentOne) {
    const Snapshot current = loadSnapshot(xmtest::writeXm(layoutModule(0x0104)), XmToolRules);
    ASSERT_EQ(current.samples.size(), 3u);
    for (std::uint16_t version : {0x0102, 0x0103}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(loadSnapshot(xmtest::writeXm(layoutModule(version)), XmToolRules), current);
    }
}

// A 1.02 pattern header keeps the row count in one byte, stored minus one: 256 rows fit.
TEST_F(LoadRulesTest, A102PatternOf256Rows) {
    Module m = layoutModule(0x0102);
    m.patterns[0] = xmtest::pattern(256, {Cell{49, 1, 0, 0, 0}});
    ASSERT_TRUE(loadBytes(xmtest::writeXm(m), XmArenaDefaultLimit, XmToolRules));
    EXPECT_EQ(module().patterns[0].rowCount, 256u);
    EXPECT_EQ(module().patterns[1].rowCount, 2u);
    EXPECT_EQ(module().instruments[2].sampleCount, 1u);
}

// The program's rules read every file as 1.04, whatever its version says, and a 1.04 file loads
// the same by either set of rules.
TEST_F(LoadRulesTest, TheProgramReadsEveryFileAs104) {
    const auto current = xmtest::writeXm(layoutModule(0x0104));
    EXPECT_EQ(loadSnapshot(current, XmProgramRules), loadSnapshot(current, XmToolRules));
    const Snapshot older = loadSnapshot(xmtest::writeXm(layoutModule(0x0103)), XmToolRules);
    ASSERT_TRUE(loadBytes(xmtest::writeXm(layoutModule(0x0103)), XmArenaDefaultLimit, XmProgramRules));
    EXPECT_NE(snapshot(module()), older);
}

// ---- More than 16 samples ---------------------------------------------------------------

// 20 samples of volumes 1..20; the sample map sends note index 5 to sample 19 (the last) and
// note index 6 to sample 20, which does not exist.
Module twentySamples() {
    Module m;
    Instrument in;
    for (int k = 0; k < 20; ++k) in.samples.push_back(eightBit({k, k + 1}, static_cast<std::uint8_t>(k + 1)));
    in.sampleMap[5] = 19;
    in.sampleMap[6] = 20;
    m.instruments = {in, Instrument{}};
    return m;
}

TEST_F(LoadRulesTest, TheToolLoadsMoreThan16SamplesAndTheMapNamesThem) {
    ASSERT_TRUE(loadModule(twentySamples(), XmToolRules)) << XmLoadErrorText(lastLoadError());
    ASSERT_EQ(xmtest::moduleViolation(module()), "");
    const XmInstrument& in = module().instruments[0];
    ASSERT_EQ(in.sampleCount, 20u);
    for (std::uint32_t k = 0; k < 20; ++k) {
        const XmSample* sample = XmInstrumentSample(in, k);
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->volume, k + 1);
    }
    EXPECT_EQ(XmInstrumentSample(in, 20), nullptr);

    XmChannel channel{};
    channel.noteIndex = 5;
    EXPECT_EQ(XmSelectSample(module(), channel).sample.volume, 20u);
    channel.noteIndex = 6;
    EXPECT_TRUE(XmIsEmptySample(XmSelectSample(module(), channel).sample));
}

TEST_F(LoadRulesTest, TheProgramRefusesMoreThan16Samples) {
    EXPECT_FALSE(loadModule(twentySamples(), XmProgramRules));
    EXPECT_EQ(lastLoadError(), XmLoadError::TooManySamples);
}

// ---- What the tool refuses --------------------------------------------------------------

std::vector<std::uint8_t> withBytes(std::vector<std::uint8_t> bytes, std::size_t at,
                                    const std::string& text) {
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

Module oneSample(std::vector<std::uint8_t> data) {
    Module m;
    Sample s;
    s.data = std::move(data);
    Instrument in;
    in.samples = {s};
    m.instruments = {in};
    return m;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Each file loads by the program's rules (nothing is checked there) and is refused by the
// tool's with the reason given.
TEST_F(LoadRulesTest, TheToolRefusesWhatWouldPlayAsNoise) {
    const auto plain = xmtest::writeXm(layoutModule(0x0104));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        XmLoadError error;
    };
    const Case cases[] = {
        {"no signature", withBytes(plain, 0, "Extended Modulo: "), XmLoadError::NotXmModule},
        {"signature in lower case", withBytes(plain, 0, "extended module: "), XmLoadError::NotXmModule},
        {"OXM sample: decoded length, then an Ogg page",
         xmtest::writeXm(
             oneSample(bytesOf(std::string("\x40\x49\0\0OggS\0\x02", 10) + "rest of the stream"))),
         XmLoadError::VorbisSamples},
        {"Ogg page at the start of the data", xmtest::writeXm(oneSample(bytesOf("OggS and more"))),
         XmLoadError::VorbisSamples},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(loadBytes(c.bytes, XmArenaDefaultLimit, XmProgramRules));
        XmReleaseModule();
        EXPECT_FALSE(loadBytes(c.bytes, XmArenaDefaultLimit, XmToolRules));
        EXPECT_EQ(lastLoadError(), c.error);
    }
}

// Sample data that only mentions an Ogg page further in is ordinary data.
TEST_F(LoadRulesTest, OggBytesLaterInTheDataAreSound) {
    EXPECT_TRUE(loadModule(oneSample(bytesOf("12345678OggS")), XmToolRules));
}

// ---- Files cut short ----------------------------------------------------------------------

// A file cut within its last sample loads by the tool's rules with as many bytes missing as were
// cut; the rest of that sample reads as silence. One cut before the end of the patterns loads
// too (the instruments then are empty), with the bytes the loader asked for beyond the end.
TEST_F(LoadRulesTest, AFileCutShortTellsHowManyBytesAreMissing) {
    Module m;
    m.instruments = {Instrument{}};
    m.instruments[0].samples = {eightBit({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})};
    const auto whole = xmtest::writeXm(m);
    ASSERT_TRUE(loadBytes(whole, XmArenaDefaultLimit, XmToolRules));
    EXPECT_EQ(lastLoad().missingBytes, 0);
    XmReleaseModule();
    for (std::size_t cut : {1u, 4u, 9u}) {
        SCOPED_TRACE(cut);
        const std::vector<std::uint8_t> bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
        ASSERT_TRUE(loadBytes(bytes, XmArenaDefaultLimit, XmToolRules));
        EXPECT_EQ(lastLoad().missingBytes, static_cast<std::int64_t>(cut));
        const XmSample& sample = *module().instruments[0].samples[0];
        const int lastRead = 10 - static_cast<int>(cut);  // the values after it hold it
        EXPECT_EQ(sample.data()[lastRead - 1], lastRead * 256);
        EXPECT_EQ(sample.data()[9], lastRead * 256);
        XmReleaseModule();
    }
    const std::vector<std::uint8_t> headerOnly(whole.begin(), whole.begin() + 340);
    ASSERT_TRUE(loadBytes(headerOnly, XmArenaDefaultLimit, XmToolRules));
    EXPECT_GT(lastLoad().missingBytes, 0);
    EXPECT_EQ(xmtest::moduleViolation(module()), "");
}

// A file that ends with sample-less instrument records of header size 29 (which store no
// sample header size, as some trackers write them) is whole: the 4 bytes the loader reads beyond
// the last record are not missing. Cut by 2 bytes, it misses those 2.
TEST_F(LoadRulesTest, AFileEndingWithAShortInstrumentRecordIsWhole) {
    Module m;
    m.instruments = {Instrument{}, Instrument{}, Instrument{}};
    m.instruments[0].samples = {eightBit({1, 2, 3})};
    m.instruments[1].headerSize = 29;
    m.instruments[2].headerSize = 29;
    const auto whole = xmtest::writeXm(m);
    ASSERT_TRUE(loadBytes(whole, XmArenaDefaultLimit, XmToolRules));
    EXPECT_EQ(lastLoad().missingBytes, 0);
    XmReleaseModule();
    const std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 2);
    ASSERT_TRUE(loadBytes(cut, XmArenaDefaultLimit, XmToolRules));
    EXPECT_EQ(lastLoad().missingBytes, 2);
}

// ---- Patterns bounded by their packed size ---------------------------------------------

// Three bytes of padding after a pattern's cells, counted in its packed size: the tool's rules
// find the instrument after them, as trackers read the file back.
TEST_F(LoadRulesTest, ThePackedSizeSaysWhereTheNextPartStarts) {
    Module m = oneSample(xmtest::eightBitData({5, 6, 7}));
    m.channels = 2;
    m.patterns = {xmtest::pattern(2, {Cell{49, 1, 0, 0, 0}}, xmtest::CellPacking::Masked)};
    auto bytes = xmtest::writeXm(m);
    constexpr std::size_t kPatternData = 336 + 9;
    const std::size_t dataBytes = bytes[336 + 7];
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(kPatternData + dataBytes), {0xFF, 0xFF, 0xFF});
    bytes[336 + 7] = static_cast<std::uint8_t>(dataBytes + 3);
    ASSERT_TRUE(loadBytes(bytes, XmArenaDefaultLimit, XmToolRules));
    EXPECT_EQ(module().patterns[0].cells[0].note, 49u);
    ASSERT_EQ(module().instruments[0].sampleCount, 1u);
    EXPECT_EQ(module().instruments[0].samples[0]->data()[2], 7 * 256);
}

}  // namespace
