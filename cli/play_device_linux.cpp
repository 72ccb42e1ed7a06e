// The audio device on Linux: SDL2, whose drivers may print pages of their own while they look
// for a device.

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "audio/audio_device.h"
#include "cli/messages.h"
#include "cli/play_device.h"
#include "cli/stop_signals.h"

namespace xmcli {

bool openDevice() {
    if (mekanor::audio::deviceOpen()) return true;
    std::fflush(stderr);
    const int savedError = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (savedError >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    bool opened = false;
    startThreadsBesideStops([&] { opened = mekanor::audio::ensureDevice(); });
    if (savedError >= 0) {
        ::dup2(savedError, STDERR_FILENO);
        ::close(savedError);
    }
    if (nowhere >= 0) ::close(nowhere);
    if (!opened) {
        const std::string reason = SDL_GetError();
        printError("", "no audio device can be opened" + (reason.empty() ? "" : " (" + reason + ")"));
    }
    return opened;
}

}  // namespace xmcli
