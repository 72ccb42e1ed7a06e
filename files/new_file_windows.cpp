// A new file on Windows: written under a short hidden name beside its target until it is
// complete, then put in the target's place (ReplaceFileW or MoveFileExW). Windows has no files
// without a name; marked for deletion until then, the file goes with a killed process's handle.
#include "files/beside_windows.h"
#include "files/new_file.h"

namespace mekanor::files {

struct NewFile::Place {
    windows_steps::Target target;
    windows_steps::FileBeside file;
};

NewFile::NewFile(const std::filesystem::path& target) : place_(std::make_unique<Place>()) {
    place_->target = windows_steps::findTarget(target);
    windows_steps::refuseUnwritable(place_->target);
    if (const int error = place_->file.open(place_->target)) {
        io::failWith(error);
    }
}

NewFile::~NewFile() = default;

const io::OpenFile& NewFile::handle() const {
    return place_->file.file();
}

bool NewFile::replacesFile() const {
    return place_->target.exists;
}

void NewFile::commit(bool flushFirst) {
    try {
        if (const int error = flushFirst ? io::syncToDisk(handle()) : 0) {
            io::failWith(error);
        }
        if (const int error = place_->file.takePlace(place_->target)) {
            if (windows_steps::heldOpen(error)) {
                windows_steps::failHeldOpen();
            }
            io::failWith(error);
        }
    } catch (const WriteError&) {
        discard();
        throw;
    }
}

void NewFile::discard() {
    place_->file.remove();
}

}  // namespace mekanor::files
