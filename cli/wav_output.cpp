#include "cli/wav_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cli/messages.h"
#include "cli/stop_signals.h"

namespace xmcli {
namespace {

constexpr std::size_t kHeaderBytes = 44;
constexpr std::uint32_t kStreamingSize = 0xFFFFFFFF;  // "length unknown", as streaming tools write
constexpr std::uint32_t kFrameRate = 48000;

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
    put32(h + 28, kFrameRate * 4);
    put16(h + 32, 4);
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
        out->seekable_ = ::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode) && flags >= 0 &&
                         (flags & O_APPEND) == 0 && ::lseek(STDOUT_FILENO, 0, SEEK_CUR) == 0;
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
    } else {
        out->target_ = resolvedTarget(path);
        std::string pattern = temporaryPattern(out->target_);
        out->fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (out->fd_ < 0) {
            error = "cannot create a file in its folder: " + systemReason(errno);
            return nullptr;
        }
        out->ownsFd_ = true;
        out->seekable_ = true;
        out->temporary_ = pattern;
        out->replaces_ = exists;
        // The new file gets the old one's permissions (and owner, where allowed), or those a
        // newly created file would get.
        if (exists) {
            ::fchmod(out->fd_, existing.st_mode & 07777);
            if (::fchown(out->fd_, existing.st_uid, existing.st_gid) != 0) {
                // Only root may give a file away; the user's own file keeps the user as owner.
            }
        } else {
            ::fchmod(out->fd_, 0666 & ~currentUmask());
        }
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

WavOutput::~WavOutput() {
    discard();
}

bool WavOutput::writeBytes(const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t done = ::write(fd_, bytes, count);
        if (done < 0) {
            if (errno == EINTR && stopSignal() == 0) continue;
            error_ = errno;
            return false;
        }
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
}

bool WavOutput::write(const std::int16_t* samples, std::uint32_t frames) {
    const std::size_t byteCount = std::size_t{frames} * 4;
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

bool WavOutput::commit() {
    bool ok = finishHeader();
    if (ok && !temporary_.empty() && ::fsync(fd_) != 0) {
        error_ = errno;
        ok = false;
    }
    if (ownsFd_) {
        if (::close(fd_) != 0 && ok) {
            error_ = errno;
            ok = false;
        }
        fd_ = -1;
        ownsFd_ = false;
    }
    if (ok && !temporary_.empty()) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            error_ = errno;
            ok = false;
        } else {
            temporary_.clear();
        }
    }
    if (!ok) discard();
    return ok;
}

void WavOutput::discard() {
    pending_.clear();
    if (ownsFd_) ::close(fd_);
    ownsFd_ = false;
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace xmcli
