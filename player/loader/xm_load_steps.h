#pragma once
// The loader's steps, shared between its files. Every step reads through the chosen reader and
// allocates from the arena; a step that fails records the reason and returns false.

#include <cstddef>
#include <cstdint>

#include "player/loader/xm_load.h"
#include "player/records/xm_state.h"

// Little-endian fields of a byte buffer read from the module.
inline std::uint16_t XmLe16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
inline std::uint32_t XmLe32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Records why the load fails; always false, so a step can `return XmLoadFail(...)`.
bool XmLoadFail(XmLoadError error);

// Reads the cells of every pattern in the file, then makes the empty slots that only the order
// table names.
bool XmLoadPatterns(XmModule& module, std::uint32_t patternsInFile, const XmFileLayout& layout,
                    const XmLoadRules& rules);

// Reads every instrument with its sample headers and sample data (the 1.04 layout).
bool XmLoadInstruments(XmModule& module, const XmLoadRules& rules);

// Older layouts: every instrument's header and sample headers, and later the data of all samples.
bool XmLoadInstrumentHeaders(XmModule& module, const XmLoadRules& rules);
bool XmLoadAllSampleData(XmModule& module, const XmLoadRules& rules);

// Reads the sample headers of one instrument and allocates its samples: the first 16 in its
// slots, any more in an array of their own.
bool XmLoadSampleHeaders(XmInstrument& instrument, std::uint32_t sampleCount, std::uint32_t sampleHeaderSize);

// Reads and decodes the data of one sample and stores its interpolation guard. False when the
// rules refuse the data (an Ogg stream).
bool XmLoadSampleData(XmSample& sample, const XmLoadRules& rules);
