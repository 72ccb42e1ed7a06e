#include "cli/module_text.h"

#include <algorithm>
#include <cstring>

#include "player/loader/xm_load.h"

namespace xmcli {
namespace {

constexpr std::size_t kTitleOffset = 17, kTrackerOffset = 38, kNameBytes = 20;
constexpr std::size_t kVersionOffset = 58, kHeaderSizeOffset = 60, kPatternCountOffset = 70;
constexpr std::size_t kHeaderBytes = 336;
constexpr std::int64_t kPatternHeaderBytes = 9;
constexpr std::int64_t kInstrumentHeadBytes = 33, kInstrumentTableBytes = 208;
constexpr std::size_t kInstrumentNameOffset = 4, kInstrumentNameBytes = 22;
constexpr std::size_t kSampleNameOffset = 18, kSampleNameBytes = 22;
constexpr std::int64_t kPackedDeltaTableBytes = 16;

// A read position over the file that moves as the player's memory source does under the tool's
// load rules: reads past the end copy nothing but still move the position; a seek before the
// start is not taken, one past the end is.
class Cursor {
  public:
    explicit Cursor(std::span<const unsigned char> bytes) : bytes_(bytes) {}

    std::int64_t position() const { return position_; }
    bool atEnd() const { return position_ >= size(); }
    void skip(std::int64_t count) { position_ += count; }
    void seekTo(std::int64_t target) {
        if (target >= 0) position_ = target;
    }
    // The byte at position + offset, 0 when outside the file.
    unsigned char at(std::int64_t offset) const {
        const std::int64_t where = position_ + offset;
        return where >= 0 && where < size() ? bytes_[static_cast<std::size_t>(where)] : 0;
    }
    std::uint32_t le16(std::int64_t offset) const { return at(offset) | at(offset + 1) << 8; }
    std::uint32_t le32(std::int64_t offset) const {
        return le16(offset) | static_cast<std::uint32_t>(le16(offset + 2)) << 16;
    }
    std::string text(std::int64_t offset, std::size_t count) const {
        std::string result;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char c = at(offset + static_cast<std::int64_t>(i));
            if (c == 0) break;
            result += static_cast<char>(c);
        }
        while (!result.empty() && result.back() == ' ') result.pop_back();
        return result;
    }

  private:
    std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
    std::span<const unsigned char> bytes_;
    std::int64_t position_ = 0;
};

// Each pattern ends where its packed size says (its header is 9 bytes in the 1.04 layout).
void skipPatterns(Cursor& cursor, std::uint32_t patterns) {
    for (std::uint32_t p = 0; p < patterns; ++p) cursor.skip(kPatternHeaderBytes + cursor.le16(7));
}

std::int64_t sampleDataBytes(const XmSample& sample) {
    if (sample.packing == XmPacking4BitDelta) return kPackedDeltaTableBytes + (sample.length + 1) / 2;
    return sample.sixteenBit != 0 ? std::int64_t{2} * sample.length : sample.length;
}

// The instrument's header and sample headers, then (when the file keeps it there) its sample data.
void readInstrument(Cursor& cursor, const XmInstrument& instrument, bool dataFollows, ModuleText& text) {
    const std::uint32_t headerSize = cursor.le32(0);
    const std::uint32_t sampleCount = cursor.at(27);
    const std::uint32_t sampleHeaderSize = cursor.le32(29);
    text.instrumentNames.push_back(cursor.text(kInstrumentNameOffset, kInstrumentNameBytes));
    std::vector<std::string>& names = text.sampleNames.emplace_back();
    const std::int64_t bytesRead = kInstrumentHeadBytes + (sampleCount != 0 ? kInstrumentTableBytes : 0);
    cursor.skip(bytesRead);
    cursor.seekTo(cursor.position() + std::int64_t{headerSize} - bytesRead);
    if (sampleCount == 0) return;
    for (std::uint32_t k = 0; k < sampleCount; ++k) {
        const std::size_t nameBytes =
            sampleHeaderSize > kSampleNameOffset
                ? std::min<std::size_t>(kSampleNameBytes, sampleHeaderSize - kSampleNameOffset)
                : 0;
        names.push_back(cursor.text(kSampleNameOffset, nameBytes));
        cursor.skip(sampleHeaderSize);
    }
    if (!dataFollows) return;
    for (std::uint32_t k = 0; k < sampleCount; ++k)
        if (const XmSample* sample = XmInstrumentSample(instrument, k)) cursor.skip(sampleDataBytes(*sample));
}

}  // namespace

ModuleText readModuleText(std::span<const unsigned char> bytes, const XmModule& module) {
    ModuleText text;
    Cursor cursor(bytes);
    text.title = cursor.text(kTitleOffset, kNameBytes);
    text.tracker = cursor.text(kTrackerOffset, kNameBytes);
    text.version = static_cast<std::uint16_t>(cursor.le16(kVersionOffset));
    const std::uint32_t patternsInFile = cursor.le16(kPatternCountOffset);
    const std::uint32_t headerSize = cursor.le32(kHeaderSizeOffset);
    cursor.skip(kHeaderBytes);
    cursor.seekTo(std::int64_t{kHeaderSizeOffset} + headerSize);
    // In the older layouts the instruments' headers follow the module header, their data comes
    // after the patterns.
    const bool instrumentsFirst = XmLayoutForVersion(text.version, XmToolRules).instrumentsFirst;
    if (!instrumentsFirst) skipPatterns(cursor, patternsInFile);
    for (std::uint32_t i = 0; i < XmInstrumentsUsed(module); ++i)
        readInstrument(cursor, module.instruments[i], !instrumentsFirst, text);
    return text;
}

}  // namespace xmcli
