// Pattern data: a 9-byte header per pattern (header length, ignored; packing type, ignored;
// row count, 2 bytes; packed size), in the 1.02 layout an 8-byte one (the row count in one byte,
// stored minus one), then the cells, each either five plain bytes (note first, bit 7
// clear) or a mask byte (bit 7 set) followed by the fields whose bits 0..4 it sets.

#include <array>

#include "player/loader/xm_alloc.h"
#include "player/loader/xm_load_steps.h"
#include "player/loader/xm_reader.h"

namespace {

// Where a pattern header keeps its fields.
struct PatternHeaderForm {
    std::uint32_t bytes;
    std::uint32_t packedSizeOffset;
    bool rowsInOneByte;  // at offset 5, stored minus one; else two bytes at offset 5
};
constexpr PatternHeaderForm kPatternHeader{9, 7, false};
constexpr PatternHeaderForm kShortPatternHeader{8, 6, true};
constexpr std::uint32_t kRowCountOffset = 5;
constexpr std::uint32_t kLongestPatternHeader = 9;
constexpr std::uint16_t kOrderOnlyRows = 64;
constexpr std::uint8_t kMaskByte = 0x80;

constexpr std::array<std::uint8_t XmCell::*, 5> kMaskedFields{
    &XmCell::note, &XmCell::instrument, &XmCell::volume, &XmCell::effect, &XmCell::parameter};

XmCell* AllocateCells(XmLoadContext& load, std::uint32_t rows) {
    const std::size_t cells = std::size_t{rows} * load.module.channelCount;
    return static_cast<XmCell*>(XmAlloc(load.arena, cells * sizeof(XmCell)));
}

std::uint8_t ReadByte(XmReader& reader) {
    unsigned char byte = 0;
    XmRead(reader, &byte, 1);
    return byte;
}

// Returns the bytes the cell took.
std::uint32_t UnpackCell(XmLoadContext& load, XmCell& cell) {
    std::uint32_t bytes = 1;
    const std::uint8_t first = ReadByte(load.reader);
    if (first & kMaskByte) {
        for (std::size_t bit = 0; bit < kMaskedFields.size(); ++bit) {
            if (first >> bit & 1u) {
                cell.*kMaskedFields[bit] = ReadByte(load.reader);
                ++bytes;
            }
        }
    } else {
        std::array<unsigned char, 4> rest{};
        XmRead(load.reader, rest.data(), 4);
        cell = XmCell{first, rest[0], rest[1], rest[2], rest[3]};
        bytes += 4;
    }
    if (cell.instrument > XmInstrumentsUsed(load.module)) cell.instrument = 0;
    return bytes;
}

// Once the source has ended, every further cell reads as an empty cell of five bytes (a first
// byte of 0 is a note, so four more bytes follow); the cells are zero already, and only the
// read position has to move as those reads would move it (a memory source counts them).
void ReadPastTheEnd(XmReader& reader, std::size_t cells) {
    XmReaderPassEnd(reader, std::uint64_t{cells} * sizeof(XmCell));
}

// A pattern header that gives 0 rows has no cell to fill and nothing is unpacked for it, but
// the song-position rules always play row 0: such a pattern is given one empty row.
bool LoadPattern(XmLoadContext& load, XmPattern& pattern, const PatternHeaderForm& form) {
    const bool boundByPackedSize = load.rules.patternsByPackedSize;
    std::array<unsigned char, kLongestPatternHeader> header{};
    XmRead(load.reader, header.data(), form.bytes);
    const std::uint16_t rows = form.rowsInOneByte ? static_cast<std::uint16_t>(header[kRowCountOffset] + 1)
                                                  : XmLe16(header.data() + kRowCountOffset);
    pattern.packedSize = XmLe16(header.data() + form.packedSizeOffset);
    pattern.rowCount = rows == 0 ? 1 : rows;
    pattern.cells = AllocateCells(load, pattern.rowCount);
    if (pattern.cells == nullptr) return XmLoadFail(load, XmLoadError::OutOfMemory);
    if (pattern.packedSize == 0) return true;
    // Without boundByPackedSize the packed size neither bounds nor skips the data: exactly rows x
    // channels cells are read. With it, cells are read only from the packed bytes (the rest stay
    // empty), and the next pattern starts right after them, as the tracker that wrote the file
    // reads it back, even when the cells took fewer or more bytes.
    const std::size_t cells = std::size_t{rows} * load.module.channelCount;
    std::uint32_t used = 0;
    for (std::size_t i = 0; i < cells && (!boundByPackedSize || used < pattern.packedSize); ++i) {
        if (XmReaderAtEnd(load.reader)) {
            if (!boundByPackedSize) ReadPastTheEnd(load.reader, cells - i);
            break;
        }
        used += UnpackCell(load, pattern.cells[i]);
    }
    if (boundByPackedSize) XmSeek(load.reader, std::int64_t{pattern.packedSize} - used, XmSeekFrom::Current);
    return true;
}

}  // namespace

bool XmLoadPatterns(XmLoadContext& load, std::uint32_t patternsInFile, const XmFileLayout& layout) {
    XmModule& module = load.module;
    const PatternHeaderForm& form = layout.shortPatternHeaders ? kShortPatternHeader : kPatternHeader;
    for (std::uint32_t p = 0; p < patternsInFile; ++p)
        if (!LoadPattern(load, module.patterns[p], form)) return false;
    // Slots that only the order table names play as 64 empty rows.
    for (std::uint32_t p = patternsInFile; p < module.patternCount; ++p) {
        XmPattern& pattern = module.patterns[p];
        pattern.rowCount = kOrderOnlyRows;
        pattern.packedSize = 0;
        pattern.cells = AllocateCells(load, kOrderOnlyRows);
        if (pattern.cells == nullptr) return XmLoadFail(load, XmLoadError::OutOfMemory);
    }
    return true;
}
