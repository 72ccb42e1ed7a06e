#pragma once
// The step that makes a loaded module the player's: used by the entry points that start one
// (XmPlay, XmPlayLoaded) and by the offline session. GUI thread, while no output thread runs.

#include "player/loader/xm_loaded_module.h"

// The module of `loaded` becomes the player's module: its arena and module record move into the
// player's state (whose module, if any, is released first), and `loaded` is left empty.
void XmAdoptModule(XmLoadedModule&& loaded);

// Releases the player's module: its blocks go, and the module is left not loaded with no
// pointer into them.
void XmReleaseModule();
