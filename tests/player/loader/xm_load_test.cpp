// Loading the module header, the patterns and the starting state.

#include <string>

#include "tests/player/loader/xm_load_support.h"

using xmtest::Cell;
using xmtest::CellPacking;
using xmtest::Instrument;
using xmtest::Module;
using xmtest::Pattern;
using xmtest::Sample;

namespace {

// Takes the samples by value and moves them in, so a caller's temporary list is not copied again.
// The other instrument fields keep the writer's defaults until a test changes them.
Instrument instrumentWithSamples(std::vector<Sample> samples) {
    Instrument instrument;
    instrument.samples = std::move(samples);
    return instrument;
}

// Fills the stored bytes with 1. XM sample data is a chain of differences, so these bytes decode
// to a rising ramp (1, 2, 3 and so on, wrapping in 8 bits), not to a constant level. A value read
// from the wrong place therefore differs from its neighbours.
Sample eightBitSample(std::uint32_t length) {
    Sample sample;
    sample.data.assign(length, 1);
    return sample;
}

// ---- Failures ---------------------------------------------------------------------------

struct FailureCase {
    const char* name;
    Module module;
    XmLoadError error;
};

// Wraps one sample in one instrument of an otherwise default module, so the sample is the one
// thing that sets the test's file apart.
Module withSample(Sample sample) {
    Module m;
    m.instruments.push_back(instrumentWithSamples({std::move(sample)}));
    return m;
}

// Builds the list for the parameterised test below. Cases that change a field go through add; the
// two length cases are pushed directly because withSample already builds their module.
std::vector<FailureCase> failureCases() {
    std::vector<FailureCase> cases;
    // Each call starts from a fresh default module, so the change it applies is the one reason for
    // the load to fail and no case leaks into the next. The parameter is auto because every lambda
    // passed in has its own type.
    auto add = [&](const char* name, auto change, XmLoadError error) {
        Module m;
        change(m);
        cases.push_back({name, m, error});
    };
    // The field is set apart from the pattern list, so the header can claim a count of 0 whatever
    // patterns the module holds.
    add(
        "no patterns", [](Module& m) { m.patternField = 0; }, XmLoadError::NoPatterns);
    add(
        "song length 0", [](Module& m) { m.songLength = 0; }, XmLoadError::BadSongLength);
    // The order table has 256 entries, so 257 is the first song length that cannot fit it.
    add(
        "song length 257", [](Module& m) { m.songLength = 257; }, XmLoadError::BadSongLength);
    add(
        "0 channels", [](Module& m) { m.channelField = 0; }, XmLoadError::BadChannelCount);
    add(
        "65 channels", [](Module& m) { m.channelField = 65; }, XmLoadError::BadChannelCount);
    // Only the low byte of this field counts channels; the high byte goes to the global volume
    // slide memory. 256 is 0x0100, so the count is 0 and is refused, although the field as a whole
    // is not zero.
    add(
        "channel field 256 (low byte 0)", [](Module& m) { m.channelField = 256; },
        XmLoadError::BadChannelCount);
    add(
        "17 samples",
        [](Module& m) {
            Instrument in;
            // The count is stated without giving the instrument any samples: 17 is one more than
            // the 16 that the program's rules allow, and the count alone has to be enough for the
            // refusal.
            in.sampleCount = 17;
            m.instruments.push_back(in);
        },
        XmLoadError::TooManySamples);
    add(
        "sample header size 41",
        [](Module& m) {
            Instrument in = instrumentWithSamples({eightBitSample(4)});
            // One more than the 40 bytes of a standard XM sample header.
            in.sampleHeaderSize = 41;
            m.instruments.push_back(in);
        },
        XmLoadError::BadSampleHeaderSize);
    Sample long8;
    // Lengths in the file are in bytes. At 8 bits a byte is one value, so this states exactly 2^22
    // values, one more than the longest that loads. No data is supplied, so the stated length is
    // what gets refused.
    long8.length = XmMaxSampleLength;
    cases.push_back({"8-bit sample of 2^22 samples", withSample(long8), XmLoadError::SampleTooLong});
    Sample long16;
    long16.sixteenBit = true;
    // A 16-bit value takes two bytes, so 2^23 bytes are needed to state the same 2^22 values.
    long16.length = 2 * XmMaxSampleLength;
    cases.push_back({"16-bit sample of 2^22 samples", withSample(long16), XmLoadError::SampleTooLong});
    // The failing instrument comes after a good one: the whole load fails.
    add(
        "second instrument bad",
        [](Module& m) {
            m.instruments.push_back(instrumentWithSamples({eightBitSample(4)}));
            Instrument bad;
            bad.sampleCount = 200;
            m.instruments.push_back(bad);
        },
        XmLoadError::TooManySamples);
    return cases;
}

// Deriving from LoaderTest brings its teardown, which releases the player's module after each
// case.
class LoaderFailure : public LoaderTest, public ::testing::WithParamInterface<FailureCase> {};

// Loads by the program's rules, the default of loadModule. Besides the reason, it checks that the
// reason has a text to show and that nothing stays allocated in the player's arena once the load
// has failed.
TEST_P(LoaderFailure, FailsWithItsReason) {
    EXPECT_FALSE(loadModule(GetParam().module));
    EXPECT_EQ(lastLoadError(), GetParam().error);
    EXPECT_STRNE(XmLoadErrorText(lastLoadError()), "");
    EXPECT_EQ(xmState.arena.bytes, 0u) << "a failed load releases the arena";
}

// GoogleTest accepts only letters, digits and underscores in these names, so the free text of each
// case goes through caseName first.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderFailure, ::testing::ValuesIn(failureCases()),
                         [](const auto& param) { return xmtest::caseName(param.param.name); });

