/*
 * Gathers the single real instances into one bundle of references; copies of the bundle share the
 * same objects.
 */
#include "ui/platform/real_services.h"

namespace mekanor::platform {

Services realServices() {
    return Services{.boxes = realMessageBoxes(),
                    .saveDialog = realSaveDialog(),
                    .cues = realCuePlayer(),
                    .exit = realProcessExit(),
                    .music = realMusicPlayer(),
                    .links = realLinkOpener()};
}

}  // namespace mekanor::platform
