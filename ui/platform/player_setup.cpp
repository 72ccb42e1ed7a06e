/*
 * Connects the XM player to the embedded blobs through a lookup callback and installs its music
 * output.
 */
#include "ui/platform/player_setup.h"

#include "assets/embedded.h"
#include "audio/music_output.h"
#include "player/loader/xm_blobs.h"

#include <cstdint>

namespace mekanor::platform {
namespace {

bool findProgramBlob(const char* name, const void** data, std::uint32_t* size) {
    const assets::Blob* blob = assets::findBlob(name);
    // An unknown name leaves both outputs untouched, so they may be read only after true.
    if (blob == nullptr) {
        return false;
    }
    *data = blob->bytes.data();
    *size = static_cast<std::uint32_t>(blob->bytes.size());
    return true;
}

}  // namespace

void preparePlayer() {
    XmSetBlobLookup(&findProgramBlob);
    audio::installMusicOutput();
}

}  // namespace mekanor::platform
