#pragma once
// Reading a module file whole, so that it loads through the player's memory source (as the
// program's own module does). Regular files and, on POSIX systems, pipes (FIFOs, process
// substitution) are read; directories, devices and sockets are refused, and a FIFO without a
// writer never blocks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xmcli {

// Larger than any module the player can load in practice (its arena holds 512 MiB of decoded
// samples, twice the bytes of 8-bit data).
inline constexpr std::uint64_t kMaxModuleBytes = std::uint64_t{256} << 20;

// What tells one file from every other whatever its name: device and inode on POSIX systems,
// volume serial number and file index on Windows.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct ModuleFile {
    std::vector<unsigned char> bytes;
    FileIdentity identity;
};

// The whole file, or nullopt with the reason in `error` (the system's text, or what is wrong
// with the file's kind or size).
std::optional<ModuleFile> readModuleFile(const std::string& path, std::string& error);

// The identity of the file `path` names (links followed), nullopt when there is none.
std::optional<FileIdentity> fileIdentityOf(const std::string& path);

// The identity of the regular file standard output writes to, nullopt when it is none.
std::optional<FileIdentity> standardOutputFileIdentity();

// For the systems' readers: appends `count` bytes read, false with the reason in `error` when
// the file grows past kMaxModuleBytes.
bool appendModuleBytes(std::vector<unsigned char>& bytes, const unsigned char* data, std::size_t count,
                       std::string& error);

// The reason given for a file larger than kMaxModuleBytes.
inline constexpr const char* kModuleTooLarge = "larger than 256 MiB, more than a module can be";

}  // namespace xmcli
