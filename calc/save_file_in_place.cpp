// Rewriting the saved file in place, for a file that cannot be replaced by a new one: in a folder
// where no new file can be made or renamed (read-only, or shared with the sticky bit), or with
// more names than one (hard links), which a new file would part.
//
// What this can promise: every write, the truncation and the sync are checked, and on a failure
// the old bytes, held in memory, are written back, so the file ends with either its old text or
// all the new. What it cannot: a power cut, a crash or SIGKILL in the middle leaves the old and
// the new text mixed. The old bytes are kept in memory only: in a read-only folder, the usual
// reason for this path, no copy of them can be kept beside the file at all. An exclusive lock
// (flock) is held from the read of the old bytes to the last sync, so two saves of the same file
// take turns instead of interleaving; a file system that refuses the lock is written all the same.
#include "calc/file_sync.h"
#include "calc/save_file_steps.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace mekanor::calc::saving {

namespace {

void lockExclusively(int descriptor) {
    while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Writing a file clears its setuid and setgid bits unless root writes it; this gives them back
// when it goes out of scope, whether the rewrite went through or not. The file's owner may do
// so; anyone else keeps the bits the system left.
class ModeKeeper {
  public:
    explicit ModeKeeper(int descriptor) : descriptor_(descriptor) {
        struct stat status {};
        mode_ = ::fstat(descriptor, &status) == 0 ? status.st_mode & 07777 : kUnknown;
    }
    ~ModeKeeper() {
        struct stat status {};
        if (mode_ != kUnknown && ::fstat(descriptor_, &status) == 0 && (status.st_mode & 07777) != mode_ &&
            ::fchmod(descriptor_, mode_) == 0) {
            syncToDisk(descriptor_);
        }
    }
    ModeKeeper(const ModeKeeper&) = delete;
    ModeKeeper& operator=(const ModeKeeper&) = delete;

  private:
    static constexpr mode_t kUnknown = ~mode_t{0};
    int descriptor_;
    mode_t mode_;
};

int truncateTo(int descriptor, qsizetype size) {
    int result = 0;
    do {
        result = ::ftruncate(descriptor, size);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Writes the old bytes back over the first `touched` bytes, those the failed rewrite changed,
// and gives the file its old length again; 0 or the errno.
int putBack(int descriptor, const QByteArray& old, qsizetype touched) {
    const QByteArrayView changed = QByteArrayView(old).first(std::clamp<qsizetype>(touched, 0, old.size()));
    qsizetype written = 0;
    int error = writeAllAt(descriptor, changed, 0, written);
    if (error == 0) {
        error = truncateTo(descriptor, old.size());
    }
    return error == 0 ? syncToDisk(descriptor) : error;
}

// The part that grows the file goes in first, past the old end: if the disk has no room for it,
// nothing of the old text has been touched yet.
void writeGrowth(int descriptor, QByteArrayView bytes, qsizetype oldSize) {
    qsizetype written = 0;
    int error = writeAllAt(descriptor, bytes.sliced(oldSize), oldSize, written);
    if (error == 0) {
        error = syncToDisk(descriptor);
    }
    if (error != 0) {
        QString reason = systemReason(error);
        if (const int notCut = truncateTo(descriptor, oldSize)) {
            reason +=
                QStringLiteral("; the old length could not be put back either: ") + systemReason(notCut);
        }
        throw SaveFailure{reason};
    }
}

}  // namespace

void rewriteInPlace(const Target& target, QByteArrayView bytes) {
    const Descriptor file(::openat(target.folder.get(), target.name.constData(), O_RDWR | O_CLOEXEC));
    if (!file.valid()) {
        failWith(errno);
    }
    const int descriptor = file.get();
    lockExclusively(descriptor);  // released when the file is closed
    const ModeKeeper mode(descriptor);
    QByteArray old;
    if (const int error = readAll(descriptor, old)) {
        failWith(error);
    }
    if (bytes.size() > old.size()) {
        writeGrowth(descriptor, bytes, old.size());
    }
    const QByteArrayView head = bytes.first(std::min(bytes.size(), old.size()));
    qsizetype touched = 0;
    int error = writeAllAt(descriptor, head, 0, touched);
    if (error == 0) {
        error = truncateTo(descriptor, bytes.size());
    }
    if (error == 0) {
        error = syncToDisk(descriptor);
    }
    if (error != 0) {
        QString reason = systemReason(error);
        if (const int notPutBack = putBack(descriptor, old, touched)) {
            reason += QStringLiteral("; the old contents could not be put back either: ") +
                      systemReason(notPutBack);
        }
        throw SaveFailure{reason};
    }
}

}  // namespace mekanor::calc::saving