// The other side of the two length cases above: one value fewer than the refused length must load.
// The sample's data is not in the file, so this also relies on a short file being accepted.
TEST_F(LoaderTest, LargestLengthsLoad) {
    for (bool sixteen : {false, true}) {
        SCOPED_TRACE(sixteen ? "16-bit" : "8-bit");
        Sample s;
        s.sixteenBit = sixteen;
        // The 16-bit length gets an odd byte on top: (2^22 - 1) x 2 + 1 = 8388607 bytes. Half of
        // that, rounded down, is 4194303 values, so the stray byte must neither add a value nor
        // push the sample over the limit.
        s.length = (XmMaxSampleLength - 1) * (sixteen ? 2 : 1) + (sixteen ? 1 : 0);
        ASSERT_TRUE(loadModule(withSample(s)));
        EXPECT_EQ(module().instruments[0].samples[0]->length, XmMaxSampleLength - 1);
        EXPECT_EQ(xmtest::moduleViolation(module()), "");
        XmReleaseModule();
    }
}

// Finds the exact limit by measuring: a first load shows how many bytes the module takes, then a
// limit one byte lower must fail and a limit of exactly that size must succeed. No size is written
// into the test, so it survives changes to the records.
TEST_F(LoaderTest, AllocationFailureFailsTheLoad) {
    const auto bytes = xmtest::writeXm(withSample(eightBitSample(1000)));
    ASSERT_TRUE(loadBytes(bytes));
    // Has to be read before the release, which gives the arena back.
    const std::size_t needed = xmState.arena.bytes;
    XmReleaseModule();
    EXPECT_FALSE(loadBytes(bytes, needed - 1));
    EXPECT_EQ(lastLoadError(), XmLoadError::OutOfMemory);
    EXPECT_TRUE(loadBytes(bytes, needed));
}

// Bytes past the end of the source read as zero, so every header field is 0 here. The pattern
// count and the song length are then both bad, and the expected error pins that the pattern count
// is the one reported.
TEST_F(LoaderTest, EmptySourceFails) {
    EXPECT_FALSE(loadBytes({}));
    EXPECT_EQ(lastLoadError(), XmLoadError::NoPatterns);
}

