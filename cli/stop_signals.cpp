/*
 * Turns stop signals into a number that the running command polls. The handler only stores it, and
 * the interrupted call returns so that the command can look.
 */
#include "cli/stop_signals.h"

#include <atomic>
#include <csignal>

namespace xmcli {
namespace {

std::atomic<int> received{0};
// A handler may interrupt any code, so the atomic must not rely on a lock.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noteStopSignal(int signal) {
    int none = 0;
    // Succeeds only while the value is 0, so the first signal stays and later ones are ignored.
    received.compare_exchange_strong(none, signal, std::memory_order_relaxed);
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read, write or sleep returns with EINTR
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

int stopSignal() {
    return received.load(std::memory_order_relaxed);
}

const char* stopSignalName(int signal) {
    switch (signal) {
        case SIGINT:
            return "Ctrl-C";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace xmcli
