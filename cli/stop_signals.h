#pragma once
// Ctrl-C (SIGINT), Ctrl-\ (SIGQUIT), SIGTERM and SIGHUP ask a long command to stop: the handler only notes
// the signal and wakes the command (a byte in a pipe that its waits poll), which ends cleanly at once,
// however long its output or its device would have made it wait.

#include <csignal>

namespace xmcli {

// Installs the handlers (without restarting interrupted calls) and ignores SIGXFSZ, so that
// a file-size limit makes a write fail with EFBIG instead of killing the process.
void catchStopSignals();

// A closed reader of the output makes a write fail with EPIPE, reported as an error, instead
// of killing the process without a word.
void reportBrokenPipes();

// The number of the first stop signal received, or 0.
int stopSignal();

// "Ctrl-C", "Ctrl-\\", "SIGTERM" or "SIGHUP".
const char* stopSignalName(int signal);

// The read end of the pipe that a caught signal writes a byte into: readable (POLLIN) once a
// signal has come since the last drainSignalWakes. -1 before catchStopSignals.
int signalWakeFd();

// Writes the wake byte; for signal handlers (async-signal-safe, keeps errno).
void wakeFromSignal();

// While it lives, the calling thread has the signals this tool catches blocked, so that the
// threads it starts meanwhile (the audio device's, the player's output thread) inherit a mask
// that keeps every handler on the main thread, whose waits they are meant to end.
class CaughtSignalsBlocked {
  public:
    CaughtSignalsBlocked();
    ~CaughtSignalsBlocked();
    CaughtSignalsBlocked(const CaughtSignalsBlocked&) = delete;
    CaughtSignalsBlocked& operator=(const CaughtSignalsBlocked&) = delete;

  private:
    sigset_t saved_;
};

// Empties the wake pipe. Whoever drains it checks every flag a handler sets afterwards, as
// each handler sets its flag before it writes the byte.
void drainSignalWakes();

}  // namespace xmcli
