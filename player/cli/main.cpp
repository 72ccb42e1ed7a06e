// mekanor-xm: the module player's command-line tool. The first word chooses the command; each
// command lives in its own file and gets the words after its name.

#include <array>
#include <cstdio>
#include <string_view>

#include "player/cli/info.h"
#include "player/cli/render.h"
#if MEKANOR_XM_PLAY
#include "player/cli/play.h"
#endif

namespace {

struct Command {
    std::string_view name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

constexpr std::array kCommands {
    Command{"info", InfoCommand, "info IN.xm                  what the module holds"},
        Command{"render", RenderCommand,
                "render [--no-loop] [--seconds S] [--volume L] IN.xm OUT.wav\n"
                "                              play the module offline into a WAV file"},
#if MEKANOR_XM_PLAY
        Command{"play", PlayCommand,
                "play [--no-loop] [--volume L] IN.xm\n"
                "                              play the module on the default audio device"},
#endif
};

constexpr int ExitUsage = 1;

int PrintUsage() {
    std::fputs("usage: mekanor-xm COMMAND ...\ncommands:\n", stderr);
    for (const Command& command : kCommands) std::fprintf(stderr, "  %s\n", command.usage);
    return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return PrintUsage();
    const std::string_view name = argv[1];
    for (const Command& command : kCommands)
        if (command.name == name) return command.run(argc - 2, argv + 2);
    return PrintUsage();
}
