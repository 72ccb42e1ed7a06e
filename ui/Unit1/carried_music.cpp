/*
 * Starts the compiled-in music module on the platform's music player and then sets the volume.
 */
#include "ui/Unit1/carried_music.h"

#include "assets/music/carried_module.h"
#include "ui/platform/seams.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kFromMemoryLooping = 1;
constexpr std::uint32_t kStartVolume = 1;

}  // namespace

void startCarriedMusic() {
    const std::span<const unsigned char> module = mekanor::assets::carriedModule();
    mekanor::platform::MusicPlayer& music = mekanor::platform::music();
    // The result of play is dropped, so the volume is set either way.
    static_cast<void>(music.play(module.empty() ? nullptr : module.data(),
                                 static_cast<std::uint32_t>(module.size()), kFromMemoryLooping));
    music.setVolume(kStartVolume);
}
