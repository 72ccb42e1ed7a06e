#include "player/loader/xm_blobs.h"

void XmSetBlobLookup(XmBlobLookup lookup) {
    xmState.blobLookup = lookup;
}
