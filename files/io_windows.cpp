// The file layer's steps on an open HANDLE, and the system's words for a GetLastError() value.
#include "files/file_io.h"
#include "files/handle_windows.h"
#include "files/write_error.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace mekanor::files {

std::string systemReason(int code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through this argument, hence the cast of a pointer to a pointer; LocalFree releases it, and
    // does nothing when the call failed and `text` is still null.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = length > 0 ? std::wstring(text, length) : L"Error " + std::to_wstring(code);
    ::LocalFree(text);
    // System messages end with a line break, which would split a reason that has more words joined
    // after it.
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ')) {
        words.pop_back();
    }
    // The first call only measures and the second fills. The length is passed explicitly, so no
    // terminating zero is counted; a result of 0 gives an empty string.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, words.data(), static_cast<int>(words.size()), nullptr,
                                            0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, words.data(), static_cast<int>(words.size()), utf8.data(), bytes,
                          nullptr, nullptr);
    return utf8;
}

}  // namespace mekanor::files

namespace mekanor::files::io {

namespace {

// WriteFile counts in a 32-bit DWORD, so longer texts go in pieces: 2.5 GiB takes at least three
// calls, of 1, 1 and 0.5 GiB.
constexpr DWORD kMostPerCall = 1u << 30;
constexpr std::size_t kReadChunk = 1 << 16;

// Splits a 64-bit offset into the two halves OVERLAPPED holds: 0x100000010 becomes Offset 0x10 and
// OffsetHigh 1.
OVERLAPPED at(std::uint64_t offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    where.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return where;
}

// Call it straight after the failed call, since a later system call may overwrite the value.
int lastError() {
    return static_cast<int>(::GetLastError());
}

}  // namespace

OpenFile::~OpenFile() {
    if (valid()) {
        ::CloseHandle(handleOf(*this));
    }
}

int writeAllAt(const OpenFile& file, std::string_view bytes, std::uint64_t offset, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        // The minimum is taken in size_t before the cast, so a remainder of 4 GiB or more is not
        // cut to its low 32 bits.
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, kMostPerCall));
        OVERLAPPED where = at(offset + written);
        DWORD done = 0;
        if (!::WriteFile(handleOf(file), bytes.data() + written, piece, &done, &where)) {
            return lastError();
        }
        // A success that wrote nothing would otherwise repeat forever.
        if (done == 0) {
            return ERROR_WRITE_FAULT;
        }
        written += done;
    }
    return 0;
}

int readAll(const OpenFile& file, std::string& bytes) {
    bytes.clear();
    for (;;) {
        const std::size_t start = bytes.size();
        bytes.resize(start + kReadChunk);
        OVERLAPPED where = at(start);
        DWORD done = 0;
        const bool read = ::ReadFile(handleOf(file), bytes.data() + start, kReadChunk, &done, &where);
        // Keeps only the bytes that arrived; after a failed read that brought none, the string is
        // back at `start`.
        bytes.resize(start + done);
        if (!read) {
            const int error = lastError();
            // A read at an offset on or past the end may fail with ERROR_HANDLE_EOF instead of
            // succeeding with 0 bytes; both mean the whole file has been read.
            return error == ERROR_HANDLE_EOF ? 0 : error;
        }
        if (done == 0) {
            return 0;
        }
    }
}

int truncateTo(const OpenFile& file, std::uint64_t size) {
    // Sets the length directly, without moving the file pointer as SetEndOfFile would need.
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end) ? 0
                                                                                             : lastError();
}

// The one place where the layer asks for FlushFileBuffers.
int syncToDisk(const OpenFile& file) {
    if (::FlushFileBuffers(handleOf(file))) {
        return 0;
    }
    const int error = lastError();
    // A pipe, a console or a device that keeps nothing to flush.
    return error == ERROR_INVALID_HANDLE || error == ERROR_INVALID_FUNCTION ? 0 : error;
}

}  // namespace mekanor::files::io
