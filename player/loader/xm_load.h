#pragma once
// The XM module loader: builds xmState.module in the arena from the chosen reader.

#include <cstddef>
#include <cstdint>

#include "player/loader/xm_alloc.h"
#include "player/loader/xm_reader.h"
#include "player/records/xm_state.h"

// Loads the module from the opened reader into the arena (both prepared by the caller). True on
// success; false with the reason in xmState.loadError. A failed load leaves a partly built
// module: the caller destroys the arena.
bool XmLoad();

// One line naming why a load failed ("" for XmLoadError::Ok).
const char* XmLoadErrorText(XmLoadError error);

// Puts the loaded module back at its start: channels and voices as after loading (zero, the
// first voice of each pair with a step of 1.0 and current), timing from the header (ticks per
// row, samples per tick, global volume 64) and the song position at order 0, row 0 with the
// first tick a row tick. The global volume slide memory is left as it is.
void XmResetPlayback();

// XmPlay's loading steps in one call, for tools and tests: creates the arena (with the given
// budget), chooses and opens the reader, loads, closes the reader. On failure the arena is
// destroyed and xmState.loadError tells why.
bool XmLoadSource(const XmReaderOps& kind, const void* source, std::uint32_t parameter,
                  std::size_t arenaLimit = XmArenaDefaultLimit);
