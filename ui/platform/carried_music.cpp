#include "ui/platform/carried_music.h"

#include "assets/music/carried_module.h"
#include "ui/platform/seams.h"

#include <cstdint>

namespace mekanor::platform {
namespace {

constexpr std::uint32_t kFromMemoryLooping = 1;
constexpr std::uint32_t kStartVolume = 1;

}  // namespace

void startCarriedMusic() {
    const std::span<const unsigned char> module = assets::carriedModule();
    MusicPlayer& music = platform::music();
    static_cast<void>(music.play(module.empty() ? nullptr : module.data(),
                                 static_cast<std::uint32_t>(module.size()), kFromMemoryLooping));
    music.setVolume(kStartVolume);
}

}  // namespace mekanor::platform
