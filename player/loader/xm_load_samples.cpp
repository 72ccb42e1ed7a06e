// Sample headers and sample data. A sample header holds length (4), loop start (4), loop length
// (4), volume, finetune, type (bits 0-1 loop kind, bit 4 16-bit data), panning, relative note,
// packing (0xAD = 4-bit delta) and a 22-byte name; the file's lengths are in bytes.
// Sample data is delta coded; the 4-bit packed form keeps a 16-entry delta table and two deltas
// per byte. All decoding happens in place in the sample's own block.
//
// An OXM file stores a sample's data as an Ogg Vorbis stream behind a 4-byte field that gives
// the data's length in bytes before compression; the header's length is then the stored byte
// count, while its loop fields keep their meaning (bytes of the uncompressed data). With a
// decoder in the rules such a sample is decoded into a block of its own, 16-bit, whose length
// and loop are in decoded frames.

#include <algorithm>
#include <array>
#include <cstring>

#include "player/loader/xm_alloc.h"
#include "player/loader/xm_load_steps.h"
#include "player/loader/xm_reader.h"

namespace {

constexpr std::size_t kNameOffset = 18;
constexpr std::size_t kNameBytes = 22;
constexpr std::uint8_t kSixteenBitType = 0x10;
constexpr std::uint8_t kStereoType = 0x20;  // two channels of data, as some trackers write them
constexpr std::uint8_t kLoopKindBits = 0x03;
constexpr std::size_t kOggLengthBytes = 4;

struct SampleHeader {
    std::uint32_t length;
    std::uint32_t loopStart;
    std::uint32_t loopLength;
    std::uint8_t volume;
    std::int8_t finetune;
    std::uint8_t type;
    std::uint8_t panning;
    std::int8_t relativeNote;
    std::uint8_t packing;
};

// A header shorter than 40 bytes gives only its first fields; the rest read as 0. The name goes
// to the instrument's names when the load keeps texts.
SampleHeader ReadSampleHeader(XmLoadContext& load, std::uint32_t size) {
    std::array<unsigned char, XmMaxSampleHeaderBytes> bytes{};
    XmRead(load.reader, bytes.data(), size);
    if (load.texts != nullptr && !load.texts->sampleNames.empty())
        load.texts->sampleNames.back().push_back(XmFieldText(bytes.data() + kNameOffset, kNameBytes));
    return SampleHeader{XmLe32(bytes.data()),
                        XmLe32(bytes.data() + 4),
                        XmLe32(bytes.data() + 8),
                        bytes[12],
                        static_cast<std::int8_t>(bytes[13]),
                        bytes[14],
                        bytes[15],
                        static_cast<std::int8_t>(bytes[16]),
                        bytes[17]};
}

// Loop fix-ups. Done in 64-bit arithmetic: loop fields of 2^31 or more, and a start plus length
// beyond 32 bits, are then cut to the sample like any other out-of-range loop, so the loop end
// never lies past the data.
void FixLoop(XmSample& sample, std::uint32_t loopStart, std::uint32_t loopLengthField, std::uint8_t type) {
    const std::uint64_t length = sample.length;
    std::uint64_t start = loopStart;
    std::uint64_t loopLength = loopLengthField;
    std::uint8_t kind = type & kLoopKindBits;
    if (start >= length) start = length;
    if (start + loopLength > length) loopLength = length - start;
    if (kind == XmLoopNone || loopLength == 0) {
        kind = XmLoopNone;
        start = 0;
        loopLength = length;
    }
    sample.loopStart = static_cast<std::uint32_t>(start);
    sample.loopLength = static_cast<std::uint32_t>(loopLength);
    sample.loopKind = kind;
}

bool LoadSampleHeader(XmLoadContext& load, XmSample*& slot, std::uint32_t headerSize) {
    SampleHeader header = ReadSampleHeader(load, headerSize);
    const std::uint32_t storedBytes = header.length;
    const bool sixteenBit = header.type & kSixteenBitType;
    if (sixteenBit) {  // bytes to 16-bit samples
        header.length /= 2;
        header.loopStart /= 2;
        header.loopLength /= 2;
    }
    if (header.length >= XmMaxSampleLength) return XmLoadFail(load, XmLoadError::SampleTooLong);
    const std::size_t values = std::size_t{header.length} + XmSampleSpareValues;
    auto* sample =
        static_cast<XmSample*>(XmAlloc(load.arena, sizeof(XmSample) + values * sizeof(std::int16_t)));
    if (sample == nullptr) return XmLoadFail(load, XmLoadError::OutOfMemory);
    if (load.rules.vorbisDecoder != nullptr)
        load.storedHeaders.push_back({storedBytes, header.loopStart, header.loopLength, header.type});
    sample->length = header.length;
    FixLoop(*sample, header.loopStart, header.loopLength, header.type);
    sample->volume = header.volume;
    sample->finetune = header.finetune;
    sample->sixteenBit = sixteenBit ? 1 : 0;
    sample->panning = header.panning;
    sample->relativeNote = header.relativeNote;
    sample->packing = header.packing;
    slot = sample;
    return true;
}

unsigned char* DataBytes(XmSample& sample) {
    return reinterpret_cast<unsigned char*>(sample.data());
}

// 4-bit delta packing: a table of 16 signed 8-bit deltas, then (length + 1) / 2 bytes of two
// table indices each, low nibble first. The packed bytes are read into the top of the data
// area (from byte 3 x packed count on) and expanded from the bottom up: value j lands in bytes
// 2j, 2j + 1, behind packed byte j / 2, so the output never overtakes unread input. An odd
// length decodes one extra value, into the first spare value.
void DecodePacked4Bit(XmReader& reader, XmSample& sample) {
    std::array<std::int8_t, 16> deltas{};
    XmRead(reader, deltas.data(), deltas.size());
    const std::uint32_t packedCount = (sample.length + 1) / 2;
    const unsigned char* packed = DataBytes(sample) + std::size_t{3} * packedCount;
    XmRead(reader, DataBytes(sample) + std::size_t{3} * packedCount, packedCount);
    std::int16_t* out = sample.data();
    std::uint8_t running = 0;  // wraps at 8 bits
    for (std::uint32_t j = 0; j < packedCount; ++j) {
        const std::uint8_t byte = packed[j];
        running = static_cast<std::uint8_t>(running + deltas[byte & 0x0F]);
        out[std::size_t{2} * j] = static_cast<std::int16_t>(running << 8);
        running = static_cast<std::uint8_t>(running + deltas[byte >> 4]);
        out[std::size_t{2} * j + 1] = static_cast<std::int16_t>(running << 8);
    }
}

// 8-bit deltas (read into the bottom of the data area), widened to value x 256 from the top
// down (value i overwrites bytes 2i and 2i + 1, never an unread byte below i), then summed with
// 16-bit wrap-around.
void Decode8Bit(XmSample& sample) {
    const unsigned char* bytes = DataBytes(sample);
    std::int16_t* out = sample.data();
    for (std::uint32_t i = sample.length; i-- > 0;) out[i] = static_cast<std::int16_t>(bytes[i] << 8);
    std::uint16_t sum = 0;
    for (std::uint32_t i = 0; i < sample.length; ++i) {
        sum = static_cast<std::uint16_t>(sum + static_cast<std::uint16_t>(out[i]));
        out[i] = static_cast<std::int16_t>(sum);
    }
}

// 16-bit little-endian deltas (read into the data area), summed with 16-bit wrap-around.
void Decode16Bit(XmSample& sample) {
    const unsigned char* bytes = DataBytes(sample);
    std::int16_t* out = sample.data();
    std::uint16_t sum = 0;
    for (std::uint32_t i = 0; i < sample.length; ++i) {
        sum = static_cast<std::uint16_t>(sum + XmLe16(bytes + std::size_t{2} * i));
        out[i] = static_cast<std::int16_t>(sum);
    }
}

bool StartsWithOggPage(const unsigned char* bytes, std::size_t count) {
    constexpr std::array<unsigned char, 4> kOggPage{'O', 'g', 'g', 'S'};
    return count >= kOggPage.size() && std::equal(kOggPage.begin(), kOggPage.end(), bytes);
}

// OXM files keep each sample as its length before compression (4 bytes) followed by an Ogg
// Vorbis stream, whose pages begin "OggS"; a stream stored without the length is recognised too.
bool HoldsOggStream(const unsigned char* bytes, std::size_t count) {
    return StartsWithOggPage(bytes, count) ||
           (count >= kOggLengthBytes && StartsWithOggPage(bytes + kOggLengthBytes, count - kOggLengthBytes));
}

// The value just past the loop end, read by the mixer's interpolation: the loop start's value
// for a forward loop, the loop's last value for a ping-pong loop; other kinds keep theirs.
void StoreGuard(XmSample& sample) {
    if (sample.length == 0) return;
    std::int16_t* data = sample.data();
    const std::uint32_t loopEnd = sample.loopStart + sample.loopLength;
    if (sample.loopKind == XmLoopPingPong) data[loopEnd] = data[loopEnd - 1];
    if (sample.loopKind == XmLoopForward) data[loopEnd] = data[sample.loopStart];
}

void Warn(XmLoadContext& load, XmLoadWarningKind kind, std::uint32_t sampleNumber) {
    if (load.warnings != nullptr) load.warnings->push_back(XmLoadWarning{kind, sampleNumber});
}

// Every value of the sample, spare values included, made 0.
void Silence(XmSample& sample) {
    std::memset(sample.data(), 0, (std::size_t{sample.length} + XmSampleSpareValues) * sizeof(std::int16_t));
}

// Decoded bytes the load may still allocate: a multiple of the source's size.
std::uint64_t DecodeBudget(const XmLoadContext& load) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(load.reader.size, 0)) *
           XmDecodedBytesPerFileByte;
}

