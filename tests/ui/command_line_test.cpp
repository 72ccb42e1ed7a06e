// The program's command line: --help and --version answer before anything starts; after the
// toolkit has taken its own options, anything left is refused with exit status 1.

#include "ui/platform/command_line.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace mekanor::testing {
namespace {

using platform::answerInformationOptions;
using platform::refuseOtherArguments;

// Builds the argument list that both tested functions take, with the program name first: "--bogus
// -h" becomes mekanor, --bogus, -h. The text is cut at each single space, so an argument cannot
// itself contain one. An empty text must skip the split, which would otherwise add one empty
// argument after the name.
QStringList commandLine(const QString& arguments) {
    QStringList list{QStringLiteral("mekanor")};
    if (!arguments.isEmpty()) list += arguments.split(QLatin1Char(' '));
    return list;
}

TEST(CommandLine, HelpAndVersionAnswerWhereverTheyStand) {
    struct Case {
        const char* arguments;
        const char* startsWith;  // nullptr: the program starts
    };
    // The information options must be found behind an unknown argument and behind a toolkit option
    // with its value. "-style fusion" alone gets no answer, so the program would go on to start.
    const Case cases[] = {
        {"", nullptr},
        {"--help", "Usage: mekanor [options]\n"},
        {"-h", "Usage: mekanor [options]\n"},
        {"--version", "mekanor 1.2.3\n"},
        {"-v", "mekanor 1.2.3\n"},
        {"-platform offscreen --version", "mekanor 1.2.3\n"},
        {"--bogus -h", "Usage: mekanor [options]\n"},
        {"-style fusion", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto answer =
            answerInformationOptions(commandLine(QString::fromLatin1(c.arguments)), QStringLiteral("1.2.3"));
        if (c.startsWith == nullptr) {
            EXPECT_FALSE(answer.has_value());
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below dereference the answer.
        ASSERT_TRUE(answer.has_value());
        // Only the beginning is compared; the newline in the expected text pins the whole first
        // line, including the version passed in above.
        EXPECT_TRUE(answer->text.startsWith(QString::fromLatin1(c.startsWith))) << answer->text.toStdString();
        EXPECT_FALSE(answer->isError);
        EXPECT_EQ(answer->exitStatus, 0);
    }
}

TEST(CommandLine, HelpNamesBothOptions) {
    const QString help =
        answerInformationOptions(commandLine(QStringLiteral("--help")), QStringLiteral("1"))->text;
    // Short and long form are matched as one string, so their order and the separator between them
    // count too.
    EXPECT_TRUE(help.contains(QStringLiteral("-h, --help")));
    EXPECT_TRUE(help.contains(QStringLiteral("-v, --version")));
}

TEST(CommandLine, WhatTheToolkitLeavesMustBeEmpty) {
    // The program name alone counts as nothing left over.
    EXPECT_FALSE(refuseOtherArguments(commandLine(QString())).has_value());
    for (const char* arguments : {"--bogus", "-x", "file.txt"}) {
        SCOPED_TRACE(arguments);
        const auto refusal = refuseOtherArguments(commandLine(QString::fromLatin1(arguments)));
        ASSERT_TRUE(refusal.has_value());
        EXPECT_TRUE(refusal->isError);
        EXPECT_EQ(refusal->exitStatus, 1);
        // The refusal opens with the program name and must also point the user to --help.
        EXPECT_TRUE(refusal->text.startsWith(QStringLiteral("mekanor: ")));
        EXPECT_TRUE(refusal->text.contains(QStringLiteral("mekanor --help")));
    }
}

}  // namespace
}  // namespace mekanor::testing
