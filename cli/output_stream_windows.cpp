// Standard output, a device or a named pipe on Windows, written with WriteFile. A write into a
// full pipe waits in WriteFile; Ctrl-C sets the stop flag and cancels that wait
// (CancelSynchronousIo on the main thread), so a write that fails with ERROR_OPERATION_ABORTED
// after a stop signal is a stop, not a failure.
#include "cli/output_stream.h"

#include <windows.h>

#include <algorithm>

#include "cli/stop_signals.h"
#include "files/path_text.h"
#include "files/write_error.h"

namespace xmcli {

struct OutputStream::Handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool owned = false;       // false for standard output
    bool rewritable = false;  // a file on disk written from its start
};

namespace {

constexpr DWORD kMostPerCall = 1u << 20;

bool writtenFromStart(HANDLE handle) {
    LARGE_INTEGER position{};
    return ::GetFileType(handle) == FILE_TYPE_DISK &&
           ::SetFilePointerEx(handle, {}, &position, FILE_CURRENT) && position.QuadPart == 0;
}

}  // namespace

OutputStream::OutputStream(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

OutputStream::~OutputStream() {
    if (handle_->owned) ::CloseHandle(handle_->handle);
}

std::unique_ptr<OutputStream> OutputStream::standardOutput() {
    auto handle = std::make_unique<Handle>();
    handle->handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
    handle->rewritable = writtenFromStart(handle->handle);
    return std::unique_ptr<OutputStream>(new OutputStream(std::move(handle)));
}

std::unique_ptr<OutputStream> OutputStream::openExisting(const std::string& path, std::string& error) {
    const HANDLE opened = ::CreateFileW(mekanor::files::pathFromUtf8(path).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        error = mekanor::files::systemReason(static_cast<int>(::GetLastError()));
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->handle = opened;
    handle->owned = true;
    return std::unique_ptr<OutputStream>(new OutputStream(std::move(handle)));
}

OutputStream::Result OutputStream::write(const unsigned char* bytes, std::size_t count, bool finishing) {
    while (count > 0) {
        if (stopSignal() != 0 && !finishing) return Result::Stopped;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(count, kMostPerCall));
        DWORD done = 0;
        if (!::WriteFile(handle_->handle, bytes, piece, &done, nullptr)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_OPERATION_ABORTED && stopSignal() != 0) return Result::Stopped;
            reason_ = mekanor::files::systemReason(static_cast<int>(error));
            return Result::Failed;
        }
        bytes += done;
        count -= done;
    }
    return Result::Done;
}

bool OutputStream::rewritable() const {
    return handle_->rewritable;
}

bool OutputStream::rewriteStart(const unsigned char* bytes, std::size_t count) {
    OVERLAPPED start{};
    DWORD done = 0;
    if (::WriteFile(handle_->handle, bytes, static_cast<DWORD>(count), &done, &start) && done == count)
        return true;
    reason_ = mekanor::files::systemReason(static_cast<int>(::GetLastError()));
    return false;
}

}  // namespace xmcli
