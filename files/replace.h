#pragma once
// Replacing a file by a complete new one: the file afterwards holds either its old bytes or all
// the new ones, never a part or nothing.

#include "files/write_error.h"

#include <filesystem>
#include <string_view>

namespace mekanor::files {

// Creates or overwrites `path` with `bytes`. The file stays the user's file: its other names
// (hard links), owner, group and mode bits (on Windows its attributes and access list) are
// kept, and a symbolic link is followed to the file it names.
// - normally the bytes go into a new file in the same folder (on Linux an unnamed one, or a
//   short-named one where the file system has no unnamed files), which takes the old one's
//   owner and mode and replaces it only once every byte is written and flushed to the disk; so
//   any name the file system takes can be overwritten;
// - an existing file with other names, or in a folder where no new file can be made or renamed
//   over it (read-only, or shared with the sticky bit), is rewritten in place under an
//   exclusive lock, and its old bytes are put back when the new ones cannot all be written;
// - an existing file the user may not write is refused, as opening it for writing would be;
// - anything but a regular file or a new name (a folder, a device, a pipe) is refused;
// - on Windows a file another program holds open without sharing it is refused, and kept.
// Throws WriteError with the system's reason.
void replaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace mekanor::files
