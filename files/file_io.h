#pragma once
// The layer's own steps on an open file, the same on every system: an owned handle, whole
// writes and reads at an offset, truncation, the flush to the disk, and the in-place rewrite
// built on them. Internal to the file layer. Each step gives 0 or the system's error code (an
// errno value on Linux, a GetLastError() value on Windows).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace mekanor::files::io {

// An open file, closed when it goes out of scope: a descriptor on Linux, a HANDLE on Windows.
class OpenFile {
  public:
    using Native = std::intptr_t;
    static constexpr Native kNone = -1;  // also INVALID_HANDLE_VALUE

    OpenFile() = default;
    explicit OpenFile(Native native) : native_(native) {}
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept : native_(std::exchange(other.native_, kNone)) {}
    // Takes the other's file; the one held before is closed (by `old` going out of scope).
    OpenFile& operator=(OpenFile&& other) noexcept {
        if (this != &other) {
            OpenFile old(std::exchange(native_, std::exchange(other.native_, kNone)));
        }
        return *this;
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool valid() const { return native_ != kNone; }
    Native native() const { return native_; }

  private:
    Native native_ = kNone;
};

// Writes every byte at `offset` on, retrying short and interrupted writes. `written` counts
// the bytes that went in.
int writeAllAt(const OpenFile& file, std::string_view bytes, std::uint64_t offset, std::size_t& written);

// Reads the whole file from its start.
int readAll(const OpenFile& file, std::string& bytes);

// Cuts or extends the file to `size` bytes.
int truncateTo(const OpenFile& file, std::uint64_t size);

// Asks the system to put the file's written bytes on the disk: 0, or the error when they may
// not have reached it (a full disk or an I/O error reported only now). A file the system
// cannot flush (a pipe, a device, a read-only file system) counts as flushed.
int syncToDisk(const OpenFile& file);

[[noreturn]] void failWith(int code);

// Rewrites the open, locked file in place with `bytes`, putting its old bytes back when the
// new ones cannot all be written. Throws WriteError with the reason.
void rewriteOpenFile(const OpenFile& file, std::string_view bytes);

}  // namespace mekanor::files::io
