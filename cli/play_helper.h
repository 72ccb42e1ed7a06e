#pragma once
// Starting mekanor-xm-play, the part of the tool that links the audio device.

namespace xmcli {

// Replaces this process by mekanor-xm-play with the same words (argv as main got it). Returns
// only on failure, with exit status 2 after a message.
int runPlayHelper(char** argv);

}  // namespace xmcli
