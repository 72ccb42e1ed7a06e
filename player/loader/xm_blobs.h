#pragma once
// Named blobs: what stands in for raw-data resources of a module file. The program installs a
// lookup over its compiled-in blobs once, before anything loads; the player asks it by name when
// a module comes from a named source. No lookup, or an unknown name, gives an empty source.

#include <cstdint>

// Finds a named blob: true with its bytes, or false.
using XmBlobLookup = bool (*)(const char* name, const void** data, std::uint32_t* size);

// Installs the lookup used by every later named-source open (null removes it).
void XmSetBlobLookup(XmBlobLookup lookup);

// The installed lookup asked for `name`: true with non-null bytes, else false.
bool XmFindBlob(const char* name, const void** data, std::uint32_t* size);
