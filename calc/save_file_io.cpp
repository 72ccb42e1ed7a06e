// Descriptors, reading and writing whole files, and finding the file a save writes.
#include "calc/save_file_steps.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>

namespace mekanor::calc::saving {

namespace {

// As many symbolic links in a row as the system itself follows before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;
constexpr qsizetype kReadChunk = 1 << 16;

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// The path a chain of symbolic links ends at, which need not exist yet (a link to a file still
// to be made makes that file).
QByteArray followLinks(QByteArray path) {
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (::lstat(path.constData(), &status) != 0) {
            if (errno == ENOENT) {
                return path;
            }
            failWith(errno);
        }
        if (!S_ISLNK(status.st_mode)) {
            return path;
        }
        if (followed == kMostLinksFollowed) {
            failWith(ELOOP);
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length < 0) {
            failWith(errno);
        }
        if (static_cast<std::size_t>(length) == sizeof target) {
            failWith(ENAMETOOLONG);
        }
        const QByteArray next(target, length);
        path = next.startsWith('/') ? next : folderOf(path) + '/' + next;
    }
}

}  // namespace

Descriptor::~Descriptor() {
    if (valid()) {
        ::close(descriptor_);
    }
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        Descriptor old(std::exchange(descriptor_, std::exchange(other.descriptor_, -1)));
    }
    return *this;
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void failWith(int error) {
    throw SaveFailure{systemReason(error)};
}

Target findTarget(const QByteArray& path) {
    const QByteArray file = followLinks(path);
    Target target;
    target.folder = openFolder(folderOf(file));
    if (!target.folder.valid()) {
        failWith(errno);
    }
    target.name = nameOf(file);
    if (::fstatat(target.folder.get(), target.name.constData(), &target.status, 0) != 0) {
        if (errno != ENOENT) {
            failWith(errno);
        }
        return target;
    }
    target.exists = true;
    if (S_ISDIR(target.status.st_mode)) {
        failWith(EISDIR);
    }
    // A device or a pipe is never replaced by a file, nor opened (a pipe would wait for a reader).
    if (!S_ISREG(target.status.st_mode)) {
        throw SaveFailure{QStringLiteral("Not a regular file")};
    }
    return target;
}

int writeAllAt(int descriptor, QByteArrayView bytes, off_t offset, qsizetype& written) {
    written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::pwrite(descriptor, bytes.data() + written,
                                       static_cast<std::size_t>(bytes.size() - written), offset + written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return count < 0 ? errno : EIO;
        }
        written += count;
    }
    return 0;
}

int readAll(int descriptor, QByteArray& bytes) {
    bytes.clear();
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0) {
        bytes.reserve(static_cast<qsizetype>(status.st_size) + kReadChunk);
    }
    for (;;) {
        const qsizetype start = bytes.size();
        bytes.resize(start + kReadChunk);
        const ssize_t count = ::pread(descriptor, bytes.data() + start, kReadChunk, start);
        if (count < 0 && errno == EINTR) {
            bytes.resize(start);
            continue;
        }
        bytes.resize(start + std::max<ssize_t>(count, 0));
        if (count <= 0) {
            return count < 0 ? errno : 0;
        }
    }
}

}  // namespace mekanor::calc::saving
