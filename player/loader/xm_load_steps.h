#pragma once
// The loader's steps, shared between its files. Every step works on the load context it is
// given (reader, module, arena, rules); a step that fails records the reason there and returns
// false. No step touches process-wide state.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/loader/xm_load.h"
#include "player/loader/xm_module_texts.h"
#include "player/records/xm_state.h"

// The longest sample header read: a longer one is refused, a shorter one gives only its first
// fields.
inline constexpr std::uint32_t XmMaxSampleHeaderBytes = 40;

// Little-endian fields of a byte buffer read from the module.
inline std::uint16_t XmLe16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
inline std::uint32_t XmLe32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A sample header's fields as the file gives them, kept until the sample's data is read when
// the rules carry a decoder: compressed data replaces the length and cuts no loop to it.
struct XmStoredSampleHeader {
    std::uint32_t storedBytes;  // the length field: the bytes of data the file holds
    std::uint32_t loopStart;    // in values (halved for 16-bit data)
    std::uint32_t loopLength;   // in values
    std::uint8_t type;          // loop kind bits, 16-bit and stereo flags
};

// What one load works on: the reader it reads from, the module it builds, the arena it
// allocates from, the rules it follows, where it keeps the file's texts and its warnings (null:
// nowhere), and the reason it failed. With a decoder in the rules it also keeps every sample
// header as stored, counts the samples whose data it has read and the bytes it has decoded.
struct XmLoadContext {
    XmReader& reader;
    XmModule& module;
    XmArena& arena;
    const XmLoadRules& rules;
    XmModuleTexts* texts;
    std::vector<XmLoadWarning>* warnings;
    XmLoadError error = XmLoadError::Ok;
    std::vector<XmStoredSampleHeader> storedHeaders{};
    std::uint32_t samplesRead = 0;
    std::uint64_t decodedBytes = 0;
};

// Records why the load fails; always false, so a step can `return XmLoadFail(...)`.
bool XmLoadFail(XmLoadContext& load, XmLoadError error);

// Reads the cells of every pattern in the file, then makes the empty slots that only the order
// table names.
bool XmLoadPatterns(XmLoadContext& load, std::uint32_t patternsInFile, const XmFileLayout& layout);

// Reads every instrument with its sample headers and sample data (the 1.04 layout).
bool XmLoadInstruments(XmLoadContext& load);

// Older layouts: every instrument's header and sample headers, and later the data of all samples.
bool XmLoadInstrumentHeaders(XmLoadContext& load);
bool XmLoadAllSampleData(XmLoadContext& load);

// Reads the sample headers of one instrument and allocates its samples: the first 16 in its
// slots, any more in an array of their own.
bool XmLoadSampleHeaders(XmLoadContext& load, XmInstrument& instrument, std::uint32_t sampleCount,
                         std::uint32_t sampleHeaderSize);

// Reads and decodes the data of the sample in `slot` and stores its interpolation guard. False
// when the rules refuse the data (an Ogg stream without a decoder, or one whose decoded size is
// beyond the limits). A decoded stream gets a block of its own, which replaces the one in `slot`.
bool XmLoadSampleData(XmLoadContext& load, XmSample*& slot);

// The slot that holds an instrument's sample `k` (0-based, below its sample count).
XmSample*& XmSampleSlot(XmInstrument& instrument, std::uint32_t k);
