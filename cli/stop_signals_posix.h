#pragma once
// The POSIX side of the stop signals (stop_signals.h): a caught signal writes a byte into a
// pipe that the command's waits poll, and the threads the tool starts keep the caught signals
// blocked.

#include <csignal>

namespace xmcli {

// The read end of the pipe that a caught signal writes a byte into: readable (POLLIN) once a
// signal has come since the last drainSignalWakes. -1 before catchStopSignals.
int signalWakeFd();

// Writes the wake byte; for signal handlers (async-signal-safe, keeps errno).
void wakeFromSignal();

// Empties the wake pipe. Whoever drains it checks every flag a handler sets afterwards, as
// each handler sets its flag before it writes the byte.
void drainSignalWakes();

// While it lives, the calling thread has the signals this tool catches blocked, so that the
// threads it starts meanwhile inherit a mask that keeps every handler on the main thread.
class CaughtSignalsBlocked {
  public:
    CaughtSignalsBlocked();
    ~CaughtSignalsBlocked();
    CaughtSignalsBlocked(const CaughtSignalsBlocked&) = delete;
    CaughtSignalsBlocked& operator=(const CaughtSignalsBlocked&) = delete;

  private:
    sigset_t saved_;
};

}  // namespace xmcli
