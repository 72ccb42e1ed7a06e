#include "cli/tool.h"

#include "cli/info.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/play_helper.h"
#include "cli/render.h"

namespace xmcli {
namespace {

int runCommand(const Options& options, char** argv) {
    switch (options.command) {
        case Command::Info:
            return infoCommand(options);
        case Command::Render:
            return renderCommand(options);
        case Command::Play:
            return runPlay(options, argv);
    }
    return kExitUsage;
}

}  // namespace

int runTool(int argc, char** argv) {
    Options options;
    int status = kExitUsage;
    if (const std::optional<int> done = parseCommandLine(argc, argv, options)) {
        status = *done;
    } else {
        status = runCommand(options, argv);
    }
    // Help, version and info print through standard output's buffer: a failed write (a full
    // disk, a closed pipe) is an error too.
    if (!flushStandardOutput() && status == kExitOk) status = kExitFailed;
    return status;
}

}  // namespace xmcli
