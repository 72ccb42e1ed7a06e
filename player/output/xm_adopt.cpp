#include "player/output/xm_adopt.h"

#include <utility>

void XmAdoptModule(XmLoadedModule&& loaded) {
    XmLoadedModule taken = std::move(loaded);
    taken.moveInto(xmState.arena, xmState.module);
}

void XmReleaseModule() {
    XmArenaDestroy(xmState.arena, xmState.module);
}