// Decodes `stream` into the sample's data. Whatever the decoder gives is bounded by the
// sample's length; frames it did not give stay silent.
void DecodeInto(XmLoadContext& load, XmSample& sample, std::span<const unsigned char> stream,
                std::uint32_t channels, std::uint32_t sampleNumber) {
    if (channels == 0) return Warn(load, XmLoadWarningKind::VorbisDataUndecodable, sampleNumber);
    const std::int64_t got = load.rules.vorbisDecoder->decode(stream, {sample.data(), sample.length});
    if (got < 0) {
        Silence(sample);
        return Warn(load, XmLoadWarningKind::VorbisDataUndecodable, sampleNumber);
    }
    const auto whole = static_cast<std::uint32_t>(std::min<std::int64_t>(got, sample.length));
    if (whole == sample.length) return;
    std::fill(sample.data() + whole, sample.data() + sample.length, std::int16_t{0});
    Warn(load, XmLoadWarningKind::VorbisDataEndEarly, sampleNumber);
}

// The sample in `slot` holds the first `bytesRead` stored bytes, an Ogg stream. The rest of
// them (a 16-bit sample's odd byte) is read into its spare values; the stream is then decoded
// into a new block: 16-bit, as long as the length field before the stream says (in frames: a
// stereo sample's bytes hold two values per frame), with the header's loop in the same frames.
// A stream without that field, or one that does not decode, leaves the sample silent.
bool LoadVorbisSample(XmLoadContext& load, XmSample*& slot, const XmStoredSampleHeader& header,
                      std::uint32_t bytesRead, std::uint32_t sampleNumber) {
    XmSample& stored = *slot;
    unsigned char* bytes = DataBytes(stored);
    XmRead(load.reader, bytes + bytesRead, header.storedBytes - bytesRead);
    if (!StartsWithOggPage(bytes + kOggLengthBytes, header.storedBytes - kOggLengthBytes)) {
        Silence(stored);
        Warn(load, XmLoadWarningKind::VorbisDataUndecodable, sampleNumber);
        return true;
    }
    const std::span<const unsigned char> stream(bytes + kOggLengthBytes,
                                                header.storedBytes - kOggLengthBytes);
    const std::uint32_t channels = load.rules.vorbisDecoder->channels(stream);
    const std::uint32_t valuesPerFrame = (header.type & kStereoType) != 0 && channels == 2 ? 2 : 1;
    const std::uint32_t bytesPerValue = (header.type & kSixteenBitType) != 0 ? 2 : 1;
    const std::uint64_t frames = XmLe32(bytes) / (bytesPerValue * valuesPerFrame);
    if (frames >= XmMaxSampleLength) return XmLoadFail(load, XmLoadError::SampleTooLong);
    const std::uint64_t blockBytes = sizeof(XmSample) + (frames + XmSampleSpareValues) * sizeof(std::int16_t);
    if (blockBytes > DecodeBudget(load) - std::min(load.decodedBytes, DecodeBudget(load)))
        return XmLoadFail(load, XmLoadError::DecodedSamplesTooLarge);
    auto* sample = static_cast<XmSample*>(XmAlloc(load.arena, blockBytes));
    if (sample == nullptr) return XmLoadFail(load, XmLoadError::OutOfMemory);
    load.decodedBytes += blockBytes;
    *sample = stored;
    sample->length = static_cast<std::uint32_t>(frames);
    sample->sixteenBit = 1;
    sample->compression = XmCompressionVorbis;
    FixLoop(*sample, header.loopStart / valuesPerFrame, header.loopLength / valuesPerFrame, header.type);
    DecodeInto(load, *sample, stream, channels, sampleNumber);
    slot = sample;
    return true;
}

}  // namespace

