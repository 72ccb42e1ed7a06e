// Pattern data: a 9-byte header per pattern (header length, ignored; packing type, ignored;
// row count; packed size), then the cells, each either five plain bytes (note first, bit 7
// clear) or a mask byte (bit 7 set) followed by the fields whose bits 0..4 it sets.

#include <array>

#include "player/loader/xm_alloc.h"
#include "player/loader/xm_load_steps.h"
#include "player/loader/xm_reader.h"

namespace {

constexpr std::uint32_t kPatternHeaderBytes = 9;
constexpr std::uint16_t kOrderOnlyRows = 64;
constexpr std::uint8_t kMaskByte = 0x80;

constexpr std::array<std::uint8_t XmCell::*, 5> kMaskedFields{
    &XmCell::note, &XmCell::instrument, &XmCell::volume, &XmCell::effect, &XmCell::parameter};

XmCell* AllocateCells(const XmModule& module, std::uint32_t rows) {
    const std::size_t cells = std::size_t{rows} * module.channelCount;
    return static_cast<XmCell*>(XmAlloc(cells * sizeof(XmCell)));
}

std::uint8_t ReadByte() {
    unsigned char byte = 0;
    XmRead(&byte, 1);
    return byte;
}

void UnpackCell(const XmModule& module, XmCell& cell) {
    const std::uint8_t first = ReadByte();
    if (first & kMaskByte) {
        for (std::size_t bit = 0; bit < kMaskedFields.size(); ++bit)
            if (first >> bit & 1u) cell.*kMaskedFields[bit] = ReadByte();
    } else {
        std::array<unsigned char, 4> rest{};
        XmRead(rest.data(), 4);
        cell = XmCell{first, rest[0], rest[1], rest[2], rest[3]};
    }
    if (cell.instrument > XmInstrumentsUsed(module)) cell.instrument = 0;
}

// Once the source has ended, every further cell reads as an empty cell of five bytes (a first
// byte of 0 is a note, so four more bytes follow); the cells are zero already, and only the
// read position has to move as those reads would move it (a memory source counts them).
void ReadPastTheEnd(std::size_t cells) {
    XmReaderPassEnd(std::uint64_t{cells} * sizeof(XmCell));
}

// A pattern header that gives 0 rows has no cell to fill and nothing is unpacked for it, but
// the song-position rules always play row 0: such a pattern is given one empty row.
bool LoadPattern(const XmModule& module, XmPattern& pattern) {
    std::array<unsigned char, kPatternHeaderBytes> header{};
    XmRead(header.data(), kPatternHeaderBytes);
    const std::uint16_t rows = XmLe16(header.data() + 5);
    pattern.packedSize = XmLe16(header.data() + 7);
    pattern.rowCount = rows == 0 ? 1 : rows;
    pattern.cells = AllocateCells(module, pattern.rowCount);
    if (pattern.cells == nullptr) return XmLoadFail(XmLoadError::OutOfMemory);
    if (pattern.packedSize == 0) return true;
    // The packed size neither bounds nor skips the data: exactly rows x channels cells are read.
    const std::size_t cells = std::size_t{rows} * module.channelCount;
    for (std::size_t i = 0; i < cells; ++i) {
        if (XmReaderAtEnd()) {
            ReadPastTheEnd(cells - i);
            break;
        }
        UnpackCell(module, pattern.cells[i]);
    }
    return true;
}

}  // namespace

bool XmLoadPatterns(XmModule& module, std::uint32_t patternsInFile) {
    for (std::uint32_t p = 0; p < patternsInFile; ++p)
        if (!LoadPattern(module, module.patterns[p])) return false;
    // Slots that only the order table names play as 64 empty rows.
    for (std::uint32_t p = patternsInFile; p < module.patternCount; ++p) {
        XmPattern& pattern = module.patterns[p];
        pattern.rowCount = kOrderOnlyRows;
        pattern.packedSize = 0;
        pattern.cells = AllocateCells(module, kOrderOnlyRows);
        if (pattern.cells == nullptr) return XmLoadFail(XmLoadError::OutOfMemory);
    }
    return true;
}
