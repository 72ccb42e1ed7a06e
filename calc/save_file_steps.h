#pragma once
// The steps of saving a file, on open descriptors: finding the file a name stands for, making a
// new file beside it that replaces it, rewriting it in place. Internal to the calculator library;
// saveBase() in save_file.cpp puts them together. Failures carry the system's errno, which the
// error box shows in words.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/stat.h>
#include <utility>

namespace mekanor::calc::saving {

// An open descriptor, closed when it goes out of scope.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    bool valid() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

  private:
    int descriptor_ = -1;
};

// The system's words for an errno value ("No space left on device").
QString systemReason(int error);

// Thrown by the steps; saveBase() turns it into the error box's FileCreateError.
struct SaveFailure {
    QString reason;
};
[[noreturn]] void failWith(int error);

// The regular file a save writes: the folder it lies in, opened for the *at calls, its name in
// that folder and, when it exists, its status. Symbolic links on the way are followed, so the
// file they lead to is written and the links stay.
struct Target {
    Descriptor folder;
    QByteArray name;
    bool exists = false;
    struct stat status {};
};
// Fails on a name that cannot be looked up, a folder and anything but a regular file.
Target findTarget(const QByteArray& path);

// Writes every byte at `offset` on, retrying short and interrupted writes; 0 or the errno.
// `written` counts the bytes that went in.
int writeAllAt(int descriptor, QByteArrayView bytes, off_t offset, qsizetype& written);

// Reads the whole file from its start; 0 or the errno.
int readAll(int descriptor, QByteArray& bytes);

// Opens the folder a file is looked up and made in (it need not be readable, only searchable).
Descriptor openFolder(const QByteArray& path);

// A file in `folder` with no name yet, for writing, or an invalid descriptor with errno set
// when the file system makes no unnamed files (errno EOPNOTSUPP, EISDIR or EINVAL) or refuses
// new files at all.
Descriptor openUnnamedFile(int folder, mode_t mode);

// Gives the unnamed file `file` the name `name` in `folder`; 0 or the errno (EEXIST when the
// name is taken).
int linkUnnamedFile(int file, int folder, const QByteArray& name);

// True for the errors with which openUnnamedFile() says the file system has no unnamed files.
bool noUnnamedFiles(int error);

// Replaces the target with a new file holding `bytes`, made and written beside it and renamed
// over it only once all is on the disk; an existing target's owner, group and mode go to the new
// file as far as the saver may set them. 0 when done; the errno when no new file can be made or
// the rename is refused, with nothing left behind, so that an existing target may be rewritten in
// place. Fails (SaveFailure) when the new file cannot be written.
int replaceThroughNewFile(const Target& target, QByteArrayView bytes);

// Rewrites the existing target in place under an exclusive lock, putting its old bytes back when
// the new ones cannot all be written. Fails (SaveFailure) with the reason.
void rewriteInPlace(const Target& target, QByteArrayView bytes);

}  // namespace mekanor::calc::saving
