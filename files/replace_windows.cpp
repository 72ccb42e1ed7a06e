// Replacing a file on Windows: a new file made beside it, written and flushed first
// (FlushFileBuffers) and put in its place last (ReplaceFileW keeps the old file's attributes and
// access list; MoveFileExW for a new name), so the old file stays whole until the new one is;
// rewritten in place under LockFileEx where a new file would part its names or cannot be made.
// A file another program holds open without sharing it is refused and kept.
#include "files/beside_windows.h"
#include "files/replace.h"

namespace mekanor::files {

namespace {

using windows_steps::FileBeside;
using windows_steps::Target;

// Errors with which a new file cannot be made beside an existing one or cannot take its name,
// while the existing file itself may still be written: a folder whose access list refuses new
// files or renames, a folder out of room, a name on another volume.
bool mayRewriteInPlace(int error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_DISK_FULL || error == ERROR_NOT_SAME_DEVICE;
}

// 0 when done; the error when no new file can be made or it cannot take the name, with nothing
// left behind. Fails (WriteError) when the new file cannot be written.
int replaceThroughNewFile(const Target& target, std::string_view bytes) {
    FileBeside file;
    if (const int error = file.open(target)) {
        return error;
    }
    std::size_t written = 0;
    if (const int error = io::writeAllAt(file.file(), bytes, 0, written)) {
        io::failWith(error);
    }
    if (const int error = io::syncToDisk(file.file())) {
        io::failWith(error);
    }
    return file.takePlace(target);
}

}  // namespace

void replaceFile(const std::filesystem::path& path, std::string_view bytes) {
    const Target target = windows_steps::findTarget(path);
    windows_steps::refuseUnwritable(target);
    if (target.exists && target.links > 1) {
        windows_steps::rewriteInPlace(target, bytes);
        return;
    }
    const int refused = replaceThroughNewFile(target, bytes);
    if (refused == 0) {
        return;
    }
    if (windows_steps::heldOpen(refused)) {
        windows_steps::failHeldOpen();
    }
    if (!target.exists || !mayRewriteInPlace(refused)) {
        io::failWith(refused);
    }
    windows_steps::rewriteInPlace(target, bytes);
}

}  // namespace mekanor::files
