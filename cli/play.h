#pragma once
// mekanor-xm play FILE...: modules on the default audio device, one after the other.

#include "cli/options.h"

namespace xmcli {

// Exit status: 0 played (or left with q), 2 a file did not load or no audio device opens,
// 128 + the signal when stopped by Ctrl-C, SIGTERM or SIGHUP.
int playCommand(const Options& options);

}  // namespace xmcli
