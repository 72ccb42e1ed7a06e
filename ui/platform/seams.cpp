/*
 * Builds the default set of implementations and keeps the replaceable set in force as one static,
 * created on first use.
 */
#include "ui/platform/seams.h"

#include "ui/platform/real_seams.h"

namespace mekanor::platform {

Seams realSeams() {
    return Seams{&realMessageBoxes(), &realSaveDialog(),  &realCuePlayer(),
                 &realProcessExit(),  &realMusicPlayer(), &realLinkOpener()};
}

Seams& current() {
    static Seams seams = realSeams();
    return seams;
}

}  // namespace mekanor::platform
