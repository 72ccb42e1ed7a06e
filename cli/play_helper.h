#pragma once
// Where play runs. On Linux mekanor-xm leaves it to mekanor-xm-play, the same tool with the
// audio device linked in, so that info and render never load the audio libraries; on Windows,
// whose wave output is part of the system, the tool plays itself.

#include "cli/options.h"

namespace xmcli {

// Runs the play command with `options` (argv as main got it, for a helper started in this
// process's place). Returns play's exit status; from a helper that cannot be started, 2 after
// a message.
int runPlay(const Options& options, char** argv);

}  // namespace xmcli
