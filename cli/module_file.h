#pragma once
// Reading a module file whole, so that it loads through the player's memory source (as the
// program's own module does). Regular files and pipes (FIFOs, process substitution) are read;
// directories, devices and sockets are refused, and a FIFO without a writer never blocks.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xmcli {

// Larger than any module the player can load in practice (its arena holds 512 MiB of decoded
// samples, twice the bytes of 8-bit data).
inline constexpr std::uint64_t kMaxModuleBytes = std::uint64_t{256} << 20;

struct ModuleFile {
    std::vector<unsigned char> bytes;
    dev_t device = 0;
    ino_t inode = 0;
};

// The whole file, or nullopt with the reason in `error` (the system's text, or what is wrong
// with the file's kind or size).
std::optional<ModuleFile> readModuleFile(const std::string& path, std::string& error);

}  // namespace xmcli
