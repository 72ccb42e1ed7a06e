#include "ui/platform/player_setup.h"

#include "assets/embedded.h"

#if MEKANOR_HAVE_BLOB_LOOKUP
#include "player/loader/xm_blobs.h"
#endif
#if MEKANOR_HAVE_MUSIC_OUTPUT
#include "audio/music_output.h"
#endif

#include <cstdint>

namespace mekanor::platform {
namespace {

#if MEKANOR_HAVE_BLOB_LOOKUP
bool findProgramBlob(const char* name, const void** data, std::uint32_t* size) {
    const assets::Blob* blob = assets::findBlob(name);
    if (blob == nullptr) {
        return false;
    }
    *data = blob->bytes.data();
    *size = static_cast<std::uint32_t>(blob->bytes.size());
    return true;
}
#endif

}  // namespace

void preparePlayer() {
#if MEKANOR_HAVE_BLOB_LOOKUP
    XmSetBlobLookup(&findProgramBlob);
#endif
#if MEKANOR_HAVE_MUSIC_OUTPUT
    audio::installMusicOutput();
#endif
}

}  // namespace mekanor::platform
