#pragma once
// How mekanor-xm ends and what it says on the way: exit statuses and one-line messages on
// standard error, each starting with the program's name.

#include <string>
#include <string_view>

namespace xmcli {

inline constexpr std::string_view kProgram = "mekanor-xm";

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;   // the command line is wrong
inline constexpr int kExitFailed = 2;  // a file, the module or the device failed

// 128 + the signal's number, as shells report a process ended by that signal.
inline constexpr int exitForSignal(int signal) {
    return 128 + signal;
}

// "mekanor-xm: SUBJECT: REASON" (or "mekanor-xm: REASON" when the subject is empty). Both are
// shown as displayText shows them: a file name or a word of the command line in either never
// sends a control character to the terminal.
void printError(std::string_view subject, std::string_view reason);

// Prints "mekanor-xm: [COMMAND: ]MESSAGE" and a hint where the help is; returns kExitUsage.
int usageError(std::string_view command, std::string_view message);

// Writes out what was printed to standard output. False when some of it could not be written
// (a full disk, a closed pipe): the reason is then said on standard error, once per run.
bool flushStandardOutput();

// The system's text for an errno value.
std::string systemReason(int error);

}  // namespace xmcli
