#pragma once
// A new file written in pieces that takes its name only when it is complete, replacing whatever
// had that name as a whole. On Linux it has no name at all until then (an unnamed file), so
// nothing is left behind when the program is killed; where the file system makes no unnamed
// files it has a short hidden name, removed when it is dropped. On Windows it has a short hidden
// name and is marked for deletion, which the system carries out when a killed program's handle
// closes. Unlike replaceFile, it never rewrites a file in place (it has only its new bytes, in
// pieces): an earlier file with other names (hard links) keeps its old bytes under those, and a
// folder where no new file can be made is refused.

#include "files/file_io.h"
#include "files/write_error.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace mekanor::files {

class NewFile {
  public:
    // Starts the new file for `target` (symbolic links followed, so the file they lead to is
    // replaced and the links stay). Refuses a folder, anything but a regular file, and an
    // existing file the user may not write (NotWritable). Throws WriteError with the reason.
    explicit NewFile(const std::filesystem::path& target);
    ~NewFile();  // drops the file unless it was committed
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Appends `bytes` at the end; writeAt writes over bytes already written (a header). Throw
    // WriteError.
    void append(std::string_view bytes);
    void writeAt(std::uint64_t offset, std::string_view bytes);
    std::uint64_t size() const { return size_; }

    // Gives the file an existing file's owner, group and mode, forces it to the disk when
    // `flushFirst` (so that a crash never leaves the name on a file without its data) and gives
    // it the target's name. Throws WriteError, the new file dropped and an existing one kept.
    void commit(bool flushFirst);

    // Drops the unfinished file; an existing file of that name stays as it was.
    void discard();

    // True when an earlier file of that name is being replaced.
    bool replacesFile() const;

  private:
    const io::OpenFile& handle() const;

    struct Place;  // where the file lies and how it takes its name, per system
    std::unique_ptr<Place> place_;
    std::uint64_t size_ = 0;
};

}  // namespace mekanor::files
