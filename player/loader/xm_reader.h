#pragma once
// The module reader: four operations (open, read, seek, close) chosen as one set by source
// kind, working on the reader state passed to them (each load has its own).
//
// Memory and named-blob sources: read copies what lies between the position and the end and
// then moves the position by the full count asked for, even past the end; seek takes the new
// position only when it lies within 0..size. File source: plain binary file reading; reads
// past the end deliver nothing and leave the position there, seeks may go past the end but
// not before the start. No source reports an error through read or seek: a short read leaves
// the rest of the destination as it was. The state notes a failed open and counts short reads,
// so the loader can tell a missing source from a broken module.
//
// A load that allows it (XmReader::seeksPastEnd) has a memory or blob source take a seek
// beyond the end too, so that a file cut short delivers nothing more rather than bytes from an
// earlier place.
//
// Positions and distances are 64-bit: a corrupt size field moves the position far out (and the
// source then delivers nothing) instead of wrapping back into the data.

#include <cstdint>
#include <cstdio>

enum class XmSeekFrom : std::uint8_t { Start, Current };

struct XmReaderOps;

// The state of one reader: the chosen source and where reading stands in it.
struct XmReader {
    const XmReaderOps* ops;     // the four operations of the chosen source kind
    const void* source;         // bytes, blob name or file name
    std::uint32_t parameter;    // byte count of a memory source
    const unsigned char* base;  // memory and named-blob sources
    std::int64_t size;          // bytes at base; for a file source, the file's size when opened
    std::int64_t position;      // read position in bytes; may lie past size (see above)
    std::FILE* file;            // file source, null when closed
    bool openFailed;            // the source could not be found or opened
    std::uint32_t shortReads;   // reads that delivered fewer bytes than asked
    std::int64_t readEnd;       // memory and blob sources: the end of the furthest read asked for
    bool seeksPastEnd;          // memory and blob sources: a seek beyond the end is taken
};

struct XmReaderOps {
    void (*open)(XmReader& reader);
    void (*read)(XmReader& reader, void* destination, std::uint32_t count);
    void (*seek)(XmReader& reader, std::int64_t distance, XmSeekFrom from);
    void (*close)(XmReader& reader);
    // True when no read can deliver a byte until the next seek.
    bool (*atEnd)(const XmReader& reader);
    // At the end: moves the position as reads of count bytes in all would (they copy nothing).
    void (*passEnd)(XmReader& reader, std::uint64_t count);
};

// source = module bytes, parameter = their size.
extern const XmReaderOps XmMemoryReader;
// source = zero-terminated blob name, parameter unused (the program's own blobs only).
extern const XmReaderOps XmBlobReader;
// source = zero-terminated file name, parameter unused.
extern const XmReaderOps XmFileReader;

// The source kind that XmPlay's flags choose: bit 0 memory, else bit 1 file, else named blob.
const XmReaderOps& XmReaderForFlags(std::uint32_t flags);

// Chooses the reader for the next open: kind, source and parameter, position 0. A source the
// reader had open is closed first.
void XmReaderSelect(XmReader& reader, const XmReaderOps& ops, const void* source, std::uint32_t parameter);

// The operations of a chosen reader. Each does nothing (and XmReaderAtEnd is true) when no
// source kind has been chosen.
void XmReaderOpen(XmReader& reader);
void XmRead(XmReader& reader, void* destination, std::uint32_t count);
void XmSeek(XmReader& reader, std::int64_t distance, XmSeekFrom from);
void XmReaderClose(XmReader& reader);
bool XmReaderAtEnd(const XmReader& reader);
void XmReaderPassEnd(XmReader& reader, std::uint64_t count);

// Memory and blob sources: a read asked for more than the part of the module it read holds.
// The furthest read asked for goes back to `end`, but never below `earlierEnd` (where it stood
// before that read), so the bytes past `end` count as missing only when a later read asks for
// them.
void XmReaderTakeBackRead(XmReader& reader, std::int64_t earlierEnd, std::int64_t end);

// Memory and blob sources: how many bytes the reads so far asked for beyond the end of the
// source (0 when every read was whole; always 0 for a file source).
std::int64_t XmReaderMissingBytes(const XmReader& reader);
