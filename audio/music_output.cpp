#include "audio/music_output.h"

#include "audio/audio_device.h"
#include "audio/device_backend.h"
#include "audio/sources.h"
#include "player/output/xm_wave_out.h"

namespace mekanor::audio {
namespace {

bool openMusic() {
    const bool opened = ensureDevice();
    detail::musicSource().open.store(opened, std::memory_order_release);
    return opened;
}

bool writeRing(const std::uint8_t* ring, std::uint32_t size) {
    detail::MusicSource& music = detail::musicSource();
    if (!music.open.load(std::memory_order_acquire) || !deviceOpen() || ring == nullptr || size == 0)
        return false;
    detail::withDeviceLocked([&] {
        music.size.store(size, std::memory_order_relaxed);
        music.played.store(0, std::memory_order_relaxed);
        music.endSet.store(false, std::memory_order_relaxed);
        music.ring.store(ring, std::memory_order_release);
    });
    return true;
}

// The output thread's only question to the device: one atomic operation, no lock, no call into
// the system. Acquire: the blocks the callback has finished copying are free to be rendered
// again. Release (hence the read-modify-write that adds nothing): the blocks rendered since the
// last query are published to the callback, which reads them a whole ring later.
std::uint32_t position() {
    return detail::musicSource().played.fetch_add(0, std::memory_order_acq_rel);
}

// Detaching under the device lock guarantees the callback has finished its last copy from the
// ring before the player writes or forgets it.
void resetMusic() {
    detail::MusicSource& music = detail::musicSource();
    detail::withDeviceLocked([&] { music.ring.store(nullptr, std::memory_order_release); });
}

// The device stays open for the cues; only the music's hold on it ends.
void closeMusic() {
    detail::musicSource().open.store(false, std::memory_order_release);
}

// The device's mixer takes this much of the ring at a time.
constexpr std::uint32_t kPeriodBytes = kCallbackFrames * kBytesPerFrame;

constexpr XmWaveOut kMusicWaveOut{
    openMusic, writeRing, position, resetMusic, closeMusic, detail::raiseThreadPriority, kPeriodBytes};

}  // namespace

void installMusicOutput() {
    XmSetWaveOut(&kMusicWaveOut);
}

void endMusicAt(std::uint32_t position) {
    detail::MusicSource& music = detail::musicSource();
    music.endAt.store(position, std::memory_order_relaxed);
    music.endSet.store(true, std::memory_order_release);
}

void keepMusicGoing() {
    detail::musicSource().endSet.store(false, std::memory_order_release);
}

}  // namespace mekanor::audio
