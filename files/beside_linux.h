#pragma once
// The Linux steps shared by replacing a file and by streaming a new one: finding the file a name
// stands for, making a new file beside it that takes its place, rewriting it in place. Internal to the file
// layer.

#include "files/file_io.h"

#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <string_view>

namespace mekanor::files::linux_steps {

// The regular file a name stands for: the folder it lies in, opened for the *at calls, its name
// in that folder and, when it exists, its status. Symbolic links on the way are followed, so
// the file they lead to is written and the links stay.
struct Target {
    io::OpenFile folder;
    std::string name;
    bool exists = false;
    struct stat status {};
};

// Fails (WriteError) on a name that cannot be looked up, a folder and anything but a regular
// file.
Target findTarget(const std::filesystem::path& path);

// Refuses (NotWritable) an existing target the user may not write.
void refuseUnwritable(const Target& target);

// Rewrites the existing target in place under an exclusive lock (in_place_linux.cpp), putting
// its old bytes back when the new ones cannot all be written. Throws WriteError.
void rewriteInPlace(const Target& target, std::string_view bytes);

// A new file in the target's folder that is to take the target's place. It has no name (an
// unnamed file, O_TMPFILE) where the file system allows, else a short hidden one (".mk" and six
// letters: nine bytes, whatever the target's name is, so any name the file system takes can be
// replaced). A name of its own is removed again when it goes out of scope without having taken
// the target's place.
class FileBeside {
  public:
    enum class Kind { UnnamedWherePossible, Named };
    // Opens it with the given permission bits (less the umask); 0 or the errno.
    int open(const Target& target, mode_t mode, Kind kind = Kind::UnnamedWherePossible);
    ~FileBeside();
    FileBeside() = default;
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    const io::OpenFile& file() const { return file_; }

    // The old file's owner, group and mode bits, setgid and setuid included, as far as the
    // writer may give them. Done after the writes, which would clear setuid and setgid.
    // Throws WriteError.
    void keepOwnerAndMode(const struct stat& old) const;

    // Gives the file the target's name, replacing what had it; 0 or the errno, with nothing
    // left behind.
    int takePlace(const Target& target);

    // Closes it: an unnamed file goes with its descriptor, a named one is removed.
    void remove();

  private:
    int nameUnnamed();
    int createNamed(mode_t mode);

    int folder_ = -1;
    io::OpenFile file_;
    std::string name_;  // empty while the file has no name
};

}  // namespace mekanor::files::linux_steps
