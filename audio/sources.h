#pragma once
// The two sources the device mixes, shared between the GUI thread, the player's output thread
// and the device's own thread. Internal to audio/.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mekanor::audio::detail {

// The player's ring, played in an endless loop from its first byte once attached. `played`
// counts the bytes the mixer has taken; it grows after the bytes have been copied, so a
// block behind it is free to be rendered again. Both sides change it only by read-modify-write
// (see mixPeriod and the position query).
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
// `samples` and `next` change only with the device locked (the device's thread holds that lock
// while it mixes); `playing` may be read at any time. When the mixer has taken the sound's last
// samples, `tailPending` is set and `lastCallback` holds that period's number (see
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

// The periods the device has begun to mix so far, modulo 2^32; each counts itself as it begins.
std::atomic<std::uint32_t>& callbackCount();

// Fills `bytes` bytes of device output at `stream`: the music ring from its play position, the
// cue voice added over it with saturation. Runs on the device's thread, with the device locked;
// allocates nothing and takes no lock of its own.
void mixPeriod(std::uint8_t* stream, std::uint32_t bytes);

// Forgets both sources (the cue silent, the ring detached); for a device that is closed or no
// longer mixes.
void detachSources();

// Runs `change` with the mixing held off; does nothing else when the device is closed.
template <typename Change>
void withDeviceLocked(Change&& change);

// Makes the device fall silent when the program exits normally (registered once).
void closeAtExit();

bool deviceIsOpen();
void lockDevice();
void unlockDevice();

template <typename Change>
void withDeviceLocked(Change&& change) {
    if (!deviceIsOpen()) {
        change();
        return;
    }
    lockDevice();
    change();
    unlockDevice();
}

}  // namespace mekanor::audio::detail
