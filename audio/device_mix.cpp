// The device's mixing, the same on every system: the music ring from its play position and the
// cue voice added over it, saturating to 16 bits.

#include <algorithm>
#include <cstring>

#include "audio/audio_device.h"
#include "audio/sources.h"
#include "player/output/xm_wave_out.h"

namespace mekanor::audio::detail {
namespace {

// Constant-initialised, so the device's thread never runs a guarded first-use initialisation.
constinit MusicSource theMusic;
constinit CueVoice theCue;
constinit std::atomic<std::uint32_t> periodsBegun{0};

// Clears what lies at or after the music's end position, when one is set, in the `bytes` bytes
// that start at play position `played`.
void silenceAfterEnd(const MusicSource& music, std::uint32_t played, std::uint8_t* out, std::uint32_t bytes) {
    if (!music.endSet.load(std::memory_order_acquire)) return;
    const std::uint32_t ahead = music.endAt.load(std::memory_order_relaxed) - played;
    if (ahead > 0x80000000u) {  // the end lies behind: everything is past it
        std::memset(out, 0, bytes);
    } else if (ahead < bytes) {
        std::memset(out + ahead, 0, bytes - ahead);
    }
}

// Copies `bytes` bytes of the ring from the play position into `out`, wrapping at the ring's
// end, then publishes the new position.
void playMusic(std::uint8_t* out, std::uint32_t bytes) {
    MusicSource& music = theMusic;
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

// Adds the cue voice's next samples to `out`, saturating. Runs in period number `period`, with
// the device locked, so the voice's buffer cannot change meanwhile.
void addCue(std::int16_t* out, std::size_t count, std::uint32_t period) {
    CueVoice& cue = theCue;
    if (!cue.playing.load(std::memory_order_relaxed)) return;
    const std::size_t take = std::min(count, cue.samples.size() - cue.next);
    const std::int16_t* from = cue.samples.data() + cue.next;
    for (std::size_t i = 0; i < take; ++i) out[i] = saturate(std::int32_t{out[i]} + from[i]);
    cue.next += take;
    if (cue.next < cue.samples.size()) return;
    cue.lastCallback.store(period, std::memory_order_relaxed);
    cue.tailPending.store(true, std::memory_order_relaxed);
    cue.playing.store(false, std::memory_order_release);
}

}  // namespace

MusicSource& musicSource() {
    return theMusic;
}
CueVoice& cueVoice() {
    return theCue;
}
std::atomic<std::uint32_t>& callbackCount() {
    return periodsBegun;
}

// The output need not be aligned for 16-bit samples: the cue is added in an aligned copy.
void mixPeriod(std::uint8_t* stream, std::uint32_t bytes) {
    const std::uint32_t period = periodsBegun.fetch_add(1, std::memory_order_release) + 1;
    playMusic(stream, bytes);
    std::int16_t samples[kCallbackFrames * kChannels];
    for (std::uint32_t done = 0; done < bytes;) {
        const std::uint32_t piece = std::min<std::uint32_t>(bytes - done, sizeof samples);
        std::memcpy(samples, stream + done, piece);
        addCue(samples, piece / sizeof(std::int16_t), period);
        std::memcpy(stream + done, samples, piece);
        done += piece;
    }
}

void detachSources() {
    theCue.tailPending.store(false, std::memory_order_relaxed);
    theCue.playing.store(false, std::memory_order_release);
    theMusic.ring.store(nullptr, std::memory_order_release);
}

}  // namespace mekanor::audio::detail
