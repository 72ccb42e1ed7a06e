// play where this build has no audio layer yet: it says so.

#include "cli/messages.h"
#include "cli/play_helper.h"

namespace xmcli {

int runPlay(const Options&, char**) {
    printError("play", "this build of the tool has no audio device");
    return kExitFailed;
}

}  // namespace xmcli
