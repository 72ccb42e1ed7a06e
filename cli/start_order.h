#pragma once
// --start ORDER: the loaded song begins at an order position instead of its beginning.

#include <cstdint>
#include <string>

#include "player/loader/xm_loaded_module.h"

namespace xmcli {

// Makes the loaded module start at row 0 of order position `order`. False, after "mekanor-xm:
// PATH: --start N is past the song's last order position (M)", when the song is shorter.
bool startSongAt(XmLoadedModule& module, std::uint32_t order, const std::string& path);

}  // namespace xmcli
