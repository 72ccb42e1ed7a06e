#include "cli/terminal_keys.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace xmcli {
namespace {

termios savedSettings{};
termios keySettings{};

// Ctrl-Z: the shell gets its terminal back as it was, and the key mode returns on resume.
// Only async-signal-safe calls.
extern "C" void suspendWithTerminalRestored(int) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);
    // Continued.
    std::signal(SIGTSTP, suspendWithTerminalRestored);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &keySettings);
}

}  // namespace

TerminalKeys::TerminalKeys() {
    // A background process that changed the terminal would be stopped (SIGTTOU).
    if (::isatty(STDIN_FILENO) != 1 || ::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) return;
    if (::tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
    keySettings = savedSettings;
    keySettings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    keySettings.c_cc[VMIN] = 0;
    keySettings.c_cc[VTIME] = 0;
    active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &keySettings) == 0;
    if (active_) std::signal(SIGTSTP, suspendWithTerminalRestored);
}

TerminalKeys::~TerminalKeys() {
    if (!active_) return;
    std::signal(SIGTSTP, SIG_DFL);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
}

int TerminalKeys::next(int milliseconds) {
    if (!active_) {
        ::poll(nullptr, 0, milliseconds);
        return 0;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, milliseconds) <= 0) return 0;
    unsigned char key = 0;
    return ::read(STDIN_FILENO, &key, 1) == 1 ? key : 0;
}

}  // namespace xmcli
