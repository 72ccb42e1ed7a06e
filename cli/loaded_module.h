#pragma once
// A module file read whole and loaded through the player's memory source.

#include <optional>
#include <string>

#include "cli/module_file.h"

namespace xmcli {

// Reads the file and loads it as xmState.module (the caller destroys the arena when done).
// On failure prints "mekanor-xm: PATH: REASON" and returns nullopt: the system's reason when
// the file cannot be read, the loader's when the module is refused.
// The reason is also left in `reason` when given.
std::optional<ModuleFile> loadModuleFile(const std::string& path, std::string* reason = nullptr);

// The loader's reason for the last refused load, as loadModuleFile prints it.
std::string loadFailureReason();

}  // namespace xmcli
