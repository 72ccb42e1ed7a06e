// Stops on Windows: Ctrl-C, Ctrl-Break and the console's closing reach a handler that the
// console runs on a thread of its own (SetConsoleCtrlHandler). It notes the stop as the signal
// a POSIX system would send (SIGINT for both keys, so the exit status is 130; a hang-up for
// the closing), sets the stop event, and cancels a write of the main thread that waits on a
// full pipe, which then fails with ERROR_OPERATION_ABORTED and is taken as the stop.

#include <windows.h>

#include <atomic>
#include <csignal>

#include "cli/stop_signals.h"
#include "cli/stop_signals_windows.h"

namespace xmcli {
namespace {

// The console's closing, the user's logging off or the system's shutdown: as SIGHUP, the
// terminal hanging up, which Windows does not define.
constexpr int kHangUp = 1;

std::atomic<int> received{0};
std::atomic<bool> byBreakKey{false};
static_assert(std::atomic<int>::is_always_lock_free);

HANDLE stopped = nullptr;
HANDLE mainThread = nullptr;

BOOL WINAPI noteConsoleStop(DWORD event) {
    int signal = SIGINT;
    switch (event) {
        case CTRL_C_EVENT:
            break;
        case CTRL_BREAK_EVENT:
            byBreakKey.store(true, std::memory_order_relaxed);
            break;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            signal = kHangUp;
            break;
        default:
            return FALSE;
    }
    int none = 0;
    received.compare_exchange_strong(none, signal, std::memory_order_relaxed);
    ::SetEvent(stopped);
    ::CancelSynchronousIo(mainThread);
    // After the handler returns from a closing the system ends the process at once: it waits
    // here, and the tool's own end (a valid partial file, the console as it was) ends it
    // first. The system allows a few seconds.
    if (signal == kHangUp) ::Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void catchStopSignals() {
    if (stopped != nullptr) return;
    stopped = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The pseudo handle of GetCurrentThread means the calling thread wherever it is used: the
    // handler needs a real one.
    ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &mainThread, 0,
                      FALSE, DUPLICATE_SAME_ACCESS);
    ::SetConsoleCtrlHandler(noteConsoleStop, TRUE);
}

void reportBrokenPipes() {
    // Writing to a pipe whose reader has gone fails (ERROR_NO_DATA); nothing kills the process.
}

int stopSignal() {
    return received.load(std::memory_order_relaxed);
}

const char* stopSignalName(int signal) {
    if (signal == SIGINT) return byBreakKey.load(std::memory_order_relaxed) ? "Ctrl-Break" : "Ctrl-C";
    if (signal == kHangUp) return "the console's closing";
    return "a signal";
}

void startThreadsBesideStops(const std::function<void()>& start) {
    start();  // the console's handler has a thread of its own
}

void* stopEvent() {
    return stopped;
}

}  // namespace xmcli
