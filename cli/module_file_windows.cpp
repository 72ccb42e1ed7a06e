// Module files on Windows: the UTF-8 name opened as UTF-16 (_wfopen), so that a Cyrillic name
// never passes through the ANSI code page; files and pipes read to their end, devices refused. A
// file's identity is its volume's serial number and its file index.

#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "cli/messages.h"
#include "cli/module_file.h"
#include "files/path_text.h"

namespace xmcli {
namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

struct CloseHandle {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, CloseHandle>;

HANDLE handleOf(std::FILE* file) {
    // _get_osfhandle gives the HANDLE as an integer by its own definition.
    return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));  // NOLINT(performance-no-int-to-ptr)
}

std::optional<FileIdentity> identityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) == 0) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
}

bool readToEnd(std::FILE* file, std::vector<unsigned char>& bytes, std::string& error) {
    unsigned char buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (got > 0 && !appendModuleBytes(bytes, buffer, got, error)) return false;
        if (got < sizeof buffer) break;
    }
    if (std::ferror(file) != 0) {
        error = systemReason(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

}  // namespace

std::optional<ModuleFile> readModuleFile(const std::string& path, std::string& error) {
    const std::filesystem::path name = mekanor::files::pathFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = systemReason(EISDIR);
        return std::nullopt;
    }
    errno = 0;
    const File file(::_wfopen(name.c_str(), L"rb"));
    if (!file) {
        error = systemReason(errno != 0 ? errno : ENOENT);
        return std::nullopt;
    }
    const HANDLE handle = handleOf(file.get());
    const DWORD type = ::GetFileType(handle);
    if (type == FILE_TYPE_CHAR) {
        error = "a character device, not a module file";
        return std::nullopt;
    }
    ModuleFile module;
    if (type == FILE_TYPE_DISK) {
        LARGE_INTEGER size{};
        if (::GetFileSizeEx(handle, &size) != 0 &&
            static_cast<std::uint64_t>(size.QuadPart) > kMaxModuleBytes) {
            error = kModuleTooLarge;
            return std::nullopt;
        }
        module.bytes.reserve(static_cast<std::size_t>(size.QuadPart));
        module.identity = identityOf(handle).value_or(FileIdentity{});
    }
    if (!readToEnd(file.get(), module.bytes, error)) return std::nullopt;
    return module;
}

std::optional<FileIdentity> fileIdentityOf(const std::string& path) {
    // No access asked: only the file's information is read, whoever holds it open.
    const HANDLE opened = ::CreateFileW(mekanor::files::pathFromUtf8(path).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
    const Handle file(opened);
    return identityOf(file.get());
}

std::optional<FileIdentity> standardOutputFileIdentity() {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE || ::GetFileType(output) != FILE_TYPE_DISK)
        return std::nullopt;
    return identityOf(output);
}

}  // namespace xmcli
