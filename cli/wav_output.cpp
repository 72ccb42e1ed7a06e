#include "cli/wav_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cli/messages.h"
#include "cli/stop_signals.h"
#include "cli/stop_signals_posix.h"
#include "cli/unnamed_file.h"
#include "player/records/xm_state.h"

namespace xmcli {
namespace {

constexpr std::size_t kHeaderBytes = 44;
constexpr std::uint32_t kStreamingSize = 0xFFFFFFFF;  // "length unknown", as streaming tools write
constexpr std::uint32_t kFrameRate = XmOutputRate;
constexpr std::uint32_t kFrameBytes = XmFrameBytes;

void put16(unsigned char* at, std::uint32_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void put32(unsigned char* at, std::uint32_t value) {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

// RIFF WAVE header for PCM, 2 channels, 48000 frames per second, 16 bits.
void makeHeader(unsigned char* h, std::uint32_t riffBytes, std::uint32_t dataBytes) {
    std::memset(h, 0, kHeaderBytes);
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, riffBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, 2);
    put32(h + 24, kFrameRate);
    put32(h + 28, kFrameRate * kFrameBytes);
    put16(h + 32, kFrameBytes);
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
}

// The folder and the name the new file is written beside: a symbolic link is followed, so
// that the file it points to is replaced and the link stays.
std::string resolvedTarget(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

std::string temporaryPattern(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

bool fileIdentity(const std::string& path, dev_t& device, ino_t& inode) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

std::unique_ptr<WavOutput> WavOutput::open(const std::string& path, std::string& error) {
    std::unique_ptr<WavOutput> out(new WavOutput());
    struct stat existing {};
    const bool exists = path != "-" && ::stat(path.c_str(), &existing) == 0;
    if (path == "-") {
        out->fd_ = STDOUT_FILENO;
        struct stat status {};
        const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
        const bool known = ::fstat(STDOUT_FILENO, &status) == 0;
        out->seekable_ = known && S_ISREG(status.st_mode) && flags >= 0 && (flags & O_APPEND) == 0 &&
                         ::lseek(STDOUT_FILENO, 0, SEEK_CUR) == 0;
        out->waitsForReader_ = !known || !(S_ISREG(status.st_mode) || S_ISBLK(status.st_mode));
    } else if (exists && S_ISDIR(existing.st_mode)) {
        error = systemReason(EISDIR);
        return nullptr;
    } else if (exists && !S_ISREG(existing.st_mode)) {
        // A device or FIFO: written as it is. Without O_NONBLOCK, opening a FIFO nobody reads
        // would wait for ever.
        out->fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (out->fd_ < 0) {
            error = errno == ENXIO ? "no process reads this FIFO" : systemReason(errno);
            return nullptr;
        }
        ::fcntl(out->fd_, F_SETFL, ::fcntl(out->fd_, F_GETFL) & ~O_NONBLOCK);
        out->ownsFd_ = true;
        out->waitsForReader_ = !S_ISBLK(existing.st_mode);
    } else if (!out->openFile(path, exists, existing, error)) {
        return nullptr;
    }
    unsigned char header[kHeaderBytes];
    makeHeader(header, kStreamingSize, kStreamingSize);
    if (!out->writeBytes(header, sizeof header)) {
        error = systemReason(out->error_);
        out->discard();
        return nullptr;
    }
    return out;
}

// A new file for `path`: unnamed in its folder, or where the file system cannot do that,
// under a hidden name beside it.
bool WavOutput::openFile(const std::string& path, bool exists, const struct stat& existing,
                         std::string& error) {
    target_ = resolvedTarget(path);
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
    fd_ = openUnnamedFile(folder, 0666);
    unnamed_ = fd_ >= 0;
    if (fd_ < 0 && errno == EOPNOTSUPP) {
        std::string pattern = temporaryPattern(target_);
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ >= 0) {
            temporary_ = pattern;
            ::fchmod(fd_, 0666 & ~currentUmask());
        }
    }
    if (fd_ < 0) {
        error = "cannot create a file in its folder: " + systemReason(errno);
        return false;
    }
    ownsFd_ = true;
    seekable_ = true;
    replaces_ = exists;
    // The new file gets the old one's permissions (and owner, where allowed), or those a
    // newly created file would get.
    if (exists) {
        ::fchmod(fd_, existing.st_mode & 07777);
        if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
            // Only root may give a file away; the user's own file keeps the user as owner.
        }
    }
    return true;
}

WavOutput::~WavOutput() {
    discard();
}

// Waits until the output takes bytes, a stop signal comes, or (after a stop in commit) the
// time allowed has passed. Writable: a write may go ahead; Again: look at the stop first;
// Failed: error_ says why.
WavOutput::Wait WavOutput::waitUntilWritable() {
    const bool stopped = stopDeadlineMs_ >= 0;
    pollfd waits[2] = {{fd_, POLLOUT, 0}, {stopped ? -1 : signalWakeFd(), POLLIN, 0}};
    const int timeout = stopped ? static_cast<int>(std::max<std::int64_t>(0, stopDeadlineMs_ - nowMs())) : -1;
    const int ready = ::poll(waits, 2, timeout);
    if (ready < 0 && errno != EINTR) {
        error_ = errno;
        return Wait::Failed;
    }
    if (ready == 0) {
        error_ = ETIMEDOUT;
        return Wait::Failed;
    }
    // POLLERR or POLLHUP too: the write then tells what is wrong.
    return ready > 0 && waits[0].revents != 0 ? Wait::Writable : Wait::Again;
}

bool WavOutput::writeBytes(const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        if (stopSignal() != 0) {
            if (!finishing_) {
                error_ = EINTR;
                return false;
            }
            if (stopDeadlineMs_ < 0) stopDeadlineMs_ = nowMs() + kStopBudgetMs;
        }
        std::size_t piece = count;
        if (waitsForReader_) {
            const Wait wait = waitUntilWritable();
            if (wait == Wait::Failed) return false;
            if (wait == Wait::Again) continue;
            // Once poll says a pipe has room, a write of up to PIPE_BUF bytes does not wait.
            piece = std::min<std::size_t>(count, PIPE_BUF);
        }
        const ssize_t done = ::write(fd_, bytes, piece);
        if (done < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            error_ = errno;
            return false;
        }
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
}

bool WavOutput::write(const std::int16_t* samples, std::uint32_t frames) {
    const std::size_t byteCount = std::size_t{frames} * kFrameBytes;
    if (pending_.capacity() == 0) pending_.reserve(kPendingBytes);
    if (pending_.size() + byteCount > kPendingBytes && !flush()) return false;
    if constexpr (std::endian::native == std::endian::little) {
        // The samples are already in the file's byte order.
        const auto* bytes = reinterpret_cast<const unsigned char*>(samples);
        pending_.insert(pending_.end(), bytes, bytes + byteCount);
    } else {
        const std::size_t at = pending_.size();
        pending_.resize(at + byteCount);
        for (std::size_t i = 0; i < std::size_t{frames} * 2; ++i)
            put16(pending_.data() + at + 2 * i, static_cast<std::uint16_t>(samples[i]));
    }
    return true;
}

bool WavOutput::flush() {
    if (pending_.empty()) return true;
    if (!writeBytes(pending_.data(), pending_.size())) return false;
    dataBytes_ += pending_.size();
    pending_.clear();
    return true;
}

bool WavOutput::finishHeader() {
    if (!flush()) return false;
    if (!seekable_) return true;
    unsigned char header[kHeaderBytes];
    const auto data = static_cast<std::uint32_t>(dataBytes_);
    makeHeader(header, data + 36, data);
    if (::pwrite(fd_, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

// Gives a new file its name: the unnamed one linked into place, the hidden one moved.
bool WavOutput::nameFile() {
    if (unnamed_) {
        if (!nameUnnamedFile(fd_, target_)) {
            error_ = errno;
            return false;
        }
        unnamed_ = false;
        return true;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    temporary_.clear();
    return true;
}

bool WavOutput::commit() {
    finishing_ = true;
    bool ok = finishHeader();
    const bool newFile = unnamed_ || !temporary_.empty();
    // Forced to disk before it takes the name, so that a crash never leaves the name on a
    // file without its data; not after a stop, which must end at once.
    if (ok && newFile && stopSignal() == 0 && ::fsync(fd_) != 0) {
        error_ = errno;
        ok = false;
    }
    if (ok && unnamed_) ok = nameFile();
    if (ownsFd_) {
        if (::close(fd_) != 0 && ok) {
            error_ = errno;
            ok = false;
        }
        fd_ = -1;
        ownsFd_ = false;
    }
    if (ok && !temporary_.empty()) ok = nameFile();
    if (!ok) discard();
    return ok;
}

void WavOutput::discard() {
    pending_.clear();
    if (ownsFd_) ::close(fd_);  // an unnamed file goes with its last descriptor
    ownsFd_ = false;
    unnamed_ = false;
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace xmcli
