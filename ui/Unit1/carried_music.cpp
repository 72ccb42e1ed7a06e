#include "ui/Unit1/carried_music.h"

#include "assets/embedded.h"
#include "ui/platform/seams.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kFromMemoryLooping = 1;
constexpr std::uint32_t kStartVolume = 1;

}  // namespace

void startCarriedMusic()
{
    const mekanor::assets::Blob* module = mekanor::assets::findBlob("MEKANOR_XM");
    const void* bytes = module != nullptr ? module->bytes.data() : nullptr;
    const auto size = static_cast<std::uint32_t>(module != nullptr ? module->bytes.size() : 0);
    mekanor::platform::MusicPlayer& music = mekanor::platform::music();
    static_cast<void>(music.play(bytes, size, kFromMemoryLooping));
    music.setVolume(kStartVolume);
}
