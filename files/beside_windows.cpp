// Finding the file a name stands for on Windows, the new file made beside it and how it takes
// the old one's place, and the rewrite in place under a lock.
#include "files/beside_windows.h"
#include "files/handle_windows.h"
#include "files/write_error.h"

#include <cwctype>
#include <random>
#include <system_error>

namespace mekanor::files::windows_steps {

namespace {

constexpr int kMostLinksFollowed = 40;
constexpr int kNameTries = 100;
// ERROR_DIRECTORY_NOT_SUPPORTED, "An operation is not supported on a directory.", which older
// headers lack.
constexpr int kNotOnAFolder = 336;

int lastError() {
    return static_cast<int>(::GetLastError());
}

// An absolute path in the form that any length may take.
std::filesystem::path longForm(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error) {
        io::failWith(error.value());
    }
    absolute.make_preferred();
    const std::wstring& text = absolute.native();
    if (text.starts_with(LR"(\\?\)")) {
        return absolute;
    }
    if (text.starts_with(LR"(\\)")) {
        return LR"(\\?\UNC\)" + text.substr(2);
    }
    return LR"(\\?\)" + text;
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, with any extension, name devices in every
// folder; the long form would make a file of that name instead, which few programs can remove.
bool namesADevice(const std::filesystem::path& path) {
    std::wstring stem = path.filename().native();
    stem = stem.substr(0, stem.find(L'.'));
    for (wchar_t& letter : stem) {
        letter = static_cast<wchar_t>(std::towupper(letter));
    }
    if (stem == L"CON" || stem == L"PRN" || stem == L"AUX" || stem == L"NUL") {
        return true;
    }
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && stem[3] >= L'1' &&
           stem[3] <= L'9';
}

std::filesystem::path followLinks(std::filesystem::path path) {
    for (int followed = 0;; ++followed) {
        std::error_code error;
        const auto status = std::filesystem::symlink_status(path, error);
        if (error || !std::filesystem::is_symlink(status)) {
            return path;
        }
        if (followed == kMostLinksFollowed) {
            io::failWith(ERROR_CANT_RESOLVE_FILENAME);
        }
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) {
            io::failWith(error.value());
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
}

std::wstring shortTemporaryName() {
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    static std::minstd_rand numbers{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kLetters) - 2);
    std::wstring name = L".mk";
    for (int i = 0; i < 6; ++i) {
        name += kLetters[pick(numbers)];
    }
    return name;
}

void lockExclusively(HANDLE file) {
    OVERLAPPED whole{};
    ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
}

void unlock(HANDLE file) {
    OVERLAPPED whole{};
    ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
}

}  // namespace

bool heldOpen(int error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

void failHeldOpen() {
    throw WriteError(systemReason(ERROR_SHARING_VIOLATION));
}

Target findTarget(const std::filesystem::path& path) {
    if (namesADevice(path)) {
        throw WriteError("Not a regular file");
    }
    Target target;
    target.path = longForm(followLinks(path));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(target.path.c_str(), GetFileExInfoStandard, &data)) {
        const int error = lastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            io::failWith(error);
        }
        return target;
    }
    target.exists = true;
    target.attributes = data.dwFileAttributes;
    if ((target.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        io::failWith(kNotOnAFolder);
    }
    if ((target.attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        throw WriteError("Not a regular file");
    }
    const io::OpenFile file(reinterpret_cast<io::OpenFile::Native>(
        ::CreateFileW(target.path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    BY_HANDLE_FILE_INFORMATION information{};
    if (file.valid() && ::GetFileInformationByHandle(io::handleOf(file), &information)) {
        target.links = information.nNumberOfLinks;
    }
    return target;
}

void refuseUnwritable(const Target& target) {
    if (target.exists && (target.attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        throw NotWritable(systemReason(ERROR_ACCESS_DENIED));
    }
}

// Shared for reading and writing, so that a second rewrite opens it too and waits for the lock.
void rewriteInPlace(const Target& target, std::string_view bytes) {
    const io::OpenFile file(reinterpret_cast<io::OpenFile::Native>(
        ::CreateFileW(target.path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
    if (!file.valid()) {
        const int error = lastError();
        if (heldOpen(error)) {
            failHeldOpen();
        }
        io::failWith(error);
    }
    const auto handle = io::handleOf(file);
    lockExclusively(handle);
    try {
        io::rewriteOpenFile(file, bytes);
    } catch (...) {
        unlock(handle);
        throw;
    }
    unlock(handle);
}

int FileBeside::open(const Target& target) {
    const std::filesystem::path folder = target.path.parent_path();
    for (int tries = 0; tries < kNameTries; ++tries) {
        const std::filesystem::path name = folder / shortTemporaryName();
        io::OpenFile file(reinterpret_cast<io::OpenFile::Native>(
            ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_HIDDEN, nullptr)));
        if (file.valid()) {
            file_ = std::move(file);
            name_ = name;
            // Deleted by the system when its handle closes, until it is about to take the
            // target's place: a process killed while writing leaves nothing behind.
            markForDeletion(true);
            return 0;
        }
        const int error = lastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return error;
        }
    }
    return ERROR_FILE_EXISTS;
}

int FileBeside::takePlace(const Target& target) {
    // A file another program holds open without letting it be deleted cannot be replaced: said
    // before ReplaceFileW tries, which may leave files of its own behind when it fails.
    if (target.exists) {
        const io::OpenFile probe(reinterpret_cast<io::OpenFile::Native>(
            ::CreateFileW(target.path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
        if (!probe.valid() && heldOpen(lastError())) {
            remove();
            return ERROR_SHARING_VIOLATION;
        }
    }
    // No longer hidden: the new file takes the old one's attributes (ReplaceFileW keeps them
    // too, where the system does), a new name plain ones.
    if (!markForDeletion(false)) {
        const int error = lastError();
        remove();
        return error;
    }
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = target.exists ? target.attributes : FILE_ATTRIBUTE_NORMAL;
    ::SetFileInformationByHandle(io::handleOf(file_), FileBasicInfo, &basic, sizeof basic);
    file_ = io::OpenFile();
    const bool moved = target.exists
                           ? ::ReplaceFileW(target.path.c_str(), name_.c_str(), nullptr,
                                            REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                                            nullptr, nullptr)
                           : ::MoveFileExW(name_.c_str(), target.path.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!moved) {
        const int error = lastError();
        remove();
        return error;
    }
    name_.clear();
    return 0;
}

bool FileBeside::markForDeletion(bool deleted) const {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(io::handleOf(file_), FileDispositionInfo, &disposition,
                                        sizeof disposition);
}

void FileBeside::remove() {
    file_ = io::OpenFile();
    if (!name_.empty()) {
        ::DeleteFileW(name_.c_str());
        name_.clear();
    }
}

FileBeside::~FileBeside() {
    remove();
}

}  // namespace mekanor::files::windows_steps