// A load on a reader, module and arena of the caller's own answers with its error and leaves
// the player's loaded module, arena, reader and error as they were, whether it succeeds or fails.
TEST_F(LoaderTest, ALoadOfItsOwnLeavesThePlayerAlone) {
    // Four channels here against 12 in the other module, so a load that wrote into the player's
    // module would show in the channel count.
    Module playing;
    playing.channelField = 4;
    loadChecked(playing);
    const std::size_t playerBytes = xmState.arena.bytes;
    // The address is kept as well as the values: a table that was freed and rebuilt with equal
    // contents would otherwise go unnoticed.
    const XmChannel* playerChannels = module().channels;

    struct Case {
        const char* name;
        std::uint32_t channels;
        XmLoadError error;
    };
    for (const Case& c :
         {Case{"loads", 12, XmLoadError::Ok}, Case{"fails", 0, XmLoadError::BadChannelCount}}) {
        SCOPED_TRACE(c.name);
        Module other = withSample(eightBitSample(100));
        other.channelField = c.channels;
        const auto bytes = xmtest::writeXm(other);
        // The steps a caller has to take itself: select the source, open the reader, create the
        // arena, load, then close the reader and destroy the arena. The byte vector is declared
        // before the reader and so outlives it.
        XmReader reader{};
        XmReaderSelect(reader, XmMemoryReader, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        XmReaderOpen(reader);
        XmModule loaded{};
        XmArena arena{};
        ASSERT_TRUE(XmArenaCreate(arena));
        EXPECT_EQ(XmLoadModule(reader, loaded, arena, XmProgramRules), c.error);
        if (c.error == XmLoadError::Ok) {
            EXPECT_EQ(loaded.channelCount, 12u);
            EXPECT_EQ(xmtest::moduleViolation(loaded), "");
            EXPECT_GT(arena.bytes, 0u);
        }
        // Both are done after a failed load as well, since the reader and the arena belong to the
        // caller whatever XmLoadModule answers.
        XmReaderClose(reader);
        XmArenaDestroy(arena);

        EXPECT_EQ(lastLoadError(), XmLoadError::Ok);
        EXPECT_EQ(module().channelCount, 4u);
        EXPECT_EQ(module().channels, playerChannels);
        EXPECT_EQ(xmState.arena.bytes, playerBytes);
        EXPECT_EQ(xmtest::moduleViolation(module()), "");
    }
}

// ---- Header and starting state ----------------------------------------------------------

TEST_F(LoaderTest, HeaderFieldsAndTiming) {
    Module m;
    m.channels = 6;
    m.orders = {0, 0, 0};
    m.restartPosition = 2;
    m.flags = 1;
    m.tempo = 12;
    m.bpm = 125;
    m.instruments.resize(3);
    loadChecked(m);
    EXPECT_EQ(module().channelCount, 6u);
    EXPECT_EQ(module().channelsInFile, 6u);
    EXPECT_EQ(module().songLength, 3u);
    EXPECT_EQ(module().restartPosition, 2u);
    EXPECT_EQ(module().instrumentCount, 3u);
    EXPECT_EQ(module().flags, 1u);
    EXPECT_EQ(module().defaultTempo, 12u);
    EXPECT_EQ(module().defaultBpm, 125u);
    EXPECT_EQ(module().ticksPerRow, 12u);
    EXPECT_EQ(module().samplesPerTick, 960u);
    EXPECT_EQ(module().globalVolume, 64u);
    EXPECT_EQ(module().globalVolumeSlideMemory, 0u);
    EXPECT_EQ(module().samplesLeftInTick, 0u);
    EXPECT_EQ(module().tickCounter, 0u);
    EXPECT_EQ(module().extraRowTicks, 0u);
    EXPECT_EQ(module().pendingOrderPosition, 0);
    EXPECT_EQ(module().pendingRow, 0);
}

// A tick lasts 120000 / bpm samples, rounded down: 125 gives 960, and 255 gives 470.58, so 470. A
// bpm of 0 gives the same as 1, which avoids a division by zero, and 1000 shows that values above
// 255 are not cut to a byte.
TEST_F(LoaderTest, SamplesPerTickFromBpm) {
    const std::pair<std::uint16_t, std::uint32_t> cases[] = {{125, 960}, {0, 120000}, {1, 120000},
                                                             {32, 3750}, {255, 470},  {1000, 120}};
    for (auto [bpm, frames] : cases) {
        SCOPED_TRACE(bpm);
        Module m;
        m.bpm = bpm;
        loadChecked(m);
        EXPECT_EQ(module().samplesPerTick, frames);
        XmReleaseModule();
    }
}

TEST_F(LoaderTest, ChannelFieldHighByteStartsTheGlobalVolumeSlideMemory) {
    Module m;
    m.channels = 4;
    // Low byte 4 is the channel count and high byte 3 the starting slide memory. The channels
    // field is set to 4 as well, so that the pattern cells are written for the count the loader
    // will read.
    m.channelField = 0x0304;
    loadChecked(m);
    EXPECT_EQ(module().channelCount, 4u);
    EXPECT_EQ(module().globalVolumeSlideMemory, 3u);
}

// Channel c owns voices 2c and 2c + 1. The first is current and steps by 1, the second has step 0,
// and neither has a sample yet.
TEST_F(LoaderTest, VoicePairsStartWithTheFirstVoiceCurrentAndSteppingByOne) {
    Module m;
    m.channels = 16;
    loadChecked(m);
    for (std::uint32_t c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        const XmVoice& first = module().voices[2 * c];
        const XmVoice& second = module().voices[2 * c + 1];
        EXPECT_EQ(module().channels[c].currentVoice, &first);
        EXPECT_EQ(first.stepWhole, 1u);
        EXPECT_EQ(first.stepFraction, 0u);
        EXPECT_EQ(second.stepWhole, 0u);
        EXPECT_EQ(first.sample, nullptr);
        EXPECT_EQ(second.sample, nullptr);
        EXPECT_EQ(module().channels[c].volume, 0);
        EXPECT_EQ(module().channels[c].instrumentIndex, 0u);
    }
    EXPECT_EQ(module().channels[5].currentVoice, module().voices + 10);
}

// Pins the order voices, channels, patterns, instruments with no gaps. Three channels make 6
// voices, so the channels start after 6 voice records; the default module has one pattern, so the
// instruments start one pattern record after the patterns. Byte pointers are used because the
// tables have different types.
TEST_F(LoaderTest, FixedTablesShareOneBlockInOrder) {
    Module m;
    m.channels = 3;
    m.instruments.resize(2);
    loadChecked(m);
    const auto* voices = reinterpret_cast<const unsigned char*>(module().voices);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(module().channels), voices + 6 * sizeof(XmVoice));
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(module().patterns),
              voices + 6 * sizeof(XmVoice) + 3 * sizeof(XmChannel));
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(module().instruments),
              reinterpret_cast<const unsigned char*>(module().patterns) + sizeof(XmPattern));
}

