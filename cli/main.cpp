// mekanor-xm: the module player's command-line tool. The first word chooses the command.
//
// Two executables are built from this file. mekanor-xm itself does info and render without the
// audio libraries; for play it starts mekanor-xm-play (the same tool with the audio device
// linked in) in its place, so that only play pays for loading them.

#include "cli/info.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/render.h"
#include "cli/text_out.h"
#if MEKANOR_XM_PLAY
#include "cli/play.h"
#else
#include "cli/play_helper.h"
#endif

namespace {

int runCommand(const xmcli::Options& options, char** argv) {
    switch (options.command) {
        case xmcli::Command::Info:
            return xmcli::infoCommand(options);
        case xmcli::Command::Render:
            return xmcli::renderCommand(options);
#if MEKANOR_XM_PLAY
        case xmcli::Command::Play:
            static_cast<void>(argv);
            return xmcli::playCommand(options);
#else
        case xmcli::Command::Play:
            return xmcli::runPlayHelper(argv);
#endif
    }
    return xmcli::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    xmcli::useUserLocale();
    xmcli::Options options;
    int status = xmcli::kExitUsage;
    if (const std::optional<int> done = xmcli::parseCommandLine(argc, argv, options)) {
        status = *done;
    } else {
        status = runCommand(options, argv);
    }
    // Help, version and info print through standard output's buffer: a failed write (a full
    // disk, a closed pipe) is an error too.
    if (!xmcli::flushStandardOutput() && status == xmcli::kExitOk) status = xmcli::kExitFailed;
    return status;
}
