#pragma once
// Runs a test on a chosen SDL audio driver: the device is closed before and after, so that the
// next use opens it afresh on the driver named here. The disk driver writes every byte the
// callback produces to a file, which is complete once the device is closed.

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio_device.h"

namespace mekanor::testing {

class AudioDriverScope {
  public:
    // The disk driver takes the next callback buffer (85 ms of sound) every 341 ms, a quarter
    // of real time. The player's output thread then has 1.4 s instead of 0.34 s to
    // refill its ring, so a loaded machine does not make it fall behind the device: the
    // byte-for-byte comparisons with the offline render would report that as a fault.
    static constexpr int kDiskBufferDelayMs = 4 * audio::kCallbackFrames * 1000 / audio::kFrameRate;

    // The dummy driver plays in real time and the disk driver slower: a sound takes at least
    // its length.
    static constexpr bool kRealTimeOrSlower = true;

    explicit AudioDriverScope(const char* driver) {
        audio::shutdownDevice();
        setenv("SDL_AUDIODRIVER", driver, 1);
        if (std::string(driver) == "disk") {
            setenv("SDL_DISKAUDIOFILE", diskFile().c_str(), 1);
            setenv("SDL_DISKAUDIODELAY", std::to_string(kDiskBufferDelayMs).c_str(), 1);
        }
    }
    ~AudioDriverScope() {
        audio::shutdownDevice();
        std::error_code ignored;
        std::filesystem::remove(diskFile(), ignored);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    AudioDriverScope(const AudioDriverScope&) = delete;
    AudioDriverScope& operator=(const AudioDriverScope&) = delete;

    // Closes the device and returns what the disk driver wrote, as 16-bit samples.
    std::vector<std::int16_t> closeAndReadDisk() const {
        audio::shutdownDevice();
        std::ifstream in(diskFile(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<std::int16_t> samples(bytes.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                                   static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
        }
        return samples;
    }

    static std::string diskFile() {
        return (std::filesystem::temp_directory_path() /
                ("mekanor-disk-audio-" + std::to_string(getpid()) + ".raw"))
            .string();
    }
};

}  // namespace mekanor::testing
