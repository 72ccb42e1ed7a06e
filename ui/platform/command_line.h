#pragma once
// The program's command line: --help and --version are answered before anything starts (no
// display, no window, no sound); anything else but the toolkit's own options is refused.

#include <QString>
#include <QStringList>

#include <optional>

namespace mekanor::platform {

// What the program says and the exit status it ends with, or nothing when it is to start.
struct CommandLineAnswer {
    QString text;
    bool isError = false;
    int exitStatus = 0;
};

// Before the application object: --help or --version (-h, -v), wherever they stand, answer at
// once. `arguments` start with the program's name.
std::optional<CommandLineAnswer> answerInformationOptions(const QStringList& arguments,
                                                          const QString& version);

// After the application object took out the toolkit's own options (-platform, -style,
// -display ...): any other option or argument is an error with exit status 1.
std::optional<CommandLineAnswer> refuseOtherArguments(const QStringList& arguments);

// Prints the answer, the help and version on standard output, an error on standard error.
void print(const CommandLineAnswer& answer);

// argv as text in the user's locale.
QStringList argumentList(int argc, char** argv);

}  // namespace mekanor::platform
