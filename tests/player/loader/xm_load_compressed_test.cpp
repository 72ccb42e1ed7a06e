// Sample data stored compressed (OXM files): the decoder that load rules carry is asked for each
// Ogg stream, and the loader bounds what it gives. The decoder here stands in for the tool's
// Vorbis decoder: its streams are "OggS", a channel count and the number of frames to give,
// each frame's value being 3 x its index; a channel count of 0 does not open, one of 9 opens
// but fails to decode.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "player/loader/xm_load.h"
#include "player/loader/xm_loaded_module.h"
#include "tests/player/xm_invariants.h"
#include "tests/player/xm_writer.h"

namespace {

constexpr std::uint8_t kFailingChannels = 9;

std::uint32_t standInChannels(std::span<const unsigned char> stream) {
    return stream.size() >= 9 ? stream[4] : 0;
}

std::int64_t standInDecode(std::span<const unsigned char> stream, std::span<std::int16_t> frames) {
    if (stream[4] == kFailingChannels) return -1;
    const std::uint32_t given = stream[5] | stream[6] << 8 | stream[7] << 16 | std::uint32_t{stream[8]} << 24;
    for (std::size_t i = 0; i < frames.size() && i < given; ++i) frames[i] = static_cast<std::int16_t>(3 * i);
    return given;  // may claim more than there was room for
}

constexpr XmSampleDecoder kStandIn{standInChannels, standInDecode};

constexpr XmLoadRules decodingRules() {
    XmLoadRules rules = XmToolRules;
    rules.refuseVorbisSamples = false;
    rules.vorbisDecoder = &kStandIn;
    return rules;
}
constexpr XmLoadRules kDecoding = decodingRules();

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The stored data of an OXM sample: the length before compression in bytes, then the stream.
std::vector<std::uint8_t> oxmData(std::uint32_t bytesBefore, std::uint8_t channels, std::uint32_t frames,
                                  std::size_t padding = 0) {
    std::vector<std::uint8_t> data;
    put32(data, bytesBefore);
    data.insert(data.end(), {'O', 'g', 'g', 'S', channels});
    put32(data, frames);
    data.resize(data.size() + padding, 0x5A);
    return data;
}

xmtest::Sample compressed(std::vector<std::uint8_t> data, bool sixteenBit = true) {
    xmtest::Sample s;
    s.data = std::move(data);
    s.sixteenBit = sixteenBit;
    return s;
}

xmtest::Module moduleOf(std::vector<std::vector<xmtest::Sample>> instruments) {
    xmtest::Module m;
    for (auto& samples : instruments) {
        xmtest::Instrument in;
        in.samples = std::move(samples);
        m.instruments.push_back(std::move(in));
    }
    return m;
}

XmLoadedModule load(const xmtest::Module& m, const XmLoadRules& rules = kDecoding) {
    return XmLoadedModule(xmtest::writeXm(m), rules);
}

const XmSample& sampleOf(const XmLoadedModule& loaded, std::uint32_t instrument = 0, std::uint32_t k = 0) {
    return *XmInstrumentSample(loaded.module().instruments[instrument], k);
}

std::vector<std::int16_t> valuesOf(const XmSample& sample, std::uint32_t count) {
    return {sample.data(), sample.data() + count};
}

std::vector<std::int16_t> ramp(std::uint32_t count, std::uint32_t silentFrom = UINT32_MAX) {
    std::vector<std::int16_t> values;
    for (std::uint32_t i = 0; i < count; ++i)
        values.push_back(static_cast<std::int16_t>(i < silentFrom ? 3 * i : 0));
    return values;
}

using Kind = XmLoadWarningKind;

// Length and loop come out in decoded frames: the length field before the stream counts bytes
// (two per frame for 16-bit data, four for a stereo 16-bit sample whose stream has two
// channels), and so do the header's loop fields.
TEST(CompressedSamples, LengthAndLoopAreInDecodedFrames) {
    struct Case {
        const char* name;
        bool sixteenBit;
        bool stereo;
        std::uint8_t channels;
        std::uint32_t bytesBefore;
        std::uint32_t loopStart, loopLength;  // header fields
        std::uint32_t length, start, loop;    // in frames
    };
    const Case cases[] = {
        {"16-bit mono", true, false, 1, 200, 40, 160, 100, 20, 80},
        {"8-bit mono", false, false, 1, 100, 40, 60, 100, 40, 60},
        {"16-bit stereo flagged", true, true, 2, 400, 80, 320, 100, 20, 80},
        {"stereo stream, sample not flagged", true, false, 2, 200, 40, 160, 100, 20, 80},
        {"stereo flag, mono stream", true, true, 1, 200, 40, 160, 100, 20, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xmtest::Sample s = compressed(oxmData(c.bytesBefore, c.channels, c.length), c.sixteenBit);
        s.stereo = c.stereo;
        s.loopKind = XmLoopForward;
        s.loopStart = c.loopStart;
        s.loopLength = c.loopLength;
        const XmLoadedModule loaded = load(moduleOf({{s}}));
        ASSERT_TRUE(loaded.loaded()) << XmLoadErrorText(loaded.error());
        const XmSample& sample = sampleOf(loaded);
        EXPECT_EQ(sample.length, c.length);
        EXPECT_EQ(sample.loopStart, c.start);
        EXPECT_EQ(sample.loopLength, c.loop);
        EXPECT_EQ(sample.sixteenBit, 1);
        EXPECT_EQ(sample.compression, XmCompressionVorbis);
        EXPECT_EQ(valuesOf(sample, c.length), ramp(c.length));
        EXPECT_EQ(sample.data()[c.start + c.loop], sample.data()[c.start]) << "interpolation guard";
        EXPECT_TRUE(loaded.warnings().empty());
        EXPECT_EQ(xmtest::moduleViolation(loaded.module()), "");
    }
}

// What the decoder gives is bounded by the length: fewer frames are padded with silence (and
// warned about), a claim of more is cut, a stream that does not open or does not decode is
// silence. Each case still loads.
TEST(CompressedSamples, TheLoaderBoundsWhatTheDecoderGives) {
    struct Case {
        const char* name;
        std::uint8_t channels;
        std::uint32_t framesGiven;
        std::vector<std::int16_t> values;  // of the 8 frames the length field gives
        std::vector<XmLoadWarning> warnings;
    };
    const Case cases[] = {
        {"whole", 1, 8, ramp(8), {}},
        {"ends early", 1, 5, ramp(8, 5), {{Kind::VorbisDataEndEarly, 1}}},
        {"claims more", 1, 1000, ramp(8), {}},
        {"nothing decoded", 1, 0, ramp(8, 0), {{Kind::VorbisDataEndEarly, 1}}},
        {"does not open", 0, 8, ramp(8, 0), {{Kind::VorbisDataUndecodable, 1}}},
        {"fails to decode", kFailingChannels, 8, ramp(8, 0), {{Kind::VorbisDataUndecodable, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XmLoadedModule loaded = load(moduleOf({{compressed(oxmData(16, c.channels, c.framesGiven))}}));
        ASSERT_TRUE(loaded.loaded()) << XmLoadErrorText(loaded.error());
        const XmSample& sample = sampleOf(loaded);
        ASSERT_EQ(sample.length, 8u);
        EXPECT_EQ(valuesOf(sample, 8 + XmSampleSpareValues), [&] {
            auto v = c.values;
            v.resize(8 + XmSampleSpareValues, 0);
            return v;
        }());
        ASSERT_EQ(loaded.warnings().size(), c.warnings.size());
        for (std::size_t i = 0; i < c.warnings.size(); ++i) {
            EXPECT_EQ(loaded.warnings()[i].kind, c.warnings[i].kind);
            EXPECT_EQ(loaded.warnings()[i].sample, c.warnings[i].sample);
        }
    }
}

// Warnings name the sample by its place in the file, counted over all instruments; the text is
// the one the tool prints.
TEST(CompressedSamples, WarningsNameTheSampleByItsPlaceInTheFile) {
    const xmtest::Sample plain = compressed(xmtest::sixteenBitData({1, 2, 3}));
    const XmLoadedModule loaded = load(moduleOf({{plain, plain}, {plain, compressed(oxmData(16, 1, 3))}}));
    ASSERT_TRUE(loaded.loaded());
    ASSERT_EQ(loaded.warnings().size(), 1u);
    EXPECT_EQ(XmLoadWarningText(loaded.warnings()[0]), "sample 4: its Vorbis data end early");
    EXPECT_EQ(XmLoadWarningText({Kind::VorbisDataUndecodable, 2}),
              "sample 2: its Vorbis data cannot be decoded, so it stays silent");
}

// A 16-bit sample's stored byte count may be odd: the whole stream is read, and the next
// sample's data starts right after it (in both layouts).
TEST(CompressedSamples, AnOddStoredByteCountKeepsTheNextSampleInPlace) {
    const xmtest::Sample next = compressed(xmtest::sixteenBitData({100, -200, 300}));
    for (std::uint16_t version : {0x0104, 0x0102}) {
        SCOPED_TRACE(version);
        xmtest::Module m = moduleOf({{compressed(oxmData(8, 1, 4, 1)), next}});
        ASSERT_EQ(m.instruments[0].samples[0].data.size() % 2, 0u);
        m.instruments[0].samples[0].data.push_back(0x5A);  // odd: 4 + 9 + 1 + 1 bytes
        m.version = version;
        const XmLoadedModule loaded = load(m);
        ASSERT_TRUE(loaded.loaded()) << XmLoadErrorText(loaded.error());
        EXPECT_EQ(valuesOf(sampleOf(loaded, 0, 0), 4), ramp(4));
        EXPECT_EQ(valuesOf(sampleOf(loaded, 0, 1), 3), (std::vector<std::int16_t>{100, -200, 300}));
    }
}

// A stream without the length field before it has no known length: it keeps the header's and
// is silent. Ogg bytes further into the data are ordinary sound.
TEST(CompressedSamples, AStreamWithoutItsLengthIsSilent) {
    std::vector<std::uint8_t> bare{'O', 'g', 'g', 'S', 1, 4, 0, 0, 0, 7, 7, 7};
    const XmLoadedModule loaded = load(moduleOf({{compressed(bare, false)}}));
    ASSERT_TRUE(loaded.loaded());
    EXPECT_EQ(sampleOf(loaded).length, 12u);
    EXPECT_EQ(valuesOf(sampleOf(loaded), 12), ramp(12, 0));
    ASSERT_EQ(loaded.warnings().size(), 1u);
    EXPECT_EQ(loaded.warnings()[0].kind, Kind::VorbisDataUndecodable);

    const std::vector<std::uint8_t> later{1, 2, 3, 4, 5, 'O', 'g', 'g', 'S'};
    const XmLoadedModule sound = load(moduleOf({{compressed(later, false)}}));
    ASSERT_TRUE(sound.loaded());
    EXPECT_EQ(sampleOf(sound).compression, XmCompressionNone);
    EXPECT_TRUE(sound.warnings().empty());
}

// A length field beyond the loader's limits refuses the load before anything is allocated for
// it: 2^22 frames or more, or more decoded bytes than the budget of the file's size allows.
TEST(CompressedSamples, ClaimsBeyondTheLimitsRefuseTheLoad) {
    struct Case {
        const char* name;
        std::uint32_t bytesBefore;
        XmLoadError error;
    };
    const Case cases[] = {
        {"2^22 frames", 2 * XmMaxSampleLength, XmLoadError::SampleTooLong},
        {"the largest field", UINT32_MAX, XmLoadError::SampleTooLong},
        {"over the budget", 2 * (XmMaxSampleLength - 1), XmLoadError::DecodedSamplesTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XmLoadedModule loaded = load(moduleOf({{compressed(oxmData(c.bytesBefore, 1, 4))}}));
        EXPECT_FALSE(loaded.loaded());
        EXPECT_EQ(loaded.error(), c.error);
    }
}

// The budget counts all compressed samples of the file together: blocks of a quarter of it each
// load two at a time but not eight (the file's size does not depend on the length fields).
TEST(CompressedSamples, TheBudgetCoversTheWholeFile) {
    const auto moduleWith = [](int count, std::uint32_t frames) {
        return moduleOf({std::vector<xmtest::Sample>(count, compressed(oxmData(2 * frames, 1, 0)))});
    };
    const std::size_t budget = xmtest::writeXm(moduleWith(8, 0)).size() * XmDecodedBytesPerFileByte;
    const auto quarter = static_cast<std::uint32_t>(budget / 8);
    EXPECT_TRUE(load(moduleWith(2, quarter)).loaded());
    const XmLoadedModule loaded = load(moduleWith(8, quarter));
    EXPECT_FALSE(loaded.loaded());
    EXPECT_EQ(loaded.error(), XmLoadError::DecodedSamplesTooLarge);
}

// Without a decoder the tool's rules refuse the file and the program's take the bytes as they
// are; with one, the data of an Ogg stream never plays as sound.
TEST(CompressedSamples, OnlyRulesWithADecoderDecode) {
    const xmtest::Module m = moduleOf({{compressed(oxmData(16, 1, 8))}});
    EXPECT_EQ(load(m, XmToolRules).error(), XmLoadError::VorbisSamples);
    const XmLoadedModule raw = load(m, XmProgramRules);
    ASSERT_TRUE(raw.loaded());
    EXPECT_EQ(sampleOf(raw).compression, XmCompressionNone);
    EXPECT_EQ(sampleOf(raw).length, 6u);  // 13 bytes of 16-bit data, halved
}

}  // namespace
