#pragma once
// The names the program plays its three compiled-in cue sounds by. The sounds are embedded from
// this folder under the same names (assets/CMakeLists.txt); lookup ignores letter case, so the
// donate cue's "baks" finds "BAKS".

#include <string_view>

namespace mekanor::assets {

// A compiled-in cue sound, named as a handler asks for it.
struct CueSound {
    std::string_view name;
};

// The calculator's buttons.
inline constexpr CueSound kClickCue{"SOUNDCLICK"};
// Pictures, links, mode switches and the music toggle.
inline constexpr CueSound kPictureCue{"CAPSND"};
// The donate badge.
inline constexpr CueSound kDonateCue{"baks"};

// Every cue sound, for checking that each is embedded.
inline constexpr CueSound kCueSounds[] = {kClickCue, kPictureCue, kDonateCue};

}  // namespace mekanor::assets
