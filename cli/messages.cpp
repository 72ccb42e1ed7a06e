/*
 * Puts together messages for standard error and checks that standard output was really written.
 * Each message line is built whole, then sent with one call.
 */
#include "cli/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/text_out.h"

namespace xmcli {

void printError(std::string_view subject, std::string_view reason) {
    std::string line(kProgram);
    line += ": ";
    if (!subject.empty()) {
        line += displayText(subject);
        line += ": ";
    }
    line += displayText(reason);
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

int usageError(std::string_view command, std::string_view message) {
    printError(command, message);
    std::string hint = "Try '";
    hint += kProgram;
    if (!command.empty()) {
        hint += ' ';
        hint += command;
    }
    hint += " --help'.\n";
    std::fputs(hint.c_str(), stderr);
    return kExitUsage;
}

bool flushStandardOutput() {
    static bool told = false;
    const bool flushed = std::fflush(stdout) == 0;
    // errno is read at once, before another call can change it. If the flush succeeds but an
    // earlier write had failed, errno may be stale, so EIO stands in.
    const int error = flushed ? EIO : errno;
    if (flushed && std::ferror(stdout) == 0) return true;
    if (!told) printError("standard output", "cannot write: " + systemReason(error));
    told = true;
    return false;
}

std::string systemReason(int error) {
    return std::strerror(error);
}

}  // namespace xmcli
