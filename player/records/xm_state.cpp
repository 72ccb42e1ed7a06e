#include "player/records/xm_state.h"

// Zero-initialised like every static: stopped, no module, volume divisor 0 (not yet set).
XmState xmState{};
