// Standard output and error on POSIX systems: terminals by isatty, their width by TIOCGWINSZ,
// the rest of a line cleared by an escape sequence.

#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/console.h"

namespace xmcli {

bool standardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

std::optional<std::size_t> terminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
    return size.ws_col;
}

std::string statusLineTail(std::size_t, std::size_t) {
    return "\033[K";
}

void useBinaryStandardOutput() {}

}  // namespace xmcli
