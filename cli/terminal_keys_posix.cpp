// Keys and job control on a POSIX terminal: termios key mode, the arrows' escape sequences,
// SIGTSTP, SIGCONT and SIGWINCH noted by handlers that wake the signal pipe.

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "cli/stop_signals_posix.h"
#include "cli/terminal_keys.h"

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

struct TerminalKeys::Terminal {
    bool terminal = false;  // standard input is a terminal whose settings were read
    bool keyMode = false;   // its settings are ours now
    bool reading = true;
    unsigned char pending[16] = {};
    int pendingCount = 0;

    void enterKeyMode();
    void leaveKeyMode();
    int inputFd() const { return keyMode && reading ? STDIN_FILENO : -1; }
    int next();
};

void TerminalKeys::Terminal::enterKeyMode() {
    // A background process that changed the terminal would be stopped (SIGTTOU), and one
    // that read it too (SIGTTIN).
    if (!terminal || keyMode || ::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) return;
    termios keys = savedSettings;
    keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 0;
    keyMode = ::tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
}

void TerminalKeys::Terminal::leaveKeyMode() {
    if (!keyMode) return;
    setTerminal(savedSettings);
    keyMode = false;
    pendingCount = 0;
}

// The next key typed, or 0 when none is waiting (reads what poll said is there).
int TerminalKeys::Terminal::next() {
    if (!keyMode || !reading) return 0;
    if (pendingCount == 0) {
        const ssize_t got = ::read(STDIN_FILENO, pending, sizeof pending);
        if (got <= 0) return 0;
        pendingCount = static_cast<int>(got);
    }
    int key = pending[0];
    int used = 1;
    for (const Sequence& sequence : kSequences) {
        const auto length = static_cast<int>(std::strlen(sequence.bytes));
        if (pendingCount >= length &&
            std::memcmp(pending, sequence.bytes, static_cast<std::size_t>(length)) == 0) {
            key = sequence.key;
            used = length;
            break;
        }
    }
    pendingCount -= used;
    std::memmove(pending, pending + used, static_cast<std::size_t>(pendingCount));
    return key;
}

TerminalKeys::TerminalKeys() : terminal_(std::make_unique<Terminal>()) {
    installJobHandlers();
    terminal_->terminal = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &savedSettings) == 0;
    terminal_->enterKeyMode();
}

TerminalKeys::~TerminalKeys() {
    terminal_->leaveKeyMode();
    for (const int signal : {SIGTSTP, SIGCONT, SIGWINCH}) std::signal(signal, SIG_DFL);
}

bool TerminalKeys::inForeground() {
    const int terminal = ::isatty(STDIN_FILENO) == 1 ? STDIN_FILENO : STDERR_FILENO;
    if (::isatty(terminal) != 1) return true;
    return ::tcgetpgrp(terminal) == ::getpgrp();
}

void TerminalKeys::wait(int milliseconds, std::vector<int>& typed) {
    pollfd waits[2] = {{terminal_->inputFd(), POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
    if (::poll(waits, 2, milliseconds) <= 0) return;
    if (waits[1].revents != 0) drainSignalWakes();
    if ((waits[0].revents & POLLIN) != 0) {
        for (int key = terminal_->next(); key != 0; key = terminal_->next()) typed.push_back(key);
    } else if (waits[0].revents != 0) {
        terminal_->reading = false;  // the terminal has gone; its settings still come back at the end
    }
}

bool TerminalKeys::suspendAsked() const {
    return suspendFlag.load(std::memory_order_relaxed);
}

void TerminalKeys::suspend() {
    suspendFlag.store(false, std::memory_order_relaxed);
    terminal_->leaveKeyMode();
    // Stopped by the default action, outside the handler so that SIGTSTP is not blocked.
    struct sigaction stop {
    }, ours{};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    std::raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
    terminal_->enterKeyMode();
}

bool TerminalKeys::takeContinued() {
    if (!continuedFlag.exchange(false, std::memory_order_relaxed)) return false;
    // The shell may have set the terminal its own way meanwhile (a SIGSTOP from elsewhere
    // gives us no word first); in the background it is left alone.
    terminal_->keyMode = false;
    terminal_->pendingCount = 0;
    terminal_->enterKeyMode();
    return true;
}

bool TerminalKeys::waitsForForeground() const {
    return terminal_->terminal && !terminal_->keyMode;
}

void TerminalKeys::takeForeground() {
    terminal_->enterKeyMode();
}

bool TerminalKeys::takeResized() {
    return resizedFlag.exchange(false, std::memory_order_relaxed);
}

}  // namespace xmcli
