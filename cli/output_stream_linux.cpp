// Standard output, a device or a FIFO on Linux. A pipe, FIFO, socket or character device is
// written without blocking (O_NONBLOCK, the descriptor's old flags put back at the end): a
// write puts in what the output takes, and only EAGAIN (full) makes render poll for room
// together with the stop signal's wake-up.
#include "cli/output_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "cli/messages.h"
#include "cli/stop_signals.h"
#include "cli/stop_signals_posix.h"

namespace xmcli {

struct OutputStream::Handle {
    int fd = -1;
    bool owned = false;       // false for standard output
    int restoreFlags = -1;    // standard output's flags before O_NONBLOCK, to put back
    bool rewritable = false;  // a regular file written from its start
};

namespace {

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A regular file or a block device never makes a writer wait for a reader.
bool mayBeFull(const struct stat& status) {
    return !(S_ISREG(status.st_mode) || S_ISBLK(status.st_mode));
}

}  // namespace

OutputStream::OutputStream(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}

OutputStream::~OutputStream() {
    if (handle_->restoreFlags >= 0) ::fcntl(handle_->fd, F_SETFL, handle_->restoreFlags);
    if (handle_->owned) ::close(handle_->fd);
}

std::unique_ptr<OutputStream> OutputStream::standardOutput() {
    auto handle = std::make_unique<Handle>();
    handle->fd = STDOUT_FILENO;
    struct stat status {};
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    const bool known = ::fstat(STDOUT_FILENO, &status) == 0;
    handle->rewritable = known && S_ISREG(status.st_mode) && flags >= 0 && (flags & O_APPEND) == 0 &&
                         ::lseek(STDOUT_FILENO, 0, SEEK_CUR) == 0;
    if ((!known || mayBeFull(status)) && flags >= 0 && (flags & O_NONBLOCK) == 0 &&
        ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) == 0) {
        handle->restoreFlags = flags;
    }
    return std::unique_ptr<OutputStream>(new OutputStream(std::move(handle)));
}

std::unique_ptr<OutputStream> OutputStream::openExisting(const std::string& path, std::string& error) {
    // Without O_NONBLOCK, opening a FIFO nobody reads would wait for ever.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno == ENXIO ? "no process reads this FIFO" : systemReason(errno);
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->fd = fd;
    handle->owned = true;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && !mayBeFull(status)) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return std::unique_ptr<OutputStream>(new OutputStream(std::move(handle)));
}

// Waits until the output takes bytes, a stop signal comes, or (after a stop while finishing)
// the time allowed has passed.
OutputStream::Result OutputStream::waitForRoom(bool finishing) {
    const bool stopped = stopSignal() != 0;
    if (stopped && !finishing) return Result::Stopped;
    if (stopped && stopDeadlineMs_ < 0) stopDeadlineMs_ = nowMs() + kStopBudgetMs;
    pollfd waits[2] = {{handle_->fd, POLLOUT, 0}, {stopped ? -1 : signalWakeFd(), POLLIN, 0}};
    const int timeout = stopped ? static_cast<int>(std::max<std::int64_t>(0, stopDeadlineMs_ - nowMs())) : -1;
    const int ready = ::poll(waits, 2, timeout);
    if (ready < 0 && errno != EINTR) {
        reason_ = systemReason(errno);
        return Result::Failed;
    }
    if (ready == 0) {
        reason_ = systemReason(ETIMEDOUT);
        return Result::Failed;
    }
    // Room, POLLERR or POLLHUP (the next write tells what is wrong), or a stop to look at.
    return Result::Done;
}

OutputStream::Result OutputStream::write(const unsigned char* bytes, std::size_t count, bool finishing) {
    while (count > 0) {
        if (stopSignal() != 0 && !finishing) return Result::Stopped;
        const ssize_t done = ::write(handle_->fd, bytes, count);
        if (done > 0) {
            bytes += done;
            count -= static_cast<std::size_t>(done);
            continue;
        }
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Result waited = waitForRoom(finishing);
            if (waited != Result::Done) return waited;
            continue;
        }
        reason_ = systemReason(done < 0 ? errno : EIO);
        return Result::Failed;
    }
    return Result::Done;
}

bool OutputStream::rewritable() const {
    return handle_->rewritable;
}

bool OutputStream::rewriteStart(const unsigned char* bytes, std::size_t count) {
    const ssize_t done = ::pwrite(handle_->fd, bytes, count, 0);
    if (done == static_cast<ssize_t>(count)) return true;
    reason_ = systemReason(done < 0 ? errno : EIO);
    return false;
}

}  // namespace xmcli
