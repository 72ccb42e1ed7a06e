// A new file on Linux: unnamed beside its target until it is complete (or short-named where the
// file system has no unnamed files), then linked or renamed into place.
#include "files/beside_linux.h"
#include "files/new_file.h"

namespace mekanor::files {

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPrivateMode = 0600;  // until the old file's mode is given to it

}  // namespace

struct NewFile::Place {
    linux_steps::Target target;
    linux_steps::FileBeside file;
};

NewFile::NewFile(const std::filesystem::path& target) : place_(std::make_unique<Place>()) {
    place_->target = linux_steps::findTarget(target);
    linux_steps::refuseUnwritable(place_->target);
    if (const int error =
            place_->file.open(place_->target, place_->target.exists ? kPrivateMode : kNewFileMode)) {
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
        if (place_->target.exists) {
            place_->file.keepOwnerAndMode(place_->target.status);
        }
        if (const int error = flushFirst ? io::syncToDisk(handle()) : 0) {
            io::failWith(error);
        }
        if (const int error = place_->file.takePlace(place_->target)) {
            io::failWith(error);
        }
    } catch (const WriteError&) {
        discard();
        throw;
    }
    place_->file.remove();  // closes it; it has the target's name now
}

void NewFile::discard() {
    place_->file.remove();
}

}  // namespace mekanor::files
