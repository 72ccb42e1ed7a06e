#include "ui/platform/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>

namespace mekanor::platform {
namespace {

const QCommandLineOption kHelp(QStringList{QStringLiteral("h"), QStringLiteral("help")});
const QCommandLineOption kVersion(QStringList{QStringLiteral("v"), QStringLiteral("version")});

void describe(QCommandLineParser& parser) {
    parser.addOption(kHelp);
    parser.addOption(kVersion);
    // "-style fusion" is one option, as the toolkit reads it, not the letters s, t, y, l, e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}

// QCommandLineParser's own help text needs the application object, which would need a display;
// this one has the same form.
QString helpText() {
    return QStringLiteral(
        "Usage: mekanor [options]\n"
        "Bonus calculator for Vornhold commanders (Russian interface), with its own\n"
        "tracker music. Started again on the same display, it brings the running\n"
        "window forward instead. See mekanor(1).\n"
        "\n"
        "Options:\n"
        "  -h, --help     Displays this help and exits.\n"
        "  -v, --version  Displays the version and exits.\n"
        "\n"
        "The Qt toolkit's own options (-platform, -display, -style ...) are passed on\n"
        "to it.\n");
}

}  // namespace

std::optional<CommandLineAnswer> answerInformationOptions(const QStringList& arguments,
                                                          const QString& version) {
    QCommandLineParser parser;
    describe(parser);
    // The toolkit's options are not known yet: parse leniently, only for the two asked here.
    static_cast<void>(parser.parse(arguments));
    if (parser.isSet(kHelp)) return CommandLineAnswer{helpText()};
    if (parser.isSet(kVersion)) return CommandLineAnswer{QStringLiteral("mekanor %1\n").arg(version)};
    return std::nullopt;
}

std::optional<CommandLineAnswer> refuseOtherArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    describe(parser);
    QString problem;
    if (!parser.parse(arguments)) {
        problem = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        problem = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    } else {
        return std::nullopt;
    }
    return CommandLineAnswer{
        QStringLiteral("mekanor: %1\nTry 'mekanor --help' for more information.\n").arg(problem), true, 1};
}

void print(const CommandLineAnswer& answer) {
    std::fputs(answer.text.toLocal8Bit().constData(), answer.isError ? stderr : stdout);
}

QStringList argumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace mekanor::platform
