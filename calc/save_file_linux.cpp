// The Linux-only calls of saving: a folder opened only to look names up in it (O_PATH), a new
// file with no name in it (O_TMPFILE), and giving that file a name (linkat). An unnamed file
// never needs a name longer than the target's and leaves nothing behind when the program is
// killed while writing it.
#include "calc/save_file_steps.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace mekanor::calc::saving {

Descriptor openFolder(const QByteArray& path) {
    return Descriptor(::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

Descriptor openUnnamedFile(int folder, mode_t mode) {
    return Descriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
}

bool noUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// linkat(AT_EMPTY_PATH) links the descriptor itself, but older kernels allow it only with
// CAP_DAC_READ_SEARCH; the descriptor's entry in /proc/self/fd, followed, links it for anyone.
int linkUnnamedFile(int file, int folder, const QByteArray& name) {
    if (::linkat(file, "", folder, name.constData(), AT_EMPTY_PATH) == 0) {
        return 0;
    }
    if (errno == EEXIST) {
        return errno;
    }
    char entry[32];
    std::snprintf(entry, sizeof entry, "/proc/self/fd/%d", file);
    return ::linkat(AT_FDCWD, entry, folder, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

}  // namespace mekanor::calc::saving
