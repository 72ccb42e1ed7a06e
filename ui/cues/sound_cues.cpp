/*
 * Looks up or loads a cue, puts the default beep in place of an empty sound, and hands the result
 * to the cue voice; resource cues then block the caller, file cues do not.
 */
#include "ui/cues/sound_cues.h"

#include <chrono>
#include <utility>

#include "assets/embedded.h"
#include "audio/audio_device.h"
#include "audio/cue_voice.h"
#include "ui/cues/default_beep.h"

namespace mekanor::cues {
namespace {

// How long past its own length a resource cue waits at most, should the device stall.
constexpr std::chrono::milliseconds kStallAllowance{1000};

audio::DeviceSound compiledInSound(std::string_view name) {
    const assets::Blob* blob = assets::findBlob(name);
    return blob != nullptr ? audio::decodeWave(blob->bytes) : audio::DeviceSound{};
}

audio::DeviceSound orDefaultBeep(audio::DeviceSound sound) {
    return sound.empty() ? defaultBeep() : std::move(sound);
}

// Multiplying by 1000 before dividing keeps the milliseconds, and the added 1 covers the lost
// fraction: a sound of exactly 150 ms gives 151.
std::chrono::milliseconds lengthOf(const audio::DeviceSound& sound) {
    return std::chrono::milliseconds(sound.size() / audio::kChannels * 1000 / audio::kFrameRate + 1);
}

}  // namespace

void playResourceCue(std::string_view name) {
    if (!audio::ensureDevice()) return;
    audio::DeviceSound sound = orDefaultBeep(compiledInSound(name));
    // The length is taken before the sound is moved into startCue, which leaves nothing to
    // measure.
    const std::chrono::milliseconds length = lengthOf(sound);
    if (audio::startCue(std::move(sound))) audio::waitForCueEnd(length + kStallAllowance);
}

void playFileCue(const std::string& path) {
    if (!audio::ensureDevice() || audio::cuePlaying()) return;
    audio::startCue(orDefaultBeep(audio::loadWaveFile(path.c_str())));
}

void purgeCues() {
    audio::stopCue();
}

}  // namespace mekanor::cues