TEST_F(LoaderTest, ResetPlaybackRestoresTheStartingState) {
    Module m;
    m.channels = 2;
    m.tempo = 5;
    m.bpm = 150;
    loadChecked(m);
    XmModule& mod = xmState.module;
    // Voice 3 is the second of channel 1's pair (2 and 3). The reset has to bring it back to voice
    // 2, not just leave any valid voice there.
    mod.channels[1].currentVoice = mod.voices + 3;
    mod.channels[1].volume = 40;
    mod.voices[0].stepWhole = 7;
    mod.ticksPerRow = 2;
    mod.samplesPerTick = 1;
    mod.globalVolume = 3;
    mod.tickCounter = 4;
    mod.pendingOrderPosition = -1;
    mod.orderPosition = 9;
    // Every field changed above differs from its starting value, so one that the reset forgets
    // shows up below. The tempo comes back as 5 and the tick length is worked out again from bpm
    // 150: 120000 / 150 = 800.
    XmResetPlayback(xmState.module);
    EXPECT_EQ(mod.channels[1].currentVoice, mod.voices + 2);
    EXPECT_EQ(mod.channels[1].volume, 0);
    EXPECT_EQ(mod.voices[0].stepWhole, 1u);
    EXPECT_EQ(mod.ticksPerRow, 5u);
    EXPECT_EQ(mod.samplesPerTick, 800u);
    EXPECT_EQ(mod.globalVolume, 64u);
    EXPECT_EQ(mod.tickCounter, 0u);
    EXPECT_EQ(mod.pendingOrderPosition, 0);
    EXPECT_EQ(mod.orderPosition, 0u);
}

