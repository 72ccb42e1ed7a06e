#pragma once
// mekanor-xm info FILE...: what each module holds, as the player loads it.

#include "cli/options.h"

namespace xmcli {

// Prints each file's module (text, or one JSON object per line with --json). Exit status 0
// when every file loaded, else 2 (each failure named on standard error).
int infoCommand(const Options& options);

}  // namespace xmcli
