#pragma once
// mekanor-xm render IN.xm OUT.wav: the module played offline into a WAV file.

#include "cli/options.h"

namespace xmcli {

// Exit status: 0 written, 1 bad usage (or OUT is IN), 2 the module does not load or the
// output cannot be written, 128 + the signal when stopped by Ctrl-C, SIGTERM or SIGHUP.
int renderCommand(const Options& options);

}  // namespace xmcli
