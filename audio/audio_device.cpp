#include "audio/audio_device.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "audio/device_backend.h"
#include "audio/sources.h"
#include "player/output/xm_player.h"

namespace mekanor::audio {
namespace detail {
namespace {

constinit std::atomic<bool> opened{false};
// Serialises opening and closing; never taken by the device's thread or the player's output
// thread.
std::mutex openCloseMutex;
// When the last open failed, and why. A failed open is not tried again within kRetryPause, so
// that a machine without sound does not probe its drivers (and have them print) on every cue.
std::optional<std::chrono::steady_clock::time_point> lastFailedOpen;
std::string openError;
constexpr std::chrono::seconds kRetryPause{2};

// Makes sure the device mixes no more, for good.
void silenceForExit() {
    const std::lock_guard guard(openCloseMutex);
    if (!opened.load(std::memory_order_acquire)) return;
    silenceBackendForExit();
    detachSources();
}

}  // namespace

// Stops the music and silences the device before the player's state and the cue voice's buffer
// are destroyed at exit (a program may exit() with the music still playing): the output thread
// and the device's thread would otherwise go on working on them. Registered after their
// destructors, so it runs first.
void closeAtExit() {
    static const bool registered = std::atexit([] {
                                       XmStop();
                                       silenceForExit();
                                   }) == 0;
    static_cast<void>(registered);
}

bool deviceIsOpen() {
    return opened.load(std::memory_order_acquire);
}
void lockDevice() {
    lockBackend();
}
void unlockDevice() {
    unlockBackend();
}

}  // namespace detail

bool ensureDevice() {
    const std::lock_guard guard(detail::openCloseMutex);
    if (detail::opened.load(std::memory_order_relaxed)) return true;
    const auto now = std::chrono::steady_clock::now();
    if (detail::lastFailedOpen && now - *detail::lastFailedOpen < detail::kRetryPause) return false;
    detail::openError.clear();
    const bool success = detail::openBackend(detail::openError);
    detail::opened.store(success, std::memory_order_release);
    if (success) detail::closeAtExit();
    detail::lastFailedOpen = success ? std::nullopt : std::optional(now);
    return success;
}

bool deviceOpen() {
    return detail::deviceIsOpen();
}

std::string lastOpenError() {
    const std::lock_guard guard(detail::openCloseMutex);
    return detail::openError;
}

void shutdownDevice() {
    const std::lock_guard guard(detail::openCloseMutex);
    detail::lastFailedOpen.reset();
    if (!detail::opened.exchange(false, std::memory_order_acq_rel)) return;
    detail::closeBackend();
    detail::detachSources();
    detail::CueVoice& cue = detail::cueVoice();
    cue.samples.clear();
    cue.next = 0;
}

}  // namespace mekanor::audio
