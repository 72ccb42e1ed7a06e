#pragma once
// The song length of the loaded module, as info shows it and render and play use it.

#include <cstdint>
#include <string>

#include "player/loader/xm_loaded_module.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_sequencer.h"

namespace xmcli {

// How far info looks for the song's end or its first repeat.
inline constexpr std::uint64_t kInfoScanFrames = std::uint64_t{3600} * XmOutputRate;

// The length of the loaded song played once: to its end, or to its first return to a row
// already played. Leaves the song where it starts.
XmSongLength measureSongOnce(XmLoadedModule& module, std::uint64_t maxFrames = kInfoScanFrames);

// "481 rows, 115.440 s, then repeats from order position 0, row 0", or a note that the song
// does not end within an hour.
std::string songLengthText(const XmSongLength& length);

// m:ss.s of a frame count at 48000 frames per second.
std::string clockText(std::uint64_t frames);

}  // namespace xmcli
