#include "cli/status_line.h"

#include <unistd.h>
#include <cstdarg>
#include <cstdio>

namespace xmcli {

StatusLine::StatusLine(bool quiet) : shown_(!quiet && ::isatty(STDERR_FILENO) == 1) {}

void StatusLine::draw(const char* format, ...) {
    if (!shown_) return;
    std::fputc('\r', stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputs("\033[K", stderr);  // clears what a longer earlier line left to the right
    std::fflush(stderr);
    drawn_ = true;
}

void StatusLine::end() {
    if (drawn_) std::fputs("\n", stderr);
    drawn_ = false;
}

}  // namespace xmcli
