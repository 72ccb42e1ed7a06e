// Replacing the saved file with a new one made beside it: the new file is written and synced
// first and renamed over the old one last, so the old file stays whole until the new one is.
#include "calc/file_sync.h"
#include "calc/save_file_steps.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace mekanor::calc::saving {

namespace {

constexpr int kNameTries = 100;
constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPrivateMode = 0600;  // until the old file's mode is given to it

// A short hidden name, ".mk" and six letters or digits: nine bytes, whatever the target's name
// is, so any name the file system takes can be replaced.
QByteArray shortTemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = QByteArrayLiteral(".mk");
    for (int i = 0; i < 6; ++i) {
        name += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters - 1))];
    }
    return name;
}

// The new file in the target's folder; while it has a name of its own, that name is removed
// again when the file goes out of scope without having replaced the target.
struct NewFile {
    explicit NewFile(int inFolder) : folder(inFolder) {}
    ~NewFile() {
        if (!name.isEmpty()) {
            ::unlinkat(folder, name.constData(), 0);
        }
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int folder;
    Descriptor descriptor;
    QByteArray name;
};

// Makes the file under a short name not yet taken; 0 or the errno.
int createNamed(NewFile& file, mode_t mode) {
    for (int tries = 0; tries < kNameTries; ++tries) {
        const QByteArray name = shortTemporaryName();
        Descriptor descriptor(
            ::openat(file.folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode));
        if (descriptor.valid()) {
            file.descriptor = std::move(descriptor);
            file.name = name;
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// Gives the unnamed file a short name not yet taken (a link cannot replace a name, so the
// rename does that); 0 or the errno.
int nameUnnamed(NewFile& file) {
    for (int tries = 0; tries < kNameTries; ++tries) {
        const QByteArray name = shortTemporaryName();
        const int error = linkUnnamedFile(file.descriptor.get(), file.folder, name);
        if (error == 0) {
            file.name = name;
            return 0;
        }
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

// The old file's owner, group and mode bits, setgid and setuid included, as far as the saver
// may give them: a user who does not own the file keeps it as their own, in the old group when
// they belong to it. Done after the writes, which would clear setuid and setgid.
void keepOwnerAndMode(int descriptor, const struct stat& old) {
    const auto refused = [](int error) { return error == EPERM || error == EINVAL; };
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
        if (!refused(errno)) {
            failWith(errno);
        }
        if (::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0 && !refused(errno)) {
            failWith(errno);
        }
    }
    if (::fchmod(descriptor, old.st_mode & 07777) != 0 && !refused(errno)) {
        failWith(errno);
    }
}

// Writes every byte into the new file, gives it the old file's owner and mode, and syncs it.
void fill(const NewFile& file, const Target& target, QByteArrayView bytes) {
    const int descriptor = file.descriptor.get();
    qsizetype written = 0;
    if (const int error = writeAllAt(descriptor, bytes, 0, written)) {
        failWith(error);
    }
    if (target.exists) {
        keepOwnerAndMode(descriptor, target.status);
    }
    if (const int error = syncToDisk(descriptor)) {
        failWith(error);
    }
}

}  // namespace

int replaceThroughNewFile(const Target& target, QByteArrayView bytes) {
    const int folder = target.folder.get();
    const mode_t mode = target.exists ? kPrivateMode : kNewFileMode;
    NewFile unnamed(folder);
    unnamed.descriptor = openUnnamedFile(folder, mode);
    const bool hasUnnamed = unnamed.descriptor.valid();
    if (!hasUnnamed && !noUnnamedFiles(errno)) {
        return errno;
    }
    if (hasUnnamed) {
        fill(unnamed, target, bytes);
    }
    // Where the file system makes no unnamed files, or cannot link one (no /proc), the new file
    // has a short name from the start.
    NewFile named(folder);
    if (!hasUnnamed || nameUnnamed(unnamed) != 0) {
        if (const int error = createNamed(named, mode)) {
            return error;
        }
        fill(named, target, bytes);
    }
    NewFile& written = unnamed.name.isEmpty() ? named : unnamed;
    if (::renameat(folder, written.name.constData(), folder, target.name.constData()) != 0) {
        return errno;
    }
    written.name.clear();  // it is the target's name now
    return 0;
}

}  // namespace mekanor::calc::saving
