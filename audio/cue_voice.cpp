#include "audio/cue_voice.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "audio/audio_device.h"
#include "audio/sources.h"

namespace mekanor::audio {
bool startCue(DeviceSound sound) {
    if (sound.empty() || !ensureDevice()) return false;
    detail::CueVoice& cue = detail::cueVoice();
    // The old sound leaves the voice under the lock and is freed after it, on this thread.
    detail::withDeviceLocked([&] {
        cue.samples.swap(sound);
        cue.next = 0;
        cue.tailPending.store(false, std::memory_order_relaxed);
        cue.playing.store(true, std::memory_order_release);
    });
    return true;
}

bool cuePlaying() {
    return detail::cueVoice().playing.load(std::memory_order_acquire);
}

void stopCue() {
    detail::CueVoice& cue = detail::cueVoice();
    detail::withDeviceLocked([&] {
        cue.tailPending.store(false, std::memory_order_relaxed);
        cue.playing.store(false, std::memory_order_release);
    });
}

namespace {

// True once the cue voice is silent and what it last took has been played: the device has
// begun the callback after the one that took the sound's last samples.
bool cueHeardOut() {
    const detail::CueVoice& cue = detail::cueVoice();
    if (cue.playing.load(std::memory_order_acquire)) return false;
    return !cue.tailPending.load(std::memory_order_relaxed) ||
           detail::callbackCount().load(std::memory_order_acquire) !=
               cue.lastCallback.load(std::memory_order_relaxed);
}

// How long the rest of the cue takes to be heard: its frames not yet taken and one period.
std::chrono::microseconds cueTimeLeft() {
    const CueProgress progress = cueProgress();
    const std::size_t frames = progress.frames - progress.framesPlayed + kCallbackFrames;
    return std::chrono::microseconds(frames * 1'000'000 / kFrameRate);
}

}  // namespace

// Sleeps for what is left of the sound rather than polling it, so a cue costs a few wake-ups.
void waitForCueEnd(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    constexpr std::chrono::microseconds kShortest{1000};
    while (!cueHeardOut()) {
        const auto now = Clock::now();
        if (now >= deadline) return;
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now);
        std::this_thread::sleep_for(std::min(std::max(cueTimeLeft(), kShortest), left));
    }
}

CueProgress cueProgress() {
    CueProgress progress;
    detail::CueVoice& cue = detail::cueVoice();
    detail::withDeviceLocked([&] {
        progress.frames = cue.samples.size() / kChannels;
        progress.framesPlayed = cue.next / kChannels;
    });
    return progress;
}

}  // namespace mekanor::audio
