#pragma once
// A module file read whole and loaded through the player's memory source.

#include <optional>
#include <span>
#include <string>

#include "cli/module_file.h"

namespace xmcli {

// Reads the file and loads it as xmState.module by the tool's load rules (the caller destroys
// the arena when done). On failure prints "mekanor-xm: PATH: REASON" and returns nullopt: the
// system's reason when the file cannot be read, the loader's when the module is refused ("not an
// XM module (ProTracker MOD)" for a file of another format). The reason is also left in `reason`
// when given. A module that loads although the file ends before the loader's last read is kept,
// with a warning "mekanor-xm: PATH: the file ends early (N bytes missing)".
std::optional<ModuleFile> loadModuleFile(const std::string& path, std::string* reason = nullptr);

// The loader's reason for the last refused load of `bytes`, as loadModuleFile prints it.
std::string loadFailureReason(std::span<const unsigned char> bytes);

}  // namespace xmcli
