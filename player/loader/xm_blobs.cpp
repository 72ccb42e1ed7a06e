/*
 * Forwards each name query to one replaceable function pointer.
 */
#include "player/loader/xm_blobs.h"

namespace {

XmBlobLookup installedLookup = nullptr;

}  // namespace

void XmSetBlobLookup(XmBlobLookup lookup) {
    installedLookup = lookup;
}

bool XmFindBlob(const char* name, const void** data, std::uint32_t* size) {
    // The tests short-circuit, so *data is read only after the lookup reports success.
    return installedLookup != nullptr && name != nullptr && installedLookup(name, data, size) &&
           *data != nullptr;
}
