// play in this process: mekanor-xm-play on Linux, mekanor-xm itself on Windows.

#include "cli/play.h"
#include "cli/play_helper.h"

namespace xmcli {

int runPlay(const Options& options, char**) {
    return playCommand(options);
}

}  // namespace xmcli
