#include "ui/cues/default_beep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "audio/audio_device.h"

namespace mekanor::cues {

audio::DeviceSound defaultBeep() {
    constexpr int frames = audio::kFrameRate * kBeepMilliseconds / 1000;
    constexpr int fadeFrames = audio::kFrameRate / 200;  // 5 ms
    constexpr double amplitude = 9000.0;
    audio::DeviceSound sound(static_cast<std::size_t>(frames) * audio::kChannels);
    for (int i = 0; i < frames; ++i) {
        const double envelope = std::min({1.0, double(i) / fadeFrames, double(frames - 1 - i) / fadeFrames});
        const double phase = 2.0 * std::numbers::pi * kBeepFrequency * i / audio::kFrameRate;
        const auto value = static_cast<std::int16_t>(std::lround(amplitude * envelope * std::sin(phase)));
        sound[static_cast<std::size_t>(i) * 2] = value;
        sound[static_cast<std::size_t>(i) * 2 + 1] = value;
    }
    return sound;
}

}  // namespace mekanor::cues
