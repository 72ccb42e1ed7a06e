// The Vorbis decoder of the tool's load rules, the one file that compiles stb_vorbis (the
// system's single-header decoder, without its file and push-data parts). It decodes from memory
// into the loader's block and never allocates on its own: each stream gets a fixed working
// buffer, and a stream whose set-up needs more does not decode.
//
// stb_vorbis trusts the text lengths of a stream's comment header: a length near 2^32, or one
// read past the end of a cut header, overflows its allocation and it writes outside it. Streams
// are therefore checked before it sees them: the comment header must be whole, and every length
// in it must fit in it.

#include "cli/vorbis_decoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#include <stb_vorbis.h>

namespace xmcli {
namespace {

// Working memory of one open stream: the usual set-ups of tracker samples need a few hundred
// KiB at most.
constexpr int kWorkingBytes = 4 << 20;

// The packets of an Ogg stream, in order, across pages (a packet ends with a segment shorter
// than 255 bytes). Only what lies within the stream is read.
class OggPackets {
  public:
    explicit OggPackets(std::span<const unsigned char> stream) : stream_(stream) {}

    // The next whole packet; false when the stream ends or a page is malformed first.
    bool next(std::vector<unsigned char>& packet) {
        packet.clear();
        for (;;) {
            if (segment_ == segmentCount_ && !startPage()) return false;
            const unsigned char length = stream_[segmentTable_ + segment_++];
            if (length > stream_.size() - body_) return false;
            packet.insert(packet.end(), stream_.begin() + static_cast<std::ptrdiff_t>(body_),
                          stream_.begin() + static_cast<std::ptrdiff_t>(body_ + length));
            body_ += length;
            if (length < kFullSegment) return true;
        }
    }

  private:
    static constexpr std::size_t kPageHeaderBytes = 27;
    static constexpr unsigned char kFullSegment = 255;

    bool startPage() {
        const std::size_t page = body_;
        if (stream_.size() - page < kPageHeaderBytes || std::memcmp(stream_.data() + page, "OggS", 4) != 0)
            return false;
        segmentCount_ = stream_[page + kPageHeaderBytes - 1];
        segmentTable_ = page + kPageHeaderBytes;
        if (stream_.size() - segmentTable_ < segmentCount_) return false;
        segment_ = 0;
        body_ = segmentTable_ + segmentCount_;
        return segmentCount_ != 0;
    }

    std::span<const unsigned char> stream_;
    std::size_t segmentTable_ = 0;
    std::size_t segmentCount_ = 0;
    std::size_t segment_ = 0;
    std::size_t body_ = 0;  // where the next segment's bytes start
};

// A comment header (type 3, "vorbis", the vendor text, the number of comments, each comment)
// whose every length fits in the packet.
bool commentHeaderFits(const std::vector<unsigned char>& packet) {
    constexpr std::size_t kTypeAndName = 7;
    if (packet.size() < kTypeAndName || packet[0] != 3) return false;
    std::size_t at = kTypeAndName;
    const auto field = [&](std::uint32_t& value) {
        if (packet.size() - at < 4) return false;
        value = static_cast<std::uint32_t>(packet[at] | packet[at + 1] << 8 | packet[at + 2] << 16) |
                static_cast<std::uint32_t>(packet[at + 3]) << 24;
        at += 4;
        return true;
    };
    const auto text = [&] {
        std::uint32_t length = 0;
        if (!field(length) || length > packet.size() - at) return false;
        at += length;
        return true;
    };
    std::uint32_t comments = 0;
    if (!text() || !field(comments)) return false;
    for (std::uint32_t i = 0; i < comments; ++i)
        if (!text()) return false;
    return true;
}

// The identification header comes first, then the comment header, which must hold together.
bool headersHoldTogether(std::span<const unsigned char> stream) {
    OggPackets packets(stream);
    std::vector<unsigned char> packet;
    return packets.next(packet) && packets.next(packet) && commentHeaderFits(packet);
}

// An open stream and the working buffer it lives in, closed when it goes.
class VorbisStream {
  public:
    explicit VorbisStream(std::span<const unsigned char> bytes)
        : working_(std::make_unique_for_overwrite<char[]>(kWorkingBytes)) {
        if (bytes.size() > static_cast<std::size_t>(INT_MAX) || !headersHoldTogether(bytes)) return;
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
