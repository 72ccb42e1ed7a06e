#include "cli/terminal_keys.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "cli/stop_signals.h"

namespace xmcli {
namespace {

termios savedSettings{};

std::atomic<bool> suspendFlag{false};
std::atomic<bool> continuedFlag{false};
std::atomic<bool> resizedFlag{false};

extern "C" void noteJobSignal(int signal) {
    if (signal == SIGTSTP) suspendFlag.store(true, std::memory_order_relaxed);
    if (signal == SIGCONT) continuedFlag.store(true, std::memory_order_relaxed);
    if (signal == SIGWINCH) resizedFlag.store(true, std::memory_order_relaxed);
    wakeFromSignal();
}

void installJobHandlers() {
    struct sigaction action {};
    action.sa_handler = noteJobSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a resize must not break a read of the next module
    for (const int signal : {SIGTSTP, SIGCONT, SIGWINCH}) sigaction(signal, &action, nullptr);
}

// Changes the terminal even from the background: SIGTTOU, which would stop the process for
// it, is blocked meanwhile.
void setTerminal(const termios& settings) {
    sigset_t ttou, saved;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &ttou, &saved);
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &settings);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

// The escape sequences of the arrow keys (normal and application cursor mode).
struct Sequence {
    const char* bytes;
    int key;
};
constexpr Sequence kSequences[] = {
    {"\033[D", kKeyLeft},
    {"\033[C", kKeyRight},
    {"\033OD", kKeyLeft},
    {"\033OC", kKeyRight},
};

}  // namespace

TerminalKeys::TerminalKeys() {
    installJobHandlers();
    terminal_ = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &savedSettings) == 0;
    enterKeyMode();
}

TerminalKeys::~TerminalKeys() {
    leaveKeyMode();
    for (const int signal : {SIGTSTP, SIGCONT, SIGWINCH}) std::signal(signal, SIG_DFL);
}

bool TerminalKeys::inForeground() {
    const int terminal = ::isatty(STDIN_FILENO) == 1 ? STDIN_FILENO : STDERR_FILENO;
    if (::isatty(terminal) != 1) return true;
    return ::tcgetpgrp(terminal) == ::getpgrp();
}

void TerminalKeys::enterKeyMode() {
    // A background process that changed the terminal would be stopped (SIGTTOU), and one
    // that read it too (SIGTTIN).
    if (!terminal_ || keyMode_ || ::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) return;
    termios keys = savedSettings;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 0;
    keyMode_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
}

void TerminalKeys::leaveKeyMode() {
    if (!keyMode_) return;
    setTerminal(savedSettings);
    keyMode_ = false;
    pendingCount_ = 0;
}

int TerminalKeys::inputFd() const {
    return keyMode_ && reading_ ? STDIN_FILENO : -1;
}

int TerminalKeys::next() {
    if (!keyMode_ || !reading_) return 0;
    if (pendingCount_ == 0) {
        const ssize_t got = ::read(STDIN_FILENO, pending_, sizeof pending_);
        if (got <= 0) return 0;
        pendingCount_ = static_cast<int>(got);
    }
    int key = pending_[0];
    int used = 1;
    for (const Sequence& sequence : kSequences) {
        const auto length = static_cast<int>(std::strlen(sequence.bytes));
        if (pendingCount_ >= length &&
            std::memcmp(pending_, sequence.bytes, static_cast<std::size_t>(length)) == 0) {
            key = sequence.key;
            used = length;
            break;
        }
    }
    pendingCount_ -= used;
    std::memmove(pending_, pending_ + used, static_cast<std::size_t>(pendingCount_));
    return key;
}

bool TerminalKeys::suspendAsked() const {
    return suspendFlag.load(std::memory_order_relaxed);
}

void TerminalKeys::suspend() {
    suspendFlag.store(false, std::memory_order_relaxed);
    leaveKeyMode();
    // Stopped by the default action, outside the handler so that SIGTSTP is not blocked.
    struct sigaction stop {
    }, ours{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    std::raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    enterKeyMode();
}

bool TerminalKeys::takeContinued() {
    if (!continuedFlag.exchange(false, std::memory_order_relaxed)) return false;
    // The shell may have set the terminal its own way meanwhile (a SIGSTOP from elsewhere
    // gives us no word first); in the background it is left alone.
    keyMode_ = false;
    pendingCount_ = 0;
    enterKeyMode();
    return true;
}

bool TerminalKeys::takeResized() {
    return resizedFlag.exchange(false, std::memory_order_relaxed);
}

}  // namespace xmcli
