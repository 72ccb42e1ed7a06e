// The file layer's steps on an open descriptor, and the system's words for an errno value.
#include "files/file_io.h"
#include "files/write_error.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mekanor::files {

std::string systemReason(int code) {
    // The text depends on the process's locale, and strerror may reuse its buffer on a later call,
    // so the words are copied into the returned string.
    return std::strerror(code);
}

}  // namespace mekanor::files

namespace mekanor::files::io {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

int descriptorOf(const OpenFile& file) {
    return static_cast<int>(file.native());
}

}  // namespace

OpenFile::~OpenFile() {
    // A moved-from object holds kNone, so each descriptor is closed by one owner only.
    if (valid()) {
        ::close(static_cast<int>(native_));
    }
}

int writeAllAt(const OpenFile& file, std::string_view bytes, std::uint64_t offset, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        // pwrite takes its own offset and leaves the file position alone; after a short write the
        // next turn goes on at `offset + written`.
        const ssize_t count = ::pwrite(descriptorOf(file), bytes.data() + written, bytes.size() - written,
                                       static_cast<off_t>(offset + written));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            // A count of 0 sets no errno, so EIO stands in for it; trying again could loop
            // forever.
            return count < 0 ? errno : EIO;
        }
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

int readAll(const OpenFile& file, std::string& bytes) {
    bytes.clear();
    struct stat status {};
    if (::fstat(descriptorOf(file), &status) == 0 && status.st_size > 0) {
        // The spare chunk lets the last read, which only finds the end, fit without a new
        // allocation: a 100000-byte file reserves 165536, reads 65536 and 34464 bytes, then grows
        // to exactly 165536 for the read that gives 0.
        bytes.reserve(static_cast<std::size_t>(status.st_size) + kReadChunk);
    }
    for (;;) {
        const std::size_t start = bytes.size();
        bytes.resize(start + kReadChunk);
        const ssize_t count =
            ::pread(descriptorOf(file), bytes.data() + start, kReadChunk, static_cast<off_t>(start));
        if (count < 0 && errno == EINTR) {
            // Takes the unread chunk off again, or the next turn would start past a gap of zero
            // bytes.
            bytes.resize(start);
            continue;
        }
        bytes.resize(start + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        if (count <= 0) {
            return count < 0 ? errno : 0;
        }
    }
}

int truncateTo(const OpenFile& file, std::uint64_t size) {
    int result = 0;
    do {
        result = ::ftruncate(descriptorOf(file), static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// The one place where the layer asks for fsync.
int syncToDisk(const OpenFile& file) {
    int result = 0;
    do {
        result = ::fsync(descriptorOf(file));
    } while (result != 0 && errno == EINTR);
    // errno counts only when fsync failed, so the result is tested first.
    if (result == 0 || errno == EINVAL || errno == EROFS) {
        return 0;
    }
    return errno;
}

}  // namespace mekanor::files::io
