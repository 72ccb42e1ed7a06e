// Rewriting a file in place, for a file that cannot be replaced by a new one: in a folder where
// no new file can be made or renamed (read-only, or shared with the sticky bit), or with more
// names than one (hard links), which a new file would part.
//
// What this can promise: every write, the truncation and the flush are checked, and on a
// failure the old bytes, held in memory, are written back, so the file ends with either its old
// text or all the new. What it cannot: a power cut, a crash or a kill in the middle leaves the
// old and the new text mixed. The old bytes are kept in memory only: in a read-only folder, the
// usual reason for this path, no copy of them can be kept beside the file at all. The caller
// holds an exclusive lock from before the read of the old bytes to after the last flush, so two
// rewrites of the same file take turns instead of interleaving.
#include "files/file_io.h"
#include "files/write_error.h"

#include <algorithm>

namespace mekanor::files::io {

namespace {

// Writes the old bytes back over the first `touched` bytes, those the failed rewrite changed,
// and gives the file its old length again.
int putBack(const OpenFile& file, std::string_view old, std::size_t touched) {
    std::size_t written = 0;
    int error = writeAllAt(file, old.substr(0, std::min(touched, old.size())), 0, written);
    if (error == 0) {
        error = truncateTo(file, old.size());
    }
    return error == 0 ? syncToDisk(file) : error;
}

// The part that grows the file goes in first, past the old end: if the disk has no room for
// it, nothing of the old text has been touched yet.
void writeGrowth(const OpenFile& file, std::string_view bytes, std::size_t oldSize) {
    std::size_t written = 0;
    int error = writeAllAt(file, bytes.substr(oldSize), oldSize, written);
    if (error == 0) {
        error = syncToDisk(file);
    }
    if (error != 0) {
        std::string reason = systemReason(error);
        if (const int notCut = truncateTo(file, oldSize)) {
            reason += "; the old length could not be put back either: " + systemReason(notCut);
        }
        throw WriteError(reason);
    }
}

}  // namespace

void rewriteOpenFile(const OpenFile& file, std::string_view bytes) {
    std::string old;
    if (const int error = readAll(file, old)) {
        failWith(error);
    }
    if (bytes.size() > old.size()) {
        writeGrowth(file, bytes, old.size());
    }
    const std::string_view head = bytes.substr(0, std::min(bytes.size(), old.size()));
    std::size_t touched = 0;
    int error = writeAllAt(file, head, 0, touched);
    if (error == 0) {
        error = truncateTo(file, bytes.size());
    }
    if (error == 0) {
        error = syncToDisk(file);
    }
    if (error != 0) {
        std::string reason = systemReason(error);
        if (const int notPutBack = putBack(file, old, touched)) {
            reason += "; the old contents could not be put back either: " + systemReason(notPutBack);
        }
        throw WriteError(reason);
    }
}

void failWith(int code) {
    throw WriteError(systemReason(code));
}

}  // namespace mekanor::files::io
