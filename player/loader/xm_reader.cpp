/*
 * Reads module bytes through one interface from memory, a named blob or a file. Each source kind
 * is a table of functions, and the public calls pass on to the table held in reader.ops, or do
 * nothing while it is null. XmReaderSelect has to come first, then XmReaderOpen, which sets up the
 * source for reads and seeks. Memory and blob sources differ only in how they open; afterwards
 * both track a position and the furthest read end, from which XmReaderMissingBytes works out the
 * shortfall, while a file source leaves its position to the C library.
 */
#include "player/loader/xm_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "player/loader/xm_blobs.h"

namespace {

// Memory and named-blob sources share read and seek on [base, base + size).
void ReadBytes(XmReader& reader, void* destination, std::uint32_t count) {
    // Negative once the position lies past the end, and then nothing is copied. With size 100,
    // position 90 and count 20, 10 bytes are copied and position and readEnd become 110, so 10
    // bytes count as missing.
    const std::int64_t available = reader.size - reader.position;
    const std::int64_t copied = count < available ? count : available;
    if (copied > 0) std::memcpy(destination, reader.base + reader.position, static_cast<std::size_t>(copied));
    if (copied < count) ++reader.shortReads;
    reader.position += count;
    reader.readEnd = std::max(reader.readEnd, reader.position);
}

void SeekBytes(XmReader& reader, std::int64_t distance, XmSeekFrom from) {
    const std::int64_t target = from == XmSeekFrom::Start ? distance : reader.position + distance;
    // A refused seek leaves the position as it was and reports nothing. With size 100, a seek to
    // 120 is taken only when seeksPastEnd is set.
    if (target >= 0 && (target <= reader.size || reader.seeksPastEnd)) reader.position = target;
}

void CloseNothing(XmReader&) {}

bool BytesAtEnd(const XmReader& reader) {
    return reader.position >= reader.size;
}

// Reads past the end still count toward the position.
void BytesPassEnd(XmReader& reader, std::uint64_t count) {
    reader.position += static_cast<std::int64_t>(count);
    reader.readEnd = std::max(reader.readEnd, reader.position);
    ++reader.shortReads;
}

void OpenMemory(XmReader& reader) {
    reader.base = static_cast<const unsigned char*>(reader.source);
    // A null source becomes an empty one: reads come up short, but openFailed stays false.
    reader.size = reader.base != nullptr ? reader.parameter : 0;
    reader.position = 0;
}

void OpenBlob(XmReader& reader) {
    const void* data = nullptr;
    std::uint32_t size = 0;
    const bool found = XmFindBlob(static_cast<const char*>(reader.source), &data, &size);
    reader.base = found ? static_cast<const unsigned char*>(data) : nullptr;
    reader.size = found ? size : 0;
    reader.position = 0;
    reader.openFailed = !found;
}

void OpenFile(XmReader& reader) {
    const auto* name = static_cast<const char*>(reader.source);
    reader.file = name != nullptr ? std::fopen(name, "rb") : nullptr;
    reader.openFailed = reader.file == nullptr;
    // The file's size, which bounds what its compressed samples may decode to.
    if (reader.file != nullptr && std::fseek(reader.file, 0, SEEK_END) == 0) {
        // ftell gives -1 on failure, which becomes size 0 here.
        reader.size = std::max<std::int64_t>(std::ftell(reader.file), 0);
        std::fseek(reader.file, 0, SEEK_SET);
    }
}

void ReadFile(XmReader& reader, void* destination, std::uint32_t count) {
    const std::size_t got = reader.file != nullptr ? std::fread(destination, 1, count, reader.file) : 0;
    if (got < count) ++reader.shortReads;
}

// A target before the start is refused here, before fseek: what fseek does with one differs
// between C libraries (glibc keeps the position, msvcrt moves it). Past the end is fine.
void SeekFile(XmReader& reader, std::int64_t distance, XmSeekFrom from) {
    if (reader.file == nullptr) return;
    const std::int64_t origin = from == XmSeekFrom::Start ? 0 : std::ftell(reader.file);
    if (origin < 0) return;
    constexpr std::int64_t kFar = std::numeric_limits<long>::max();
    const std::int64_t target = origin + std::clamp<std::int64_t>(distance, -kFar, kFar);
    if (target < 0) return;
    // Where long has 32 bits, a farther target is cut to its maximum instead of wrapping in the
    // cast.
    std::fseek(reader.file, static_cast<long>(std::min(target, kFar)), SEEK_SET);
}

// A read that came up short sets the end-of-file mark; a seek clears it.
bool FileAtEnd(const XmReader& reader) {
    return reader.file == nullptr || std::feof(reader.file) != 0;
}

// Reads at the end of a file leave its position where it is.
void FilePassEnd(XmReader& reader, std::uint64_t) {
    ++reader.shortReads;
}

void CloseFile(XmReader& reader) {
    if (reader.file != nullptr) std::fclose(reader.file);
    // Null marks the file as closed, so a second close, such as the one XmReaderSelect makes, does
    // not reach fclose again.
    reader.file = nullptr;
}

}  // namespace

