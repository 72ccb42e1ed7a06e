// The writes of a new file, the same on every system.
#include "files/new_file.h"

namespace mekanor::files {

void NewFile::writeAt(std::uint64_t offset, std::string_view bytes) {
    std::size_t written = 0;
    const int error = io::writeAllAt(handle(), bytes, offset, written);
    if (offset + written > size_) {
        size_ = offset + written;
    }
    if (error != 0) {
        io::failWith(error);
    }
}

void NewFile::append(std::string_view bytes) {
    writeAt(size_, bytes);
}

}  // namespace mekanor::files
