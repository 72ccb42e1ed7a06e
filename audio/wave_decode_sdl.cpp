// Decoding wave files for the cue voice with SDL (Linux): SDL reads every PCM layout it knows
// and resamples to the device format.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "audio/audio_device.h"
#include "audio/cue_voice.h"

namespace mekanor::audio {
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
