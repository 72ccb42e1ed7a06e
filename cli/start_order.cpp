#include "cli/start_order.h"

#include "cli/messages.h"
#include "player/records/xm_state.h"
#include "player/sequencer/xm_sequencer.h"

namespace xmcli {

bool startSongAt(std::uint32_t order, const std::string& path) {
    const std::uint32_t orders = xmState.module.songLength;
    if (order >= orders) {
        printError(path, "--start " + std::to_string(order) + " is past the song's last order position (" +
                             std::to_string(orders - 1) + ")");
        return false;
    }
    XmStartAtOrder(xmState.module, order);
    return true;
}

}  // namespace xmcli
