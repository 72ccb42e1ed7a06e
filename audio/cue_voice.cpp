#include "audio/cue_voice.h"

#include <SDL.h>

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

namespace {

// Converts SDL-loaded samples of any PCM format to the device format through an audio stream.
// SDL's resampler keeps back the last few hundred input frames even when flushed, so silence
// is fed after the sound and the result cut to the converted length.
DeviceSound convertToDevice(const SDL_AudioSpec& wave, const Uint8* data, Uint32 length) {
    const std::size_t inFrameBytes =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(wave.format)) / 8 * wave.channels;
    if (inFrameBytes == 0 || wave.freq <= 0) return {};
    const std::size_t inFrames = length / inFrameBytes;
    const std::size_t outFrames =
        (inFrames * kFrameRate + static_cast<std::size_t>(wave.freq) - 1) / wave.freq;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(wave.format, wave.channels, wave.freq, AUDIO_S16SYS, kChannels, kFrameRate);
    if (stream == nullptr) return {};
    const std::vector<Uint8> tail(inFrameBytes * 2048, wave.format == AUDIO_U8 ? 0x80 : 0);
    DeviceSound sound;
    if (SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
        SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        std::int16_t piece[4096];
        for (int got; (got = SDL_AudioStreamGet(stream, piece, sizeof piece)) > 0;) {
            sound.insert(sound.end(), piece, piece + static_cast<std::size_t>(got) / sizeof(std::int16_t));
        }
        sound.resize(std::min(sound.size(), outFrames * kChannels));
    }
    SDL_FreeAudioStream(stream);
    return sound;
}

// Loads a wave file from `source` (which SDL closes) and converts it.
DeviceSound loadWave(SDL_RWops* source) {
    if (source == nullptr) return {};
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(source, 1, &wave, &data, &length) == nullptr) return {};
    DeviceSound sound = convertToDevice(wave, data, length);
    SDL_FreeWAV(data);
    return sound;
}

}  // namespace

DeviceSound decodeWave(std::span<const unsigned char> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return {};
    return loadWave(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

DeviceSound loadWaveFile(const char* path) {
    return loadWave(SDL_RWFromFile(path, "rb"));
}

}  // namespace mekanor::audio