// Releasing the arena, by a failed load or after a song, leaves the module naming none of the
// released blocks; a reset then has nothing to put back and touches nothing.
TEST_F(LoaderTest, AReleasedModuleNamesNoReleasedBlock) {
    Module m;
    m.channels = 3;
    m.instruments.push_back(instrumentWithSamples({eightBitSample(8)}));
    Module broken = m;
    // 41 is the refused sample header size, met after the header and the tables' sizes are known,
    // so this load fails late with fields already filled in.
    broken.instruments[0].sampleHeaderSize = 41;
    struct Case {
        const char* name;
        const Module* module;
    };
    for (const Case& c : {Case{"after a song", &m}, Case{"after a failed load", &broken}}) {
        SCOPED_TRACE(c.name);
        // A failed load has already released its blocks, so the explicit release is for the song
        // that loaded. From here on both cases must look alike.
        if (loadModule(*c.module)) {
            EXPECT_TRUE(module().loaded);
            XmReleaseModule();
        }
        const XmModule& mod = module();
        EXPECT_FALSE(mod.loaded);
        EXPECT_EQ(mod.patterns, nullptr);
        EXPECT_EQ(mod.instruments, nullptr);
        EXPECT_EQ(mod.voices, nullptr);
        EXPECT_EQ(mod.channels, nullptr);
        // A marker: a reset that did its work on an unloaded module would set this to 0, and would
        // also have to go through the null tables.
        xmState.module.orderPosition = 5;
        XmResetPlayback(xmState.module);
        EXPECT_EQ(mod.orderPosition, 5u) << "no module: nothing to reset";
        EXPECT_EQ(mod.channelCount, 3u) << "the header fields stay for a report";
    }
}

// ---- Patterns ---------------------------------------------------------------------------

TEST_F(LoaderTest, OrderTableNamesMissingPatternSlots) {
    Module m;
    m.patterns.assign(8, Pattern{});
    m.orders = {0, 1, 10, 2};
    m.orders.resize(20, 200);  // entries past the song length do not count
    m.songLength = 4;
    loadChecked(m);
    ASSERT_EQ(module().patternCount, 11u);
    for (std::uint32_t p = 8; p < 11; ++p) {
        SCOPED_TRACE(p);
        const XmPattern& pattern = module().patterns[p];
        EXPECT_EQ(pattern.rowCount, 64u);
        EXPECT_EQ(pattern.packedSize, 0u);
        for (std::size_t i = 0; i < 64u * m.channels; ++i) EXPECT_EQ(pattern.cells[i].note, 0u);
    }
}

// The opposite case: the order names only pattern 0, yet the file's own count of 3 stands and the
// last pattern's cells are read.
TEST_F(LoaderTest, PatternsTheOrderNeverNamesAreLoaded) {
    Module m;
    m.patterns.assign(3, Pattern{});
    m.patterns[2] = xmtest::pattern(2, {Cell{49, 0, 0x40, 0xF, 3}});
    m.orders = {0};
    loadChecked(m);
    EXPECT_EQ(module().patternCount, 3u);
    EXPECT_EQ(module().patterns[2].rowCount, 2u);
    EXPECT_EQ(module().patterns[2].cells[0].note, 49u);
}

