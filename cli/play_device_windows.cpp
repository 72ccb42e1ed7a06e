// The audio device on Windows: winmm's wave output on the default device, through the audio
// layer.

#include <string>

#include "audio/audio_device.h"
#include "cli/messages.h"
#include "cli/play_device.h"

namespace xmcli {

bool openDevice() {
    if (mekanor::audio::deviceOpen()) return true;
    if (mekanor::audio::ensureDevice()) return true;
    const std::string reason = mekanor::audio::lastOpenError();
    printError("", "no audio device can be opened" + (reason.empty() ? "" : " (" + reason + ")"));
    return false;
}

}  // namespace xmcli
