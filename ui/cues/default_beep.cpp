/*
 * Computes the beep sample by sample: a sine wave scaled by a fade envelope, written equally to
 * the left and right channels.
 */
#include "ui/cues/default_beep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "audio/audio_device.h"

namespace mekanor::cues {

audio::DeviceSound defaultBeep() {
    constexpr int kFrames = audio::kFrameRate * kBeepMilliseconds / 1000;
    constexpr int kFadeFrames = audio::kFrameRate / 200;  // 5 ms
    constexpr double kAmplitude = 9000.0;
    audio::DeviceSound sound(static_cast<std::size_t>(kFrames) * audio::kChannels);
    for (int i = 0; i < kFrames; ++i) {
        // The smallest of the three terms wins: 0 on the first and last frame, 1 in the middle,
        // and 0.5 halfway through a fade.
        const double envelope =
            std::min({1.0, double(i) / kFadeFrames, double(kFrames - 1 - i) / kFadeFrames});
        const double phase = 2.0 * std::numbers::pi * kBeepFrequency * i / audio::kFrameRate;
        const auto value = static_cast<std::int16_t>(std::lround(kAmplitude * envelope * std::sin(phase)));
        // Samples are interleaved, two to a frame, so kChannels must be 2.
        sound[static_cast<std::size_t>(i) * 2] = value;
        sound[static_cast<std::size_t>(i) * 2 + 1] = value;
    }
    return sound;
}

}  // namespace mekanor::cues
