#include "cli/stop_signals_posix.h"
#include "cli/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace xmcli {
namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Both ends non-blocking: a full pipe already says there is something to see, and draining
// stops when it is empty.
int wakePipe[2] = {-1, -1};

void openWakePipe() {
    if (wakePipe[0] >= 0) return;
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
}

extern "C" void noteStopSignal(int signal) {
    int none = 0;
    received.compare_exchange_strong(none, signal, std::memory_order_relaxed);
    wakeFromSignal();
}

}  // namespace

void catchStopSignals() {
    openWakePipe();
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read, write or sleep returns with EINTR
    // SIGQUIT (Ctrl-\) too: its default action would leave the terminal in key mode.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

void reportBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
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
        case SIGQUIT:
            return "Ctrl-\\";
        default:
            return "a signal";
    }
}

int signalWakeFd() {
    return wakePipe[0];
}

void wakeFromSignal() {
    if (wakePipe[1] < 0) return;
    const int savedErrno = errno;
    const char byte = 1;
    if (::write(wakePipe[1], &byte, 1) < 0) {
        // Full: a wake is already waiting to be seen.
    }
    errno = savedErrno;
}

CaughtSignalsBlocked::CaughtSignalsBlocked() {
    sigset_t caught;
    sigemptyset(&caught);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH})
        sigaddset(&caught, signal);
    pthread_sigmask(SIG_BLOCK, &caught, &saved_);
}

CaughtSignalsBlocked::~CaughtSignalsBlocked() {
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

void startThreadsBesideStops(const std::function<void()>& start) {
    const CaughtSignalsBlocked forNewThreads;
    start();
}

void drainSignalWakes() {
    if (wakePipe[0] < 0) return;
    char bytes[64];
    while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace xmcli
