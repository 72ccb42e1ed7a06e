// Module files on POSIX systems: regular files read to their end, pipes and FIFOs read without
// blocking until their writers have gone.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "cli/messages.h"
#include "cli/module_file.h"

namespace xmcli {
namespace {

constexpr int kWaitNoticeMs = 2000;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

const char* kindRefused(mode_t mode) {
    if (S_ISDIR(mode)) return nullptr;  // told by errno EISDIR
    if (S_ISCHR(mode)) return "a character device, not a module file";
    if (S_ISBLK(mode)) return "a block device, not a module file";
    if (S_ISSOCK(mode)) return "a socket, not a module file";
    return nullptr;
}

FileIdentity identityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// A regular file, read to its end.
bool readFile(int fd, std::vector<unsigned char>& bytes, std::string& error) {
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = systemReason(errno);
            return false;
        }
        if (!appendModuleBytes(bytes, buffer, static_cast<std::size_t>(got), error)) return false;
    }
}

// A pipe or FIFO, read without blocking until its writers have gone: poll tells a FIFO that
// has had no writer yet (no event) from one whose writers have left (hang-up). When nothing
// comes for a while the user is told what the program waits for; it goes on waiting (Ctrl-C
// stops it).
bool readPipe(int fd, const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
    unsigned char buffer[65536];
    bool told = false;
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, told ? -1 : kWaitNoticeMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            printError(path, "waiting for data from the FIFO");
            told = true;
            continue;
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            if (!appendModuleBytes(bytes, buffer, static_cast<std::size_t>(got), error)) return false;
        } else if (got == 0) {
            return true;  // only after a hang-up: the writers have gone
        } else if (errno != EINTR && errno != EAGAIN) {
            error = systemReason(errno);
            return false;
        }
    }
}

}  // namespace

std::optional<ModuleFile> readModuleFile(const std::string& path, std::string& error) {
    // O_NONBLOCK: opening a FIFO that has no writer yet returns at once.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        error = systemReason(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        error = systemReason(errno);
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        error = systemReason(EISDIR);
        return std::nullopt;
    }
    if (const char* refused = kindRefused(status.st_mode)) {
        error = refused;
        return std::nullopt;
    }
    ModuleFile module;
    module.identity = identityOf(status);
    if (S_ISREG(status.st_mode)) {
        if (static_cast<std::uint64_t>(status.st_size) > kMaxModuleBytes) {
            error = kModuleTooLarge;
            return std::nullopt;
        }
        ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
        module.bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
    const bool read = S_ISREG(status.st_mode) ? readFile(file.get(), module.bytes, error)
                                              : readPipe(file.get(), path, module.bytes, error);
    if (!read) return std::nullopt;
    return module;
}

std::optional<FileIdentity> fileIdentityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return identityOf(status);
}

std::optional<FileIdentity> standardOutputFileIdentity() {
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return identityOf(status);
}

}  // namespace xmcli
