#pragma once
// The sequencer: the song position and timing, and the two kinds of tick that walk all channels
// (tick 0 of a row, and every later tick). Runs inside XmRenderBlock only, on one thread at a
// time, on the module it is given.

#include <cstdint>
#include <optional>

#include "player/records/xm_records.h"

// Tick 0 of the current row for every channel, in channel order: cell, note, instrument,
// volume column, key-off, envelopes, fadeout, effect, voice update. Returns the pattern played,
// whose row count the song-position rule uses. A row at or past that pattern's row count (a
// pattern break or loop row beyond the rows of the pattern that plays next) is played as row 0,
// so no cell outside the pattern is ever read.
const XmPattern& XmRowTick(XmModule& module);

// One later tick of the current row for every channel (same cells as the row tick).
void XmEffectTick(XmModule& module);

// One tick by the song-position and timing rules: the pending position is taken at a row tick,
// the next position is chosen after it, then samples left in the tick = samples per tick and
// the tick counter moves on. With stopAtEnd set, a song that runs off its last row plays that
// row to its last tick; the row tick after it returns false (and does nothing else). Without
// stopAtEnd the song goes on at the restart position.
bool XmRunTick(XmModule& module, bool stopAtEnd);

// How long the song plays before it ends by itself, or before a jump or pattern break takes it
// back to a row it has already played (the song then repeats for ever).
struct XmSongLength {
    bool ends;                // ran off the last row of the last order position (played in full)
    bool loops;               // came back to loopOrder, loopRow, played before
    std::uint64_t rows;       // rows played in full before the end or the return
    std::uint64_t frames;     // output frames before the end or the return (48000 per second)
    std::uint32_t loopOrder;  // where the song returns to, when it loops
    std::uint32_t loopRow;
};

// Runs the song from its start through the song-position rules, row by row, applying only the
// effects that move the position or change the timing (B, D, E6y, EEy, F), without mixing and
// without any voice; stops at the end of the song, at the first return to a row already played
// (outside a running pattern loop), or once more than maxFrames have passed. The module record and the
// channels' pattern loop state are put back as they were, so the song may be played afterwards.
XmSongLength XmMeasureSong(XmModule& module, std::uint64_t maxFrames);

// XmFrameOfRow's row for "any row of the order position".
inline constexpr std::uint32_t XmAnyRow = 0xFFFFFFFFu;

// Walks the song from its start as XmMeasureSong does and returns the output frames before it
// first plays row `row` of order position `order` (XmAnyRow: any row of it), or nullopt when it
// ends, comes back to a row already played or passes maxFrames first. For a player that shows
// the song's own time: where an order position begins, where a repeating song returns to. The
// module is put back as it was.
std::optional<std::uint64_t> XmFrameOfRow(XmModule& module, std::uint32_t order, std::uint32_t row,
                                          std::uint64_t maxFrames);

// Makes a module that has not played yet start at row 0 of order position `order` (with the
// song's starting tempo and BPM), as a jump there would; a position at or past the song length
// starts the song at its beginning. For a player that moves through a song.
void XmStartAtOrder(XmModule& module, std::uint32_t order);
