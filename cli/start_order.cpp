/*
 * Refuses an order position at or past the song's length with a message, leaving the module's
 * start unchanged; otherwise moves the start there.
 */
#include "cli/start_order.h"

#include "cli/messages.h"

namespace xmcli {

bool startSongAt(XmLoadedModule& module, std::uint32_t order, const std::string& path) {
    const std::uint32_t orders = module.module().songLength;
    if (order >= orders) {
        printError(path, "--start " + std::to_string(order) + " is past the song's last order position (" +
                             std::to_string(orders - 1) + ")");
        return false;
    }
    module.startAtOrder(order);
    return true;
}

}  // namespace xmcli
