#pragma once
// A ring of known samples for the device's music source, as the audio device tests hand it over.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "audio/music_output.h"
#include "player/output/xm_wave_out.h"

namespace mekanor::audio::musicring {

using namespace std::chrono_literals;

inline constexpr std::uint32_t kRingBytes = 65536;
inline constexpr std::size_t kRingSamples = kRingBytes / 2;

inline const XmWaveOut& musicOutput() {
    installMusicOutput();
    return *XmGetWaveOut();
}

// Sample i of the test ring: never 0, so the ring is told apart from the silence before it.
inline std::int16_t ringValue(std::size_t i) {
    return static_cast<std::int16_t>(1 + i % 30000);
}

inline std::vector<std::int16_t> testRing() {
    std::vector<std::int16_t> ring(kRingSamples);
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = ringValue(i);
    return ring;
}

inline void waitForPosition(const XmWaveOut& out, std::uint32_t bytes) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (out.position() < bytes && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
}

// Index of the first non-zero sample, i.e. where the music started in the disk output.
inline std::size_t firstSound(const std::vector<std::int16_t>& samples) {
    return static_cast<std::size_t>(
        std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }) -
        samples.begin());
}

}  // namespace mekanor::audio::musicring
