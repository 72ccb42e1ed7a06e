/*
 * Hands a loaded module's arena and record to xmState, or destroys them there.
 */
#include "player/output/xm_adopt.h"

void XmAdoptModule(XmLoadedModule&& loaded) {
    loaded.moveInto(xmState.arena, xmState.module);
}

void XmReleaseModule() {
    XmArenaDestroy(xmState.arena, xmState.module);
}
