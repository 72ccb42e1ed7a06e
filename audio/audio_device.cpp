#include "audio/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "audio/sources.h"
#include "player/output/xm_player.h"
#include "player/output/xm_wave_out.h"
#include "player/records/xm_state.h"

namespace mekanor::audio {
namespace detail {
namespace {

// Constant-initialised, so the callback never runs a guarded first-use initialisation.
constinit std::atomic<SDL_AudioDeviceID> openDevice{0};
constinit MusicSource theMusic;
constinit CueVoice theCue;
constinit std::atomic<std::uint32_t> callbacksBegun{0};
// Serialises opening and closing; never taken by the callback or the player's output thread.
std::mutex openCloseMutex;
// When the last open failed. A failed open is not tried again within kRetryPause, so that a
// machine without sound does not probe its drivers (and have them print) on every cue.
std::optional<std::chrono::steady_clock::time_point> lastFailedOpen;
constexpr std::chrono::seconds kRetryPause{2};

// Clears what lies at or after the music's end position, when one is set, in the `bytes` bytes
// that start at play position `played`.
void silenceAfterEnd(const MusicSource& music, std::uint32_t played, Uint8* out, std::uint32_t bytes) {
    if (!music.endSet.load(std::memory_order_acquire)) return;
    const std::uint32_t ahead = music.endAt.load(std::memory_order_relaxed) - played;
    if (ahead > 0x80000000u) {  // the end lies behind: everything is past it
        std::memset(out, 0, bytes);
    } else if (ahead < bytes) {
        std::memset(out + ahead, 0, bytes - ahead);
    }
}

// Copies `bytes` bytes of the ring from the play position into `out`, wrapping at the ring's
// end, then publishes the new position. Called from the audio callback.
void playMusic(Uint8* out, std::uint32_t bytes) {
    MusicSource& music = musicSource();
    const std::uint8_t* ring = music.ring.load(std::memory_order_acquire);
    const std::uint32_t size = music.size.load(std::memory_order_relaxed);
    if (ring == nullptr || size == 0) {
        std::memset(out, 0, bytes);
        return;
    }
    const std::uint32_t played = music.played.load(std::memory_order_acquire);
    std::uint32_t offset = played % size;
    for (std::uint32_t done = 0; done < bytes;) {
        const std::uint32_t piece = std::min(bytes - done, size - offset);
        std::memcpy(out + done, ring + offset, piece);
        done += piece;
        offset = (offset + piece) % size;
    }
    silenceAfterEnd(music, played, out, bytes);
    // A read-modify-write, like the output thread's position query: the two form one release
    // sequence, so the blocks the thread rendered before its last query are seen complete here.
    music.played.fetch_add(bytes, std::memory_order_acq_rel);
    // A block of the ring has been taken: the output thread may render it again. The wake is
    // lock-free and never blocks this thread.
    if (played / XmBlockBytes != (played + bytes) / XmBlockBytes) XmWaveOutTookBlock();
}

std::int16_t saturate(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}

// Adds the cue voice's next samples to `out`, saturating. Called from the audio callback number
// `callback`, which SDL runs with the device locked, so the voice's buffer cannot change
// meanwhile.
void addCue(std::int16_t* out, std::size_t count, std::uint32_t callback) {
    CueVoice& cue = cueVoice();
    if (!cue.playing.load(std::memory_order_relaxed)) return;
    const std::size_t take = std::min(count, cue.samples.size() - cue.next);
    const std::int16_t* from = cue.samples.data() + cue.next;
    for (std::size_t i = 0; i < take; ++i) out[i] = saturate(std::int32_t{out[i]} + from[i]);
    cue.next += take;
    if (cue.next < cue.samples.size()) return;
    cue.lastCallback.store(callback, std::memory_order_relaxed);
    cue.tailPending.store(true, std::memory_order_relaxed);
    cue.playing.store(false, std::memory_order_release);
}

// SDL's audio thread: allocates nothing and takes no lock of its own.
void mixCallback(void* /*unused*/, Uint8* stream, int length) {
    const std::uint32_t callback = callbacksBegun.fetch_add(1, std::memory_order_release) + 1;
    const auto bytes = static_cast<std::uint32_t>(length);
    playMusic(stream, bytes);
    std::int16_t samples[kCallbackFrames * kChannels];
    for (std::uint32_t done = 0; done < bytes;) {
        const std::uint32_t piece = std::min<std::uint32_t>(bytes - done, sizeof samples);
        std::memcpy(samples, stream + done, piece);
        addCue(samples, piece / sizeof(std::int16_t), callback);
        std::memcpy(stream + done, samples, piece);
        done += piece;
    }
}

SDL_AudioDeviceID openDefaultDevice() {
    // Only the audio driver is started (the one named by SDL_AUDIODRIVER, or the first that
    // works). SDL_InitSubSystem(SDL_INIT_AUDIO) would also start SDL's event queue, with signal
    // handlers that turn SIGINT and SIGTERM into quit events nobody reads here, and connect to
    // the session and system D-Bus: the program uses none of them, and they cost 0.4 MB.
    if (SDL_AudioInit(nullptr) != 0) return 0;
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
        SDL_AudioQuit();
        return 0;
    }
    SDL_PauseAudioDevice(id, 0);
    return id;
}

// Pauses the device for good: SDL returns once a callback that is running has ended and starts
// no other, so neither source is read again.
void silenceForExit() {
    const std::lock_guard guard(openCloseMutex);
    const SDL_AudioDeviceID id = openDevice.load(std::memory_order_acquire);
    if (id == 0) return;
    SDL_PauseAudioDevice(id, 1);
    cueVoice().tailPending.store(false, std::memory_order_relaxed);
    cueVoice().playing.store(false, std::memory_order_release);
    musicSource().ring.store(nullptr, std::memory_order_release);
}

}  // namespace

// Stops the music and silences the device before the player's state and the cue voice's buffer
// are destroyed at exit (a program may exit() with the music still playing): the output thread
// and SDL's audio thread would otherwise go on working on them. Registered after their
// destructors, so it runs first. Once paused, the device never calls the callback again, so the
// device is left open for the system to release when the process ends: closing it would wait
// for SDL's audio thread to finish a whole device period (40 ms and more) for nothing.
void closeAtExit() {
    static const bool registered = std::atexit([] {
                                       XmStop();
                                       silenceForExit();
                                   }) == 0;
    static_cast<void>(registered);
}

MusicSource& musicSource() {
    return theMusic;
}
CueVoice& cueVoice() {
    return theCue;
}
std::atomic<std::uint32_t>& callbackCount() {
    return callbacksBegun;
}
unsigned deviceId() {
    return openDevice.load(std::memory_order_acquire);
}
void lockDevice() {
    SDL_LockAudioDevice(deviceId());
}
void unlockDevice() {
    SDL_UnlockAudioDevice(deviceId());
}

}  // namespace detail

