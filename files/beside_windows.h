#pragma once
// The Windows steps shared by replacing a file and by streaming a new one: finding the file a
// name stands for, making a new file beside it that takes its place (ReplaceFileW, which keeps
// the old file's attributes and access list, or MoveFileExW for a new name), rewriting it in
// place under LockFileEx. Internal to the file layer.

#include "files/file_io.h"

#include <windows.h>

#include <filesystem>
#include <string_view>

namespace mekanor::files::windows_steps {

// The file a name stands for, symbolic links followed, as an absolute path that may be longer
// than MAX_PATH ("\\?\" in front); whether it exists, its attributes and its number of names.
struct Target {
    std::filesystem::path path;
    bool exists = false;
    DWORD attributes = 0;
    DWORD links = 1;
};

// Fails (WriteError) on a name that cannot be looked up, a folder and anything but a file.
Target findTarget(const std::filesystem::path& path);

// Refuses (NotWritable) an existing read-only target.
void refuseUnwritable(const Target& target);

// A sharing violation's reason: another program holds the file open.
[[noreturn]] void failHeldOpen();

// True for the errors that say another program holds the file open without sharing it.
bool heldOpen(int error);

// Rewrites the existing target in place under an exclusive lock. Throws WriteError.
void rewriteInPlace(const Target& target, std::string_view bytes);

// A new file in the target's folder under a short hidden name (".mk" and six letters: nine
// characters, whatever the target's name is), removed again unless it takes the target's place;
// marked for deletion while it is written, so that the system removes it with its handle when
// the process dies.
class FileBeside {
  public:
    FileBeside() = default;
    ~FileBeside();
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    // 0 or the GetLastError() value.
    int open(const Target& target);
    const io::OpenFile& file() const { return file_; }

    // Closes it and gives it the target's name, replacing what had it; 0 or the error, with
    // nothing left behind.
    int takePlace(const Target& target);

    // Closes and removes it.
    void remove();

  private:
    bool markForDeletion(bool deleted) const;

    io::OpenFile file_;
    std::filesystem::path name_;  // empty once it has the target's name
};

}  // namespace mekanor::files::windows_steps
