#pragma once
// The two sources the device callback mixes, shared between the GUI thread, the player's output
// thread and SDL's audio thread. Internal to audio/.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mekanor::audio::detail {

// The player's ring, played in an endless loop from its first byte once attached. `played`
// counts the bytes the callback has taken; it grows after the bytes have been copied, so a
// block behind it is free to be rendered again. Both sides change it only by read-modify-write
// (see the callback and the position query).
struct MusicSource {
    std::atomic<const std::uint8_t*> ring{nullptr};
    std::atomic<std::uint32_t> size{0};
    std::atomic<std::uint32_t> played{0};
    std::atomic<bool> open{false};
    // When endSet: the music falls silent at byte endAt of the play position (modulo 2^32),
    // so a song cut short of the ring's end is heard to that byte and no further.
    std::atomic<bool> endSet{false};
    std::atomic<std::uint32_t> endAt{0};
};

// The sound being played as a cue, already in the device format (interleaved stereo).
// `samples` and `next` change only with the device locked (SDL holds that lock around the
// callback); `playing` may be read at any time. When the callback has taken the sound's last
// samples, `tailPending` is set and `lastCallback` holds that callback's number (see
// callbackCount): the sound has been played once the device asks for its next period.
struct CueVoice {
    std::vector<std::int16_t> samples;
    std::size_t next = 0;
    std::atomic<bool> playing{false};
    std::atomic<bool> tailPending{false};
    std::atomic<std::uint32_t> lastCallback{0};
};

MusicSource& musicSource();
CueVoice& cueVoice();

// The device callbacks begun so far, modulo 2^32; each callback counts itself as it begins.
std::atomic<std::uint32_t>& callbackCount();

// Runs `change` with the callback held off; does nothing when the device is closed.
template <typename Change>
void withDeviceLocked(Change&& change);

// Makes the device close when the program exits normally (once).
void closeAtExit();

// The SDL device id, 0 while closed.
unsigned deviceId();
void lockDevice();
void unlockDevice();

template <typename Change>
void withDeviceLocked(Change&& change) {
    if (deviceId() == 0) {
        change();
        return;
    }
    lockDevice();
    change();
    unlockDevice();
}

}  // namespace mekanor::audio::detail
