/*
 * Finds a pattern by order position and a cell by row and channel, returning static empty records
 * when an index is out of range.
 */
#include "player/sequencer/xm_song_cells.h"

namespace {

const XmCell kEmptyCell{};
const XmPattern kEmptyPattern{1, 0, nullptr};

}  // namespace

const XmPattern& XmPatternAt(const XmModule& module, std::uint32_t orderPosition) {
    if (module.patterns == nullptr || orderPosition >= module.songLength ||
        orderPosition >= XmOrderTableSize) {
        return kEmptyPattern;
    }
    const std::uint32_t slot = module.orderTable[orderPosition];
    return slot < module.patternCount ? module.patterns[slot] : kEmptyPattern;
}

// A pattern with 0 rows still counts one, for which XmCellAt gives the empty cell.
std::uint32_t XmRowCount(const XmPattern& pattern) {
    return pattern.rowCount == 0 ? 1u : pattern.rowCount;
}

const XmCell& XmCellAt(const XmModule& module, const XmPattern& pattern, std::uint32_t row,
                       std::uint32_t channel) {
    if (pattern.cells == nullptr || row >= pattern.rowCount || channel >= module.channelCount) {
        return kEmptyCell;
    }
    // Cells lie row by row: with 4 channels, row 2, channel 1 is index 9.
    return pattern.cells[row * module.channelCount + channel];
}
