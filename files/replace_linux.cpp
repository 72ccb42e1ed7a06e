// Replacing a file on Linux: a new file made beside it, written and synced first and renamed over
// the old one last, so the old file stays whole until the new one is; rewritten in place where
// a new file would part its names or cannot be made.
#include "files/beside_linux.h"
#include "files/replace.h"

#include <cerrno>

namespace mekanor::files {

namespace {

using linux_steps::FileBeside;
using linux_steps::Target;

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPrivateMode = 0600;  // until the old file's mode is given to it

// Errors with which a new file cannot be made beside an existing one or cannot take its name,
// while the existing file itself may still be written: a read-only folder, a shared folder with
// the sticky bit (the rename is refused for a file of another user), network file systems
// that refuse the rename, a file mounted over its name, a folder out of room for one more name.
bool mayRewriteInPlace(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case EBUSY:
        case EXDEV:
        case ENOSPC:
        case EDQUOT:
            return true;
        default:
            return false;
    }
}

// Writes every byte into the new file, gives it the old file's owner and mode, and syncs it.
void fill(const FileBeside& file, const Target& target, std::string_view bytes) {
    std::size_t written = 0;
    if (const int error = io::writeAllAt(file.file(), bytes, 0, written)) {
        io::failWith(error);
    }
    if (target.exists) {
        file.keepOwnerAndMode(target.status);
    }
    if (const int error = io::syncToDisk(file.file())) {
        io::failWith(error);
    }
}

// 0 when done; the errno when no new file can be made or the rename is refused, with nothing
// left behind, so that an existing target may be rewritten in place. Fails (WriteError) when the
// new file cannot be written.
int replaceThroughNewFile(const Target& target, std::string_view bytes) {
    const mode_t mode = target.exists ? kPrivateMode : kNewFileMode;
    FileBeside file;
    if (const int error = file.open(target, mode)) {
        return error;
    }
    fill(file, target, bytes);
    const int error = file.takePlace(target);
    if (error == 0 || mayRewriteInPlace(error)) {
        return error;
    }
    // An unnamed file that cannot be given a name (no /proc, an old kernel): a named one.
    FileBeside named;
    if (const int refused = named.open(target, mode, FileBeside::Kind::Named)) {
        return refused;
    }
    fill(named, target, bytes);
    return named.takePlace(target);
}

}  // namespace

void replaceFile(const std::filesystem::path& path, std::string_view bytes) {
    const Target target = linux_steps::findTarget(path);
    linux_steps::refuseUnwritable(target);
    // A file with more names than one stays one file: a new file would carry the new text under
    // this name only.
    if (target.exists && target.status.st_nlink > 1) {
        linux_steps::rewriteInPlace(target, bytes);
        return;
    }
    const int refused = replaceThroughNewFile(target, bytes);
    if (refused == 0) {
        return;
    }
    if (!target.exists || !mayRewriteInPlace(refused)) {
        io::failWith(refused);
    }
    linux_steps::rewriteInPlace(target, bytes);
}

}  // namespace mekanor::files
