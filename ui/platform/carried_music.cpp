/*
 * Hands the embedded module to the caller's music service, then sets the volume whether or not
 * playing began.
 */
#include "ui/platform/carried_music.h"

#include "assets/music/carried_module.h"

#include <cstdint>

namespace mekanor::platform {
namespace {

constexpr std::uint32_t kStartVolume = 1;

}  // namespace

void startCarriedMusic(MusicPlayer& music) {
    static_cast<void>(music.playLooping(assets::carriedModule()));
    music.setVolume(kStartVolume);
}

}  // namespace mekanor::platform
