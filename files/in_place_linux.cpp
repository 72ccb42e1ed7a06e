// Rewriting a file in place on Linux: opened for reading and writing, locked exclusively (flock)
// from the read of the old bytes to the last sync, so two rewrites of the same file take turns
// instead of interleaving; a file system that refuses the lock is written all the same.
#include "files/beside_linux.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace mekanor::files::linux_steps {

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
    explicit ModeKeeper(const io::OpenFile& file) : file_(file) {
        struct stat status {};
        mode_ = ::fstat(descriptor(), &status) == 0 ? status.st_mode & 07777 : kUnknown;
    }
    ~ModeKeeper() {
        struct stat status {};
        if (mode_ != kUnknown && ::fstat(descriptor(), &status) == 0 && (status.st_mode & 07777) != mode_ &&
            ::fchmod(descriptor(), mode_) == 0) {
            io::syncToDisk(file_);
        }
    }
    ModeKeeper(const ModeKeeper&) = delete;
    ModeKeeper& operator=(const ModeKeeper&) = delete;

  private:
    int descriptor() const { return static_cast<int>(file_.native()); }
    static constexpr mode_t kUnknown = ~mode_t{0};
    const io::OpenFile& file_;
    mode_t mode_;
};

}  // namespace

void rewriteInPlace(const Target& target, std::string_view bytes) {
    const int folder = static_cast<int>(target.folder.native());
    const io::OpenFile file(::openat(folder, target.name.c_str(), O_RDWR | O_CLOEXEC));
    if (!file.valid()) {
        io::failWith(errno);
    }
    lockExclusively(static_cast<int>(file.native()));  // released when the file is closed
    const ModeKeeper mode(file);
    io::rewriteOpenFile(file, bytes);
}

}  // namespace mekanor::files::linux_steps
