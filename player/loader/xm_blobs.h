#pragma once
// Named blobs: what stands in for raw-data resources of a module file. The program installs a
// lookup over its compiled-in blobs; the player asks it by name when a module comes from a
// named source. No lookup, or an unknown name, gives an empty source.

#include <cstdint>

#include "player/records/xm_state.h"

// using XmBlobLookup = bool (*)(const char* name, const void** data, std::uint32_t* size);
// (declared with the player state, which keeps the installed lookup)

// Installs the lookup used by every later named-source open (null removes it).
void XmSetBlobLookup(XmBlobLookup lookup);
