#include "cli/messages.h"

#include <cstdio>
#include <cstring>

namespace xmcli {

void printError(std::string_view subject, std::string_view reason) {
    std::string line(kProgram);
    line += ": ";
    if (!subject.empty()) {
        line += subject;
        line += ": ";
    }
    line += reason;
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

std::string systemReason(int error) {
    return std::strerror(error);
}

}  // namespace xmcli