// The same cells, written plain, masked and mixed, read back cell for cell; the cell of row r
// and channel c is number r x channels + c.
TEST_F(LoaderTest, CellsReadBackInEveryPacking) {
    // Eight cells make 2 rows of 4 channels. They mix full and empty cells with cells that set few
    // fields, so that a masked cell has fields to leave out.
    const std::vector<Cell> cells = {
        {1, 1, 0x10, 0x0C, 0x20}, {},
        {97, 0, 0, 0, 0},         {0, 0, 0, 0x0F, 0x7D},
        {0, 2, 0, 0, 0},          {96, 2, 0xFF, 0x21, 0x12},
        {0, 0, 0xC8, 0, 0},       {12, 0, 0, 0, 0xFF},
    };
    for (CellPacking packing : {CellPacking::Plain, CellPacking::Masked, CellPacking::Mixed}) {
        SCOPED_TRACE(static_cast<int>(packing));
        Module m;
        m.channels = 4;
        m.patterns = {xmtest::pattern(2, cells, packing), xmtest::pattern(1, {Cell{5, 1, 0, 0, 0}}, packing)};
        m.orders = {0, 1};
        // The cells name instruments up to 2. With fewer instruments in the module those numbers
        // would read back as 0 and the comparison would fail.
        m.instruments.resize(2);
        loadChecked(m);
        const XmPattern& pattern = module().patterns[0];
        ASSERT_EQ(pattern.rowCount, 2u);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            const XmCell& c = pattern.cells[i];
            EXPECT_EQ((Cell{c.note, c.instrument, c.volume, c.effect, c.parameter}), cells[i]);
        }
        // The next pattern header follows the last byte read for the last cell.
        EXPECT_EQ(module().patterns[1].cells[0].note, 5u);
        XmReleaseModule();
    }
}

// The limit is the low byte of the instrument field: 0x105 allows cell numbers up to 5, so 5 stays
// and 6 becomes 0. The module's instrumentCount still keeps the whole field, 0x105.
TEST_F(LoaderTest, InstrumentNumbersAboveTheCountReadAsZero) {
    struct Case {
        const char* name;
        std::uint16_t instrumentField;
        std::size_t instrumentsWritten;
        std::uint8_t cellInstrument;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"200 of 26", 26, 26, 200, 0},
        {"26 of 26", 26, 26, 26, 26},
        {"27 of 26", 26, 26, 27, 0},
        {"1 of none", 0, 0, 1, 0},
        {"5 of 0x105 (low byte 5)", 0x105, 5, 5, 5},
        {"6 of 0x105", 0x105, 5, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Module m;
        m.patterns = {xmtest::pattern(1, {Cell{1, c.cellInstrument, 0, 0, 0}}, CellPacking::Masked)};
        m.instruments.resize(c.instrumentsWritten);
        m.instrumentField = c.instrumentField;
        loadChecked(m);
        EXPECT_EQ(module().patterns[0].cells[0].instrument, c.expected);
        EXPECT_EQ(module().instrumentCount, c.instrumentField);
        XmReleaseModule();
    }
}

TEST_F(LoaderTest, PackedSizeZeroReadsNoData) {
    Module m;
    Pattern empty = xmtest::pattern(32);
    // Writes the header with packed size 0 and no cell bytes, so the next pattern header follows
    // at once. The loader must still make all 32 empty rows; cell 31 x 4 + 3 = 127 is the last of
    // them.
    empty.writeData = false;
    m.patterns = {empty, xmtest::pattern(1, {Cell{7, 0, 0, 0, 0}})};
    m.orders = {0, 1};
    loadChecked(m);
    EXPECT_EQ(module().patterns[0].rowCount, 32u);
    EXPECT_EQ(module().patterns[0].cells[31 * 4 + 3].note, 0u);
    EXPECT_EQ(module().patterns[1].cells[0].note, 7u);
}

// Holds for the program's rules, which loadChecked uses. The cells are read by their own packing
// until the pattern is full, so both notes survive a size of 1 and the next header is still found.
// The tool's rules treat the size as binding instead.
TEST_F(LoaderTest, PackedSizeNeitherBoundsNorSkipsTheCells) {
    Module m;
    Pattern first = xmtest::pattern(1, {Cell{3, 0, 0, 0, 0}, Cell{4, 0, 0, 0, 0}});
    first.packedSize = 1;  // wrong, and ignored
    m.patterns = {first, xmtest::pattern(1, {Cell{8, 0, 0, 0, 0}})};
    m.orders = {0, 1};
    loadChecked(m);
    EXPECT_EQ(module().patterns[0].cells[1].note, 4u);
    EXPECT_EQ(module().patterns[1].cells[0].note, 8u);
}

