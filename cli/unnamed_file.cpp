#include "cli/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace xmcli {
namespace {

constexpr int kHiddenNameTries = 16;

// Links the open file at `name`, failing with EEXIST when the name is taken. Through
// /proc/self/fd, which any user may do; AT_EMPTY_PATH where /proc is not mounted (it needs a
// privilege most users lack).
bool linkAt(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return false;
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

std::string hiddenNameBeside(const std::string& target, unsigned number) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", number);
    return folder + "." + name + suffix;
}

}  // namespace

int openUnnamedFile(const std::string& folder, mode_t mode) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    // Kernels and file systems without unnamed files say so in several ways.
    if (fd < 0 && (errno == EISDIR || errno == EINVAL || errno == EOPNOTSUPP)) errno = EOPNOTSUPP;
    return fd;
}

bool nameUnnamedFile(int fd, const std::string& target) {
    if (linkAt(fd, target)) return true;
    if (errno != EEXIST) return false;
    // Only for the moment between the link and the rename does the hidden name exist.
    std::random_device random;
    for (int attempt = 0; attempt < kHiddenNameTries; ++attempt) {
        const std::string hidden = hiddenNameBeside(target, random());
        if (!linkAt(fd, hidden)) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (::rename(hidden.c_str(), target.c_str()) == 0) return true;
        const int error = errno;
        ::unlink(hidden.c_str());
        errno = error;
        return false;
    }
    return false;
}

}  // namespace xmcli
