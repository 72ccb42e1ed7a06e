// The device on SDL2 (Linux): SDL's audio thread calls mixPeriod from its callback.

#include <SDL.h>

#include <atomic>

#include "audio/audio_device.h"
#include "audio/device_backend.h"
#include "audio/sources.h"

namespace mekanor::audio::detail {
namespace {

// Read by lock and unlock on any thread (the player's output thread resets the music at the end
// of a song played once).
constinit std::atomic<SDL_AudioDeviceID> openDevice{0};

// SDL's audio thread: SDL holds the device's lock around the callback.
void mixCallback(void* /*unused*/, Uint8* stream, int length) {
    mixPeriod(stream, static_cast<std::uint32_t>(length));
}

}  // namespace

bool openBackend(std::string& error) {
    // Only the audio driver is started (the one named by SDL_AUDIODRIVER, or the first that
    // works). SDL_InitSubSystem(SDL_INIT_AUDIO) would also start SDL's event queue, with signal
    // handlers that turn SIGINT and SIGTERM into quit events nobody reads here, and connect to
    // the session and system D-Bus: the program uses none of them, and they cost 0.4 MB.
    if (SDL_AudioInit(nullptr) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kFrameRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kCallbackFrames;
    wanted.callback = mixCallback;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_AudioQuit();
        return false;
    }
    openDevice.store(id, std::memory_order_release);
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void closeBackend() {
    const SDL_AudioDeviceID id = openDevice.exchange(0, std::memory_order_acq_rel);
    if (id == 0) return;
    SDL_CloseAudioDevice(id);
    SDL_AudioQuit();
}

// Pauses the device for good: SDL returns once a callback that is running has ended and starts
// no other. The device is left open for the system to release when the process ends: closing
// it would wait for SDL's audio thread to finish a whole device period (40 ms and more) for
// nothing.
void silenceBackendForExit() {
    const SDL_AudioDeviceID id = openDevice.load(std::memory_order_acquire);
    if (id != 0) SDL_PauseAudioDevice(id, 1);
}

void lockBackend() {
    SDL_LockAudioDevice(openDevice.load(std::memory_order_acquire));
}
void unlockBackend() {
    SDL_UnlockAudioDevice(openDevice.load(std::memory_order_acquire));
}

void raiseThreadPriority() {
    static_cast<void>(SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL));
}

}  // namespace mekanor::audio::detail
