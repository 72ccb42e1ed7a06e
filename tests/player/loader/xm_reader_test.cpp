// The readers' read and seek rules, the named-blob lookup, the file source and the arena.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "player/loader/xm_blobs.h"
#include "tests/player/loader/xm_load_support.h"

namespace {

const std::vector<std::uint8_t> kBytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Fixture around a single reader: a test selects a source, opens it and then drives it through
// read() and XmSeek, checking position() or the bytes that came back.
class ReaderTest : public ::testing::Test {
  protected:
    // The blob lookup and the loaded module live outside the fixture, so they are reset here. A
    // lookup left behind would still answer in NoLookupMeansAnEmptySource, which counts on there
    // being none.
    void TearDown() override {
        XmReaderClose(reader_);
        XmReaderSelect(reader_, XmMemoryReader, nullptr, 0);
        XmSetBlobLookup(nullptr);
        XmReleaseModule();
    }
    // Also serves to switch a reader that was on another source over to memory: opening starts
    // again at position 0, whatever was read before.
    void openMemory(const std::vector<std::uint8_t>& bytes) {
        XmReaderSelect(reader_, XmMemoryReader, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        XmReaderOpen(reader_);
    }
    // Reads `count` bytes into a buffer prefilled with 0xEE.
    std::vector<std::uint8_t> read(std::uint32_t count) {
        // 0xEE occurs in none of the small sources used here, so a byte that still has this value
        // was not written by the read.
        std::vector<std::uint8_t> buffer(count, 0xEE);
        XmRead(reader_, buffer.data(), count);
        return buffer;
    }
    std::int64_t position() const { return reader_.position; }
    XmReader reader_{};
};

TEST_F(ReaderTest, MemoryReadCopiesWhatIsLeftAndMovesByTheFullCount) {
    openMemory(kBytes);
    EXPECT_EQ(read(4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(position(), 4);
    // A short read copies the 6 bytes left and leaves the rest of the destination as it was.
    EXPECT_EQ(read(8), (std::vector<std::uint8_t>{5, 6, 7, 8, 9, 10, 0xEE, 0xEE}));
    EXPECT_EQ(position(), 12);
    // Position 12 is already past the 10 bytes: nothing is copied, yet the position still moves by
    // 3 to 15.
    EXPECT_EQ(read(3), (std::vector<std::uint8_t>{0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(position(), 15);
    // Counts calls, not missing bytes: the reads of 8 and of 3 fell short, the first read of 4 did
    // not.
    EXPECT_EQ(reader_.shortReads, 2u);
}

TEST_F(ReaderTest, MemorySeekTakesOnlyPositionsWithinTheData) {
    struct Case {
        const char* name;
        std::int64_t start;
        std::int64_t distance;
        XmSeekFrom from;
        std::int64_t expected;
    };
    // A refused seek leaves the position where it was. The end itself counts as within the data,
    // so 10 is accepted and 11 is not. From 12, a step of -4 gives 8 and is taken; from 15 it
    // gives 11 and is refused. Cut to 32 bits, 2^32 + 4 would become 4, a valid position, so the
    // expected 3 shows that the full 64-bit value is compared.
    const Case cases[] = {
        {"absolute inside", 0, 7, XmSeekFrom::Start, 7},
        {"absolute at the end", 3, 10, XmSeekFrom::Start, 10},
        {"absolute past the end", 3, 11, XmSeekFrom::Start, 3},
        {"absolute negative", 3, -1, XmSeekFrom::Start, 3},
        {"relative back", 6, -4, XmSeekFrom::Current, 2},
        {"relative before the start", 2, -3, XmSeekFrom::Current, 2},
        {"relative past the end", 8, 3, XmSeekFrom::Current, 8},
        {"relative from past the end back inside", 12, -4, XmSeekFrom::Current, 8},
        {"relative from past the end, still past", 15, -4, XmSeekFrom::Current, 15},
        {"absolute 2^32 + 4 does not wrap", 3, (std::int64_t{1} << 32) + 4, XmSeekFrom::Start, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMemory(kBytes);
        XmRead(reader_, nullptr, 0);
        // Set directly, so that a case can start past the end (12 or 15) without reads to get
        // there.
        reader_.position = c.start;
        XmSeek(reader_, c.distance, c.from);
        EXPECT_EQ(position(), c.expected);
    }
}

TEST_F(ReaderTest, NamedBlobSource) {
    // Static so that the lambda below can use it without a capture.
    static const std::vector<std::uint8_t> blob = {'X', 'M', '!', 0};
    XmSetBlobLookup([](const char* name, const void** data, std::uint32_t* size) {
        if (std::strcmp(name, "MEKANOR_XM") != 0) return false;
        *data = blob.data();
        *size = static_cast<std::uint32_t>(blob.size());
        return true;
    });
    // The parameter is 0 here, so the four readable bytes get their size from the lookup, not from
    // this call.
    XmReaderSelect(reader_, XmBlobReader, "MEKANOR_XM", 0);
    XmReaderOpen(reader_);
    EXPECT_FALSE(reader_.openFailed);
    EXPECT_EQ(read(6), (std::vector<std::uint8_t>{'X', 'M', '!', 0, 0xEE, 0xEE}));
    XmSeek(reader_, 1, XmSeekFrom::Start);
    EXPECT_EQ(read(1), (std::vector<std::uint8_t>{'M'}));

    // The lookup returns false for this name. The open then fails, and reads copy nothing instead
    // of going on with the previous blob.
    XmReaderSelect(reader_, XmBlobReader, "OTHER", 0);
    XmReaderOpen(reader_);
    EXPECT_TRUE(reader_.openFailed);
    EXPECT_EQ(read(2), (std::vector<std::uint8_t>{0xEE, 0xEE}));
}

TEST_F(ReaderTest, NoLookupMeansAnEmptySource) {
    XmReaderSelect(reader_, XmBlobReader, "MEKANOR_XM", 0);
    XmReaderOpen(reader_);
    EXPECT_TRUE(reader_.openFailed);
    EXPECT_EQ(read(1), (std::vector<std::uint8_t>{0xEE}));
}

// Bit 0 chooses memory and wins over bit 1, so 3 is still memory. Bit 1 alone chooses a file. With
// neither set the source is a blob, and other bits such as 8 and 16 do not change that.
TEST_F(ReaderTest, FlagsChooseTheSourceKind) {
    EXPECT_EQ(&XmReaderForFlags(1), &XmMemoryReader);
    EXPECT_EQ(&XmReaderForFlags(3), &XmMemoryReader);
    EXPECT_EQ(&XmReaderForFlags(2), &XmFileReader);
    EXPECT_EQ(&XmReaderForFlags(0), &XmBlobReader);
    EXPECT_EQ(&XmReaderForFlags(8 | 16), &XmBlobReader);
}

class FileReaderTest : public ReaderTest {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture do not share a file within
        // a run.
        path_ = (std::filesystem::temp_directory_path() /
                 ("xm_reader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
    }
    // The base class closes the reader first, because some platforms refuse to remove a file that
    // is still open. Removing a path that was never written is no error, which
    // MissingFileIsAnEmptySourceAndFailsTheLoad needs.
    void TearDown() override {
        ReaderTest::TearDown();
        std::filesystem::remove(path_);
    }
    void write(const std::vector<std::uint8_t>& bytes) {
        // Binary mode matters: kBytes ends in 10, the newline character, which text mode may
        // expand to two bytes. The stream closes on return, so the data is in the file before a
        // reader opens it.
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string path_;
};

TEST_F(FileReaderTest, ReadsAndSeeksAFile) {
    write(kBytes);
    XmReaderSelect(reader_, XmFileReader, path_.c_str(), 0);
    XmReaderOpen(reader_);
    EXPECT_FALSE(reader_.openFailed);
    EXPECT_EQ(read(3), (std::vector<std::uint8_t>{1, 2, 3}));
    // Three bytes were read, so this goes from offset 3 to offset 1, where the value 2 is stored.
    XmSeek(reader_, -2, XmSeekFrom::Current);
    EXPECT_EQ(read(2), (std::vector<std::uint8_t>{2, 3}));
    XmSeek(reader_, -100, XmSeekFrom::Current);  // before the start: refused
    EXPECT_EQ(read(1), (std::vector<std::uint8_t>{4}));
    XmSeek(reader_, -1, XmSeekFrom::Start);  // refused too
    EXPECT_EQ(read(1), (std::vector<std::uint8_t>{5}));
    XmSeek(reader_, 8, XmSeekFrom::Start);
    EXPECT_EQ(read(4), (std::vector<std::uint8_t>{9, 10, 0xEE, 0xEE}));
    XmSeek(reader_, 100, XmSeekFrom::Start);  // past the end: allowed, reads nothing
    EXPECT_EQ(read(1), (std::vector<std::uint8_t>{0xEE}));
    // An absolute seek brings the reader back after a position past the end and a read that got
    // nothing.
    XmSeek(reader_, 5, XmSeekFrom::Start);
    EXPECT_EQ(read(1), (std::vector<std::uint8_t>{6}));
    XmReaderClose(reader_);
    EXPECT_EQ(reader_.file, nullptr);
}

// Past the end, a memory read still moves the position by its count while a file read does not,
// so a later relative seek lands differently (which is how a cut-short module can load from
// memory and read otherwise from a file).
TEST_F(FileReaderTest, ReadsPastTheEndMoveOnlyTheMemoryPosition) {
    write(kBytes);
    XmReaderSelect(reader_, XmFileReader, path_.c_str(), 0);
    XmReaderOpen(reader_);
    read(12);
    // The file stopped at offset 10 although 12 bytes were asked for, so this lands on 6.
    XmSeek(reader_, -4, XmSeekFrom::Current);
    EXPECT_EQ(read(2), (std::vector<std::uint8_t>{7, 8}));
    openMemory(kBytes);
    read(12);
    // The memory position did go to 12, so the same step lands on 8.
    XmSeek(reader_, -4, XmSeekFrom::Current);
    EXPECT_EQ(read(2), (std::vector<std::uint8_t>{9, 10}));
}

TEST_F(FileReaderTest, PassingTheEndMovesLikeReadsWould) {
    openMemory(kBytes);
    EXPECT_FALSE(XmReaderAtEnd(reader_));
    read(10);
    EXPECT_TRUE(XmReaderAtEnd(reader_));
    // Moves the memory position as a read of 25 bytes would, from 10 to 35; the seek by -30 then
    // lands on 5.
    XmReaderPassEnd(reader_, 25);
    EXPECT_EQ(position(), 35);
    XmSeek(reader_, -30, XmSeekFrom::Current);
    EXPECT_FALSE(XmReaderAtEnd(reader_));
    EXPECT_EQ(read(1), (std::vector<std::uint8_t>{6}));

    write(kBytes);
    XmReaderSelect(reader_, XmFileReader, path_.c_str(), 0);
    XmReaderOpen(reader_);
    read(11);
    EXPECT_TRUE(XmReaderAtEnd(reader_));
    // For a file this moves nothing, as a read at the end would not: the offset stays 10, and the
    // seek by -3 lands on 7.
    XmReaderPassEnd(reader_, 25);
    XmSeek(reader_, -3, XmSeekFrom::Current);
    EXPECT_FALSE(XmReaderAtEnd(reader_));
    EXPECT_EQ(read(1), (std::vector<std::uint8_t>{8}));
}

TEST_F(FileReaderTest, MissingFileIsAnEmptySourceAndFailsTheLoad) {
    // No write() came before this, so the path names no file.
    EXPECT_FALSE(loadSource(XmFileReader, path_.c_str(), 0));
    EXPECT_EQ(lastLoadError(), XmLoadError::SourceNotOpened);
}

// The same module from memory, from a named blob and from a file gives the same module.
TEST_F(FileReaderTest, ThreeSourcesLoadTheSameModule) {
    xmtest::Module m;
    m.patterns = {xmtest::pattern(3, {xmtest::Cell{1, 1, 0x30, 0, 0}})};
    xmtest::Instrument in;
    xmtest::Sample s;
    s.data = xmtest::eightBitData({1, 2, 3, 4});
    s.loopKind = 1;
    s.loopLength = 4;
    in.samples = {s};
    in.headerSize = 29 + 212;  // a record whose header size makes the loader seek back
    m.instruments = {xmtest::Instrument{}, in};
    static std::vector<std::uint8_t> bytes;
    bytes = xmtest::writeXm(m);
    write(bytes);
    // Answers to any name; only the data matters in this test.
    XmSetBlobLookup([](const char*, const void** data, std::uint32_t* size) {
        *data = bytes.data();
        *size = static_cast<std::uint32_t>(bytes.size());
        return true;
    });
    struct Source {
        const char* name;
        const XmReaderOps* ops;
        const void* source;
        std::uint32_t parameter;
    };
    const Source sources[] = {
        {"memory", &XmMemoryReader, bytes.data(), static_cast<std::uint32_t>(bytes.size())},
        {"blob", &XmBlobReader, "MEKANOR_XM", 0},
        {"file", &XmFileReader, path_.c_str(), 0}};
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        ASSERT_TRUE(loadSource(*source.ops, source.source, source.parameter));
        EXPECT_EQ(xmtest::moduleViolation(xmState.module), "");
        EXPECT_EQ(xmState.module.patterns[0].cells[0].volume, 0x30u);
        const XmSample* loaded = xmState.module.instruments[1].samples[0];
        ASSERT_NE(loaded, nullptr);
        // The stored 8-bit values are scaled by 256 when loaded, so the last one, 4, becomes 1024.
        EXPECT_EQ(loaded->data()[3], 4 * 256);
        // One element past the four sample values: it repeats the value at the loop start, 1 *
        // 256.
        EXPECT_EQ(loaded->data()[4], 256);  // forward-loop guard
        // Released on each pass, so that the next source is not checked against a module left by
        // the one before.
        XmReleaseModule();
    }
}

// ---- The arena --------------------------------------------------------------------------

TEST(Arena, HandsOutZeroFilledAlignedBlocksWithinItsBudget) {
    XmArena arena{};
    EXPECT_EQ(XmAlloc(arena, 16), nullptr) << "no arena yet";
    ASSERT_TRUE(XmArenaCreate(arena, 1000));
    auto* a = static_cast<unsigned char*>(XmAlloc(arena, 600));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
    for (int i = 0; i < 600; ++i) ASSERT_EQ(a[i], 0);
    std::memset(a, 0xFF, 600);
    // 600 + 401 is one byte over the budget. The refusal must not use up any of it, as the next
    // request takes exactly the 400 bytes left.
    EXPECT_EQ(XmAlloc(arena, 401), nullptr);
    EXPECT_NE(XmAlloc(arena, 400), nullptr);
    // Counts the sizes asked for, 600 + 400, without padding or bookkeeping.
    EXPECT_EQ(arena.bytes, 1000u);
    EXPECT_EQ(XmAlloc(arena, 1), nullptr);
    // Added to the 1000 bytes in use, this size would wrap round to 999 and seem to fit, so the
    // limit has to be tested without that overflow.
    EXPECT_EQ(XmAlloc(arena, static_cast<std::size_t>(-1)), nullptr);
    XmArenaDestroy(arena);
    EXPECT_EQ(arena.bytes, 0u);
    EXPECT_EQ(XmAlloc(arena, 1), nullptr) << "destroyed";
    XmArenaDestroy(arena);  // twice is fine
}

TEST(Arena, UnlimitedArenaRefusesImpossibleSizes) {
    XmArena arena{};
    // A budget of 0 means no limit, not an arena without room.
    ASSERT_TRUE(XmArenaCreate(arena, 0));
    EXPECT_NE(XmAlloc(arena, 1 << 20), nullptr);
    // Close enough to the largest size that adding a small header or rounding up for alignment
    // could wrap to a tiny number.
    EXPECT_EQ(XmAlloc(arena, static_cast<std::size_t>(-1) - 8), nullptr);
    XmArenaDestroy(arena);
}

}  // namespace
