#include "cli/terminal_keys.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace xmcli {
namespace {

termios savedSettings{};

}  // namespace

TerminalKeys::TerminalKeys() {
    // A background process that changed the terminal would be stopped (SIGTTOU).
    if (::isatty(STDIN_FILENO) != 1 || ::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) return;
    if (::tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
    termios raw = savedSettings;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    active_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

TerminalKeys::~TerminalKeys() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
}

int TerminalKeys::Next(int milliseconds) {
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
