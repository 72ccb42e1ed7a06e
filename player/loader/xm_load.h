#pragma once
// The XM module loader: builds a module in an arena from a reader (XmLoadedModule wraps the
// three for a caller).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/loader/xm_alloc.h"
#include "player/loader/xm_module_texts.h"
#include "player/loader/xm_reader.h"
#include "player/records/xm_state.h"

// Why a load failed (Ok after a success).
enum class XmLoadError : std::uint8_t {
    Ok,
    SourceNotOpened,
    NoPatterns,
    BadSongLength,
    BadChannelCount,
    TooManySamples,
    BadSampleHeaderSize,
    SampleTooLong,
    OutOfMemory,
    NotXmModule,
    VorbisSamples,
    DecodedSamplesTooLarge,
};

// A decoder for sample data stored compressed, which load rules may carry: the player decodes
// no compressed data itself, the command-line tool gives one for Ogg Vorbis streams.
struct XmSampleDecoder {
    // The channel count of `stream`, or 0 when it cannot be decoded.
    std::uint32_t (*channels)(std::span<const unsigned char> stream);
    // Decodes `stream` into `frames`, one value per frame (the channels mixed down), never
    // writing past its end. Returns the frames written, or a negative number when the stream
    // cannot be decoded at all. The loader checks what it gets.
    std::int64_t (*decode)(std::span<const unsigned char> stream, std::span<std::int16_t> frames);
};

// Decoded sample data may take at most this many bytes per byte of the source, counted over
// all of a module's compressed samples and checked before each sample's block is allocated:
// a stream that claims more refuses the load.
inline constexpr std::uint32_t XmDecodedBytesPerFileByte = 128;

// Something a load got over without failing, for the tool to report: which sample (numbered
// from 1 over the whole file, in the order the file stores them) and what was wrong.
enum class XmLoadWarningKind : std::uint8_t {
    VorbisDataEndEarly,    // padded with silence to its length
    VorbisDataUndecodable  // silence throughout
};
struct XmLoadWarning {
    XmLoadWarningKind kind;
    std::uint32_t sample;
};

// The warning as one line: "sample 3: its Vorbis data end early".
std::string XmLoadWarningText(const XmLoadWarning& warning);

// What a load accepts beyond the layout of format version 1.04. The program plays its own module
// by XmProgramRules; the command-line tool, which meets files from anywhere, by XmToolRules.
struct XmLoadRules {
    bool checkSignature;                   // refuse a file not starting with "Extended Module: "
    bool olderLayouts;                     // read versions 1.02 and 1.03 in their own layouts
    std::uint8_t maxSamplesPerInstrument;  // more refuse the load (at most 255 can be stored)
    bool refuseVorbisSamples;              // refuse sample data that is an Ogg stream (OXM files)
    bool seeksPastEnd;                     // see XmReader::seeksPastEnd
    bool patternsByPackedSize;             // a pattern's cells come from its packed bytes only
    const XmSampleDecoder* vorbisDecoder;  // decodes Ogg Vorbis sample data (OXM files); null: none
};

// No check of signature or version, every file read in the 1.04 layout, at most 16 samples per
// instrument, sample data taken as it is, exactly rows x channels cells read per pattern.
inline constexpr XmLoadRules XmProgramRules{false, false,  XmMaxSamplesPerInstrument, false, false,
                                            false, nullptr};

// Every XM that the trackers write, and nothing that would play as noise: the signature is
// checked, 1.02 and 1.03 files are read in their layouts, an instrument may hold up to 255
// samples, OXM files are refused, a file cut short delivers nothing past its end, and each
// pattern's packed size says where the next part of the file starts. The tool itself plays OXM
// files by these rules with a Vorbis decoder added (XmToolRules carries none).
inline constexpr XmLoadRules XmToolRules{true, true, 255, true, true, true, nullptr};

// How a file of a format version lays out its parts. Versions 1.02 and 1.03 store every
// instrument's headers (with their sample headers) first, then the patterns, then the data of
// every sample; 1.02 pattern headers are 8 bytes with the row count in one byte, stored minus one.
struct XmFileLayout {
    bool instrumentsFirst;
    bool shortPatternHeaders;
};

// The layout a load by `rules` reads a file of format `version` (0x0104 for 1.04) in.
XmFileLayout XmLayoutForVersion(std::uint16_t version, const XmLoadRules& rules);

// Loads `module` from the opened `reader` by `rules`, allocating from `arena` (reader and arena
// prepared by the caller), and keeps the file's texts in `texts` when it is not null (what was
// read of them before a failure stays there) and what it got over in `warnings` when that is
// not null. Returns XmLoadError::Ok on success, else why the
// load failed; a failed load leaves a partly built module whose blocks the caller releases with
// the arena. Touches no process-wide state.
XmLoadError XmLoadModule(XmReader& reader, XmModule& module, XmArena& arena, const XmLoadRules& rules,
                         XmModuleTexts* texts = nullptr, std::vector<XmLoadWarning>* warnings = nullptr);

// One line naming why a load failed ("" for XmLoadError::Ok).
const char* XmLoadErrorText(XmLoadError error);

// Puts a loaded module back at its start: channels and voices as after loading (zero, the
// first voice of each pair with a step of 1.0 and current), timing from the header (ticks per
// row, samples per tick, global volume 64) and the song position at order 0, row 0 with the
// first tick a row tick. The global volume slide memory is left as it is. Does nothing to a
// module that is not loaded.
void XmResetPlayback(XmModule& module);
