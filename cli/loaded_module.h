#pragma once
// A module file read whole and loaded through the player's memory source.

#include <optional>
#include <span>
#include <string>

#include "cli/module_file.h"
#include "player/loader/xm_loaded_module.h"

namespace xmcli {

// The file's bytes and the module loaded from them (with the file's texts).
struct LoadedFile {
    ModuleFile file;
    XmLoadedModule module;
};

// Reads the file and loads it by the tool's load rules. On failure prints "mekanor-xm: PATH:
// REASON" and returns nullopt: the system's reason when the file cannot be read, the loader's
// when the module is refused ("not an XM module (ProTracker MOD)" for a file of another format).
// The reason is also left in `reason` when given. A module that loads although the file ends
// before the loader's last read is kept, with a warning "mekanor-xm: PATH: the file ends early
// (N bytes missing)", and each of the load's warnings ("mekanor-xm: PATH: sample 2: its Vorbis
// data end early"), after which the module plays with that sample padded or silent.
std::optional<LoadedFile> loadModuleFile(const std::string& path, std::string* reason = nullptr);

// Why the load of `bytes` was refused, as loadModuleFile prints it.
std::string loadFailureReason(std::span<const unsigned char> bytes, const XmLoadedModule& load);

}  // namespace xmcli