TEST_F(LoaderTest, PatternOfZeroRowsPlaysOneEmptyRow) {
    for (bool data : {false, true}) {
        SCOPED_TRACE(data ? "packed size given" : "packed size 0");
        Module m;
        Pattern zero = xmtest::pattern(0);
        zero.writeData = false;
        // Claims 10 bytes that are not in the file. With no rows there are no cells to read, so
        // nothing may be skipped either, or the second pattern's header would be missed.
        if (data) zero.packedSize = 10;
        m.patterns = {zero, xmtest::pattern(1, {Cell{9, 0, 0, 0, 0}})};
        m.orders = {0, 1};
        loadChecked(m);
        EXPECT_EQ(module().patterns[0].rowCount, 1u);
        EXPECT_EQ(module().patterns[0].cells[0].note, 0u);
        EXPECT_EQ(module().patterns[1].cells[0].note, 9u);
        XmReleaseModule();
    }
}

TEST_F(LoaderTest, HeaderSizeSetsWherePatternsStart) {
    Module m;
    // The size is counted from offset 60, where the field itself stands, so the patterns start at
    // 360 instead of the usual 60 + 276 = 336.
    m.headerSize = 300;  // 24 extra bytes after the order table are skipped
    m.patterns = {xmtest::pattern(1, {Cell{11, 0, 0, 0, 0}})};
    loadChecked(m);
    EXPECT_EQ(module().patterns[0].cells[0].note, 11u);
}

TEST_F(LoaderTest, FileThatEndsEarlyLoadsWithEmptyRest) {
    Module m;
    m.patterns = {xmtest::pattern(4, {Cell{1, 1, 0, 0, 0}}), xmtest::pattern(64)};
    m.orders = {0, 1};
    Sample s = eightBitSample(100);
    m.instruments = {instrumentWithSamples({s})};
    auto bytes = xmtest::writeXm(m);
    // The cuts fall in different parts: nothing at all, the order table, the first pattern's
    // header (336 to 344), its cells, the middle of the sample data and its last byte.
    for (std::size_t cut : {std::size_t{0}, std::size_t{100}, std::size_t{340}, std::size_t{350},
                            bytes.size() - 50, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        std::vector<std::uint8_t> shortBytes(bytes.begin(), bytes.begin() + cut);
        // Either outcome is accepted, because where the file is cut decides it. A load that
        // succeeds must keep the module's invariants, and one that fails must give a reason.
        if (loadBytes(shortBytes)) {
            EXPECT_EQ(xmtest::moduleViolation(module()), "");
        } else {
            EXPECT_NE(lastLoadError(), XmLoadError::Ok);
        }
        XmReleaseModule();
    }
}

TEST_F(LoaderTest, SizeLargerThanTheModuleLoadsTheSame) {
    Module m;
    m.patterns = {xmtest::pattern(2, {Cell{1, 1, 0, 0, 0}})};
    m.instruments = {instrumentWithSamples({eightBitSample(50)})};
    auto bytes = xmtest::writeXm(m);
    ASSERT_TRUE(loadBytes(bytes));
    const std::size_t exactBytes = xmState.arena.bytes;
    // Copied out, since the release below frees the block it points into. The range is the
    // sample's 50 values and the 3 spare ones after them, where bytes read past the sample's end
    // would show.
    const std::vector<std::int16_t> exactData(module().instruments[0].samples[0]->data(),
                                              module().instruments[0].samples[0]->data() + 53);
    XmReleaseModule();
    bytes.resize(bytes.size() + 4096, 0x5A);
    // Passes a size 1000 bytes beyond the module, all filled with 0x5A. Arena use and sample
    // values must match the exact-size load, so the size given only bounds reading and does not
    // decide how much is loaded.
    ASSERT_TRUE(loadBytes(std::span(bytes).first(bytes.size() - 4096 + 1000)));
    EXPECT_EQ(xmState.arena.bytes, exactBytes);
    const XmSample* s = module().instruments[0].samples[0];
    EXPECT_EQ(std::vector<std::int16_t>(s->data(), s->data() + 53), exactData);
}

}  // namespace