XmSample*& XmSampleSlot(XmInstrument& instrument, std::uint32_t k) {
    return k < XmMaxSamplesPerInstrument ? instrument.samples[k]
                                         : instrument.extraSamples[k - XmMaxSamplesPerInstrument];
}

bool XmLoadSampleHeaders(XmLoadContext& load, XmInstrument& instrument, std::uint32_t sampleCount,
                         std::uint32_t sampleHeaderSize) {
    if (sampleCount > XmMaxSamplesPerInstrument) {
        const std::size_t extra = sampleCount - XmMaxSamplesPerInstrument;
        // The slots beyond the record's 16 hold sample pointers as those do.
        const std::size_t bytes = extra * sizeof(XmSample*);  // NOLINT(bugprone-sizeof-expression): pointers
        instrument.extraSamples = static_cast<XmSample**>(XmAlloc(load.arena, bytes));
        if (instrument.extraSamples == nullptr) return XmLoadFail(load, XmLoadError::OutOfMemory);
    }
    for (std::uint32_t k = 0; k < sampleCount; ++k) {
        if (!LoadSampleHeader(load, XmSampleSlot(instrument, k), sampleHeaderSize)) return false;
        instrument.sampleCount = static_cast<std::uint8_t>(k + 1);
    }
    return true;
}

