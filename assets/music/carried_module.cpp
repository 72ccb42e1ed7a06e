/*
 * Looks the music module up by name among the embedded blobs, without copying its bytes.
 */
#include "assets/music/carried_module.h"

#include "assets/embedded.h"

namespace mekanor::assets {

std::span<const unsigned char> carriedModule() {
    const Blob* blob = findBlob("MEKANOR_XM");
    return blob != nullptr ? blob->bytes : std::span<const unsigned char>{};
}

}  // namespace mekanor::assets
