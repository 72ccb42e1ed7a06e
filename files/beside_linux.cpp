// Finding the file a name stands for, and the new file made beside it: unnamed (O_TMPFILE) and
// named only once complete (linkat), so that nothing is left behind when the program is killed
// while writing it; or, where the file system makes no unnamed files, under a short hidden name.
#include "files/beside_linux.h"
#include "files/write_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

namespace mekanor::files::linux_steps {

namespace {

// As many symbolic links in a row as the system itself follows before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;
constexpr int kNameTries = 100;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path a chain of symbolic links ends at, which need not exist yet (a link to a file still
// to be made makes that file).
std::string followLinks(std::string path) {
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) {
                return path;
            }
            io::failWith(errno);
        }
        if (!S_ISLNK(status.st_mode)) {
            return path;
        }
        if (followed == kMostLinksFollowed) {
            io::failWith(ELOOP);
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0) {
            io::failWith(errno);
        }
        if (static_cast<std::size_t>(length) == sizeof target) {
            io::failWith(ENAMETOOLONG);
        }
        const std::string next(target, static_cast<std::size_t>(length));
        if (next.starts_with('/')) {
            path = next;
        } else {
            path = folderOf(path);
            path += '/';
            path += next;
        }
    }
}

// A short hidden name, ".mk" and six letters or digits.
std::string shortTemporaryName() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::minstd_rand numbers{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = ".mk";
    for (int i = 0; i < 6; ++i) {
        name += kLetters[pick(numbers)];
    }
    return name;
}

io::OpenFile::Native openAt(int folder, const char* name, int flags, mode_t mode) {
    return ::openat(folder, name, flags | O_CLOEXEC, mode);
}

// linkat(AT_EMPTY_PATH) links the descriptor itself, but older kernels allow it only with
// CAP_DAC_READ_SEARCH; the descriptor's entry in /proc/self/fd, followed, links it for anyone.
int linkUnnamedFile(int file, int folder, const std::string& name) {
    if (::linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
        return 0;
    }
    if (errno == EEXIST) {
        return errno;
    }
    char entry[32];
    std::snprintf(entry, sizeof entry, "/proc/self/fd/%d", file);
    return ::linkat(AT_FDCWD, entry, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// The errors with which O_TMPFILE says the file system has no unnamed files.
bool noUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

Target findTarget(const std::filesystem::path& path) {
    const std::string file = followLinks(path.native());
    Target target;
    target.folder = io::OpenFile(::open(folderOf(file).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!target.folder.valid()) {
        io::failWith(errno);
    }
    target.name = nameOf(file);
    const int folder = static_cast<int>(target.folder.native());
    if (::fstatat(folder, target.name.c_str(), &target.status, 0) != 0) {
        if (errno != ENOENT) {
            io::failWith(errno);
        }
        return target;
    }
    target.exists = true;
    if (S_ISDIR(target.status.st_mode)) {
        io::failWith(EISDIR);
    }
    // A device or a pipe is never replaced by a file, nor opened (a pipe would wait for a reader).
    if (!S_ISREG(target.status.st_mode)) {
        throw WriteError("Not a regular file");
    }
    return target;
}

// Opening the file for writing would be refused, and a new file renamed over it would take its
// place anyway.
void refuseUnwritable(const Target& target) {
    const int folder = static_cast<int>(target.folder.native());
    if (target.exists && ::faccessat(folder, target.name.c_str(), W_OK, AT_EACCESS) != 0) {
        throw NotWritable(systemReason(errno));
    }
}

int FileBeside::open(const Target& target, mode_t mode, Kind kind) {
    folder_ = static_cast<int>(target.folder.native());
    if (kind == Kind::UnnamedWherePossible) {
        file_ = io::OpenFile(openAt(folder_, ".", O_TMPFILE | O_RDWR, mode));
        if (file_.valid()) {
            return 0;
        }
        if (!noUnnamedFiles(errno)) {
            return errno;
        }
    }
    return createNamed(mode);
}

// Makes the file under a short name not yet taken.
int FileBeside::createNamed(mode_t mode) {
    for (int tries = 0; tries < kNameTries; ++tries) {
        const std::string name = shortTemporaryName();
        io::OpenFile file(openAt(folder_, name.c_str(), O_CREAT | O_EXCL | O_RDWR, mode));
        if (file.valid()) {
            file_ = std::move(file);
            name_ = name;
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// Gives the unnamed file a short name not yet taken (a link cannot replace a name, so a rename
// does that).
int FileBeside::nameUnnamed() {
    for (int tries = 0; tries < kNameTries; ++tries) {
        const std::string name = shortTemporaryName();
        const int error = linkUnnamedFile(static_cast<int>(file_.native()), folder_, name);
        if (error == 0) {
            name_ = name;
            return 0;
        }
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

void FileBeside::keepOwnerAndMode(const struct stat& old) const {
    // A user who does not own the file keeps it as their own, in the old group when they
    // belong to it.
    const auto refused = [](int error) { return error == EPERM || error == EINVAL; };
    const int descriptor = static_cast<int>(file_.native());
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
        if (!refused(errno)) {
            io::failWith(errno);
        }
        if (::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0 && !refused(errno)) {
            io::failWith(errno);
        }
    }
    if (::fchmod(descriptor, old.st_mode & 07777) != 0 && !refused(errno)) {
        io::failWith(errno);
    }
}

int FileBeside::takePlace(const Target& target) {
    if (name_.empty()) {
        // A new name needs only the link; an existing one is replaced by a rename from a name
        // of the file's own.
        const int linked =
            target.exists ? EEXIST : linkUnnamedFile(static_cast<int>(file_.native()), folder_, target.name);
        if (linked != EEXIST) {
            return linked;
        }
        if (const int error = nameUnnamed()) {
            return error;
        }
    }
    if (::renameat(folder_, name_.c_str(), folder_, target.name.c_str()) != 0) {
        return errno;
    }
    name_.clear();  // it is the target's name now
    return 0;
}

void FileBeside::remove() {
    if (!name_.empty()) {
        ::unlinkat(folder_, name_.c_str(), 0);
        name_.clear();
    }
    file_ = io::OpenFile();
}

FileBeside::~FileBeside() {
    remove();
}

}  // namespace mekanor::files::linux_steps
