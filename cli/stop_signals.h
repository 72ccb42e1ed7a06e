#pragma once
// Ctrl-C (SIGINT), SIGTERM and SIGHUP ask a long command to stop: the handler only notes the
// signal, and the command ends cleanly at its next check (a blocked write or wait returns).

namespace xmcli {

// Installs the handlers (without restarting interrupted calls) and ignores SIGXFSZ, so that
// a file-size limit makes a write fail with EFBIG instead of killing the process.
void catchStopSignals();

// The number of the first stop signal received, or 0.
int stopSignal();

// "Ctrl-C", "SIGTERM" or "SIGHUP".
const char* stopSignalName(int signal);

}  // namespace xmcli