bool ensureDevice() {
    const std::lock_guard guard(detail::openCloseMutex);
    if (detail::openDevice.load(std::memory_order_relaxed) != 0) return true;
    const auto now = std::chrono::steady_clock::now();
    if (detail::lastFailedOpen && now - *detail::lastFailedOpen < detail::kRetryPause) return false;
    const SDL_AudioDeviceID id = detail::openDefaultDevice();
    detail::openDevice.store(id, std::memory_order_release);
    if (id != 0) detail::closeAtExit();
    detail::lastFailedOpen = id == 0 ? std::optional(now) : std::nullopt;
    return id != 0;
}

bool deviceOpen() {
    return detail::deviceId() != 0;
}

void shutdownDevice() {
    const std::lock_guard guard(detail::openCloseMutex);
    detail::lastFailedOpen.reset();
    const SDL_AudioDeviceID id = detail::openDevice.exchange(0, std::memory_order_acq_rel);
    if (id == 0) return;
    SDL_CloseAudioDevice(id);
    SDL_AudioQuit();
    detail::CueVoice& cue = detail::cueVoice();
    cue.tailPending.store(false, std::memory_order_relaxed);
    cue.playing.store(false, std::memory_order_release);
    cue.samples.clear();
    cue.next = 0;
    detail::musicSource().ring.store(nullptr, std::memory_order_release);
}

}  // namespace mekanor::audio
