#pragma once
// Reaching patterns and cells from the song position, never outside the module's tables.

#include <cstdint>

#include "player/records/xm_records.h"

// The pattern the order table names at an order position. The loader makes a slot for every
// pattern the song's orders name; a position or slot outside them gives an empty one-row pattern.
const XmPattern& XmPatternAt(const XmModule& module, std::uint32_t orderPosition);

// Rows of a pattern as the song position counts them: at least 1.
std::uint32_t XmRowCount(const XmPattern& pattern);

// The cell of (row, channel); an empty cell when the pattern has no cells there.
const XmCell& XmCellAt(const XmModule& module, const XmPattern& pattern, std::uint32_t row,
                       std::uint32_t channel);