const XmReaderOps XmMemoryReader{OpenMemory, ReadBytes, SeekBytes, CloseNothing, BytesAtEnd, BytesPassEnd};
const XmReaderOps XmBlobReader{OpenBlob, ReadBytes, SeekBytes, CloseNothing, BytesAtEnd, BytesPassEnd};
const XmReaderOps XmFileReader{OpenFile, ReadFile, SeekFile, CloseFile, FileAtEnd, FilePassEnd};

const XmReaderOps& XmReaderForFlags(std::uint32_t flags) {
    if (flags & 1u) return XmMemoryReader;
    if (flags & 2u) return XmFileReader;
    return XmBlobReader;
}

void XmReaderSelect(XmReader& reader, const XmReaderOps& ops, const void* source, std::uint32_t parameter) {
    if (reader.ops != nullptr) reader.ops->close(reader);
    // Clears the counts and seeksPastEnd too, so a caller that wants such seeks has to set the
    // flag after this.
    reader = XmReader{};
    reader.ops = &ops;
    reader.source = source;
    reader.parameter = parameter;
}

void XmReaderOpen(XmReader& reader) {
    if (reader.ops != nullptr) reader.ops->open(reader);
}

void XmRead(XmReader& reader, void* destination, std::uint32_t count) {
    if (reader.ops != nullptr) reader.ops->read(reader, destination, count);
}

void XmSeek(XmReader& reader, std::int64_t distance, XmSeekFrom from) {
    if (reader.ops != nullptr) reader.ops->seek(reader, distance, from);
}

void XmReaderClose(XmReader& reader) {
    if (reader.ops != nullptr) reader.ops->close(reader);
}

bool XmReaderAtEnd(const XmReader& reader) {
    return reader.ops == nullptr || reader.ops->atEnd(reader);
}

void XmReaderPassEnd(XmReader& reader, std::uint64_t count) {
    if (reader.ops != nullptr) reader.ops->passEnd(reader, count);
}

void XmReaderTakeBackRead(XmReader& reader, std::int64_t earlierEnd, std::int64_t end) {
    // With earlierEnd 50 and end 80, a readEnd of 120 goes back to 80; with end 40 it goes back
    // only to 50.
    reader.readEnd = std::max(earlierEnd, std::min(reader.readEnd, end));
}

std::int64_t XmReaderMissingBytes(const XmReader& reader) {
    // The tables are compared by address, so a reader using a copy of either one would report 0.
    const bool counted = reader.ops == &XmMemoryReader || reader.ops == &XmBlobReader;
    return counted ? std::max<std::int64_t>(0, reader.readEnd - reader.size) : 0;
}
