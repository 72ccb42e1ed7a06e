#pragma once
// Stopping a long command from outside: Ctrl-C, and on POSIX systems Ctrl-\ (SIGQUIT),
// SIGTERM and SIGHUP; on Windows Ctrl-C, Ctrl-Break and the console's closing. The handler
// only notes the stop and wakes the command's waits, which end cleanly at once, however long
// its output or its device would have made it wait.

#include <functional>

namespace xmcli {

// Installs the handlers. On POSIX systems interrupted calls are not restarted, and SIGXFSZ is
// ignored, so that a file-size limit makes a write fail with EFBIG instead of killing the
// process.
void catchStopSignals();

// A closed reader of the output makes a write fail (EPIPE), reported as an error, instead of
// killing the process without a word.
void reportBrokenPipes();

// The signal number of the first stop received (SIGINT for Ctrl-C), or 0. The exit status
// is exitForSignal of it.
int stopSignal();

// "Ctrl-C", "Ctrl-\\", "SIGTERM" or "SIGHUP" (on Windows also "Ctrl-Break").
const char* stopSignalName(int signal);

// Runs `start`, which starts threads (the audio device's, the player's output thread), so that
// the stop handlers stay with the main thread, whose waits they are meant to end.
void startThreadsBesideStops(const std::function<void()>& start);

}  // namespace xmcli