bool XmLoadSampleData(XmLoadContext& load, XmSample*& slot) {
    XmSample& sample = *slot;
    const std::uint32_t sampleNumber = ++load.samplesRead;
    if (sample.packing == XmPacking4BitDelta) {
        DecodePacked4Bit(load.reader, sample);  // the 16-bit flag plays no part here
    } else {
        const std::size_t bytes = (sample.sixteenBit ? std::size_t{2} : std::size_t{1}) * sample.length;
        XmRead(load.reader, DataBytes(sample), static_cast<std::uint32_t>(bytes));
        const bool ogg = HoldsOggStream(DataBytes(sample), bytes);
        if (ogg && load.rules.vorbisDecoder != nullptr && sampleNumber <= load.storedHeaders.size()) {
            if (!LoadVorbisSample(load, slot, load.storedHeaders[sampleNumber - 1],
                                  static_cast<std::uint32_t>(bytes), sampleNumber))
                return false;
            StoreGuard(*slot);
            return true;
        }
        if (load.rules.refuseVorbisSamples && ogg) return XmLoadFail(load, XmLoadError::VorbisSamples);
        if (sample.sixteenBit)
            Decode16Bit(sample);
        else
            Decode8Bit(sample);
    }
    StoreGuard(sample);
    return true;
}
