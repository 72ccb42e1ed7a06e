// The Vorbis decoder of the tool's load rules, the one file that compiles stb_vorbis (the
// system's single-header decoder, without its file and push-data parts). It decodes from memory
// into the loader's block and never allocates on its own: each stream gets a fixed working
// buffer, and a stream whose set-up needs more does not decode.

#include "cli/vorbis_decoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>

#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#include <stb_vorbis.h>

namespace xmcli {
namespace {

// Working memory of one open stream: the usual set-ups of tracker samples need a few hundred
// KiB at most.
constexpr int kWorkingBytes = 4 << 20;

// An open stream and the working buffer it lives in, closed when it goes.
class VorbisStream {
  public:
    explicit VorbisStream(std::span<const unsigned char> bytes)
        : working_(std::make_unique_for_overwrite<char[]>(kWorkingBytes)) {
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return;
        const stb_vorbis_alloc alloc{working_.get(), kWorkingBytes};
        int error = 0;
        stream_ = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc);
    }
    ~VorbisStream() {
        if (stream_ != nullptr) stb_vorbis_close(stream_);
    }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    stb_vorbis* get() const { return stream_; }

  private:
    std::unique_ptr<char[]> working_;
    stb_vorbis* stream_ = nullptr;
};

std::int16_t toSample(float value) {
    const long scaled = std::lround(value * 32768.0f);
    return static_cast<std::int16_t>(std::clamp<long>(scaled, INT16_MIN, INT16_MAX));
}

// The average of the channels' values at `index`.
float mixDown(float** channels, int channelCount, int index) {
    float sum = 0.0f;
    for (int c = 0; c < channelCount; ++c) sum += channels[c][index];
    return sum / static_cast<float>(channelCount);
}

std::uint32_t vorbisChannels(std::span<const unsigned char> stream) {
    const VorbisStream vorbis(stream);
    if (vorbis.get() == nullptr) return 0;
    const int channels = stb_vorbis_get_info(vorbis.get()).channels;
    return channels > 0 ? static_cast<std::uint32_t>(channels) : 0;
}

// Decodes frame block after frame block until the stream ends, fails, or `frames` is full.
std::int64_t decodeVorbis(std::span<const unsigned char> stream, std::span<std::int16_t> frames) {
    const VorbisStream vorbis(stream);
    if (vorbis.get() == nullptr) return -1;
    std::size_t written = 0;
    while (written < frames.size()) {
        int channelCount = 0;
        float** output = nullptr;
        const int got = stb_vorbis_get_frame_float(vorbis.get(), &channelCount, &output);
        if (got <= 0 || channelCount <= 0) break;
        const std::size_t take = std::min(static_cast<std::size_t>(got), frames.size() - written);
        for (std::size_t i = 0; i < take; ++i)
            frames[written + i] = toSample(mixDown(output, channelCount, static_cast<int>(i)));
        written += take;
    }
    return static_cast<std::int64_t>(written);
}

constexpr XmSampleDecoder kVorbisDecoder{vorbisChannels, decodeVorbis};

constexpr XmLoadRules withVorbisDecoder(XmLoadRules rules) {
    rules.refuseVorbisSamples = false;
    rules.vorbisDecoder = &kVorbisDecoder;
    return rules;
}

constexpr XmLoadRules kToolRules = withVorbisDecoder(XmToolRules);

}  // namespace

const XmLoadRules& toolLoadRules() {
    return kToolRules;
}

}  // namespace xmcli
