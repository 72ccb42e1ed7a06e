#pragma once
// The texts of a module file that the player does not keep: title, tracker name, format
// version, instrument and sample names. Found by walking the file as the loader reads it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/records/xm_records.h"

namespace xmcli {

struct ModuleText {
    std::string title;  // bytes as in the file, cut at the first NUL, trailing blanks gone
    std::string tracker;
    std::uint16_t version = 0;                          // 0x0104 for format 1.04
    std::vector<std::string> instrumentNames;           // one per loaded instrument
    std::vector<std::vector<std::string>> sampleNames;  // per instrument, one per sample
};

// Reads the texts of `bytes`, which `module` was loaded from (its instrument and sample counts
// and sample lengths say how far each record reaches). Parts the file lacks read as empty.
ModuleText readModuleText(std::span<const unsigned char> bytes, const XmModule& module);

}  // namespace xmcli
