// Decoding wave files for the cue voice without a sound library (Windows): the RIFF chunks are
// read here, the samples converted to 16-bit stereo and resampled linearly to the device rate.
// Integer PCM of 8 to 32 bits and 32-bit float are read, also inside WAVE_FORMAT_EXTENSIBLE.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "audio/audio_device.h"
#include "audio/cue_voice.h"

namespace mekanor::audio {
namespace {

using Bytes = std::span<const unsigned char>;

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// A wave file larger than this, or a sound longer than this, is not a cue; a rate outside these
// bounds is not a sound's.
constexpr std::uintmax_t kLargestFile = 256u << 20;
constexpr std::size_t kLongestSound = std::size_t{kFrameRate} * 600;
constexpr std::uint32_t kLowestRate = 1000;
constexpr std::uint32_t kHighestRate = 768000;

// Little-endian numbers of 16 and 32 bits at byte `at`.
std::uint32_t le16(Bytes bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8;
}
std::uint32_t le32(Bytes bytes, std::size_t at) {
    return le16(bytes, at) | le16(bytes, at + 2) << 16;
}

bool tagAt(Bytes bytes, std::size_t at, std::string_view tag) {
    return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

struct WaveFormat {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
    std::uint16_t frameBytes = 0;
};

// The "fmt " chunk; the sub-format of an extensible one takes the tag's place.
std::optional<WaveFormat> readFormat(Bytes chunk) {
    if (chunk.size() < 16) return std::nullopt;
    WaveFormat format{static_cast<std::uint16_t>(le16(chunk, 0)), static_cast<std::uint16_t>(le16(chunk, 2)),
                      le32(chunk, 4), static_cast<std::uint16_t>(le16(chunk, 14)),
                      static_cast<std::uint16_t>(le16(chunk, 12))};
    if (format.tag == kFormatExtensible) {
        if (chunk.size() < 26) return std::nullopt;
        format.tag = static_cast<std::uint16_t>(le16(chunk, 24));
    }
    const bool integer =
        format.tag == kFormatPcm && format.bits >= 8 && format.bits <= 32 && format.bits % 8 == 0;
    const bool floating = format.tag == kFormatFloat && format.bits == 32;
    if (!integer && !floating) return std::nullopt;
    if (format.rate < kLowestRate || format.rate > kHighestRate) return std::nullopt;
    if (format.channels == 0 || format.frameBytes < format.channels * format.bits / 8) return std::nullopt;
    return format;
}

struct WaveChunks {
    std::optional<WaveFormat> format;
    Bytes data;
};

// Walks the chunks after "RIFF" size "WAVE"; chunks are padded to an even length. A data chunk
// cut short by the end of the file keeps what is there.
std::optional<WaveChunks> readChunks(Bytes bytes) {
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) return std::nullopt;
    WaveChunks chunks;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t size = std::min<std::size_t>(le32(bytes, at + 4), bytes.size() - at - 8);
        const Bytes body = bytes.subspan(at + 8, size);
        if (tagAt(bytes, at, "fmt ")) chunks.format = readFormat(body);
        if (tagAt(bytes, at, "data")) chunks.data = body;
        at += 8 + size + (size & 1);
    }
    if (!chunks.format || chunks.data.empty()) return std::nullopt;
    return chunks;
}

// One sample, on the 16-bit scale.
float sampleAt(Bytes data, std::size_t at, const WaveFormat& format) {
    if (format.tag == kFormatFloat) {
        const std::uint32_t bits = le32(data, at);
        float value;
        static_assert(sizeof value == sizeof bits);
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? value * 32768.0f : 0.0f;
    }
    const std::size_t width = format.bits / 8u;
    if (width == 1) return (static_cast<float>(data[at]) - 128.0f) * 256.0f;
    // The top two bytes of a little-endian sample make its 16-bit value.
    const auto top = static_cast<std::int16_t>(le16(data, at + width - 2));
    return static_cast<float>(top);
}

// The samples as stereo frames at their own rate: a mono sound on both sides, a sound of more
// channels by its first two.
std::vector<float> stereoFrames(Bytes data, const WaveFormat& format) {
    const std::size_t frames = data.size() / format.frameBytes;
    const std::size_t width = format.bits / 8u;
    const std::size_t right = format.channels > 1 ? width : 0;
    std::vector<float> out(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const std::size_t at = f * format.frameBytes;
        out[2 * f] = sampleAt(data, at, format);
        out[2 * f + 1] = sampleAt(data, at + right, format);
    }
    return out;
}

std::int16_t toSample(float value) {
    return static_cast<std::int16_t>(std::clamp(std::lround(value), long{INT16_MIN}, long{INT16_MAX}));
}

// Linear interpolation to the device rate; the sound lasts as long as before, rounded up to a
// whole frame.
DeviceSound resample(const std::vector<float>& frames, std::uint32_t rate) {
    const std::size_t inFrames = frames.size() / 2;
    const std::size_t outFrames = (inFrames * kFrameRate + rate - 1) / rate;
    if (outFrames > kLongestSound) return {};
    DeviceSound sound(outFrames * kChannels);
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = static_cast<double>(f) * rate / kFrameRate;
        const auto first = std::min(static_cast<std::size_t>(at), inFrames - 1);
        const std::size_t second = std::min(first + 1, inFrames - 1);
        const auto weight = static_cast<float>(at - static_cast<double>(first));
        for (std::size_t side = 0; side < 2; ++side) {
            const float a = frames[2 * first + side];
            const float b = frames[2 * second + side];
            sound[2 * f + side] = toSample(a + (b - a) * weight);
        }
    }
    return sound;
}

}  // namespace

DeviceSound decodeWave(std::span<const unsigned char> bytes) {
    const std::optional<WaveChunks> chunks = readChunks(bytes);
    if (!chunks) return {};
    const std::vector<float> frames = stereoFrames(chunks->data, *chunks->format);
    if (frames.empty()) return {};
    return resample(frames, chunks->format->rate);
}

DeviceSound loadWaveFile(const char* path) {
    const std::filesystem::path file(reinterpret_cast<const char8_t*>(path));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size == 0 || size > kLargestFile) return {};
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return {};
    return decodeWave(bytes);
}

}  // namespace mekanor::audio
