#pragma once
// OXM files for tests, made from the tests' own sample: a tone (a sum of two sines, 16-bit) is
// written as raw PCM, compressed by Debian's oggenc (vorbis-tools) into an Ogg Vorbis stream and
// stored as an OXM sample stores it: the tone's length in bytes, then the stream. The same
// module with the tone stored plainly is the reference the OXM file must sound like.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/player/xm_writer.h"

namespace oxmtest {

namespace fs = std::filesystem;

inline constexpr int kToneFrames = 6000;
inline constexpr std::uint8_t kC4 = 49;

// The test tone: 16-bit values, loud but below full scale.
inline std::vector<int> toneValues() {
    std::vector<int> values;
    for (int i = 0; i < kToneFrames; ++i) {
        const double t = i / 8363.0;
        values.push_back(
            static_cast<int>(9000 * std::sin(2 * M_PI * 440 * t) + 5000 * std::sin(2 * M_PI * 660 * t)));
    }
    return values;
}

inline bool haveOggenc() {
    return std::system("oggenc --version >/dev/null 2>&1") == 0;
}

// The Ogg Vorbis stream oggenc makes of interleaved 16-bit frames of `channels` channels, made in
// `dir`; empty when oggenc fails.
inline std::vector<std::uint8_t> oggStream(const std::vector<int>& interleaved, int channels,
                                           const fs::path& dir) {
    const fs::path raw = dir / "tone.raw";
    const fs::path ogg = dir / "tone.ogg";
    {
        std::ofstream out(raw, std::ios::binary);
        for (int v : interleaved) {
            const auto u = static_cast<std::uint16_t>(v);
            out.put(static_cast<char>(u & 0xFF)).put(static_cast<char>(u >> 8));
        }
    }
    const std::string command = "oggenc -Q -r -B 16 -C " + std::to_string(channels) + " -R 8363 -q 4 -o '" +
                                ogg.string() + "' '" + raw.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream in(ogg, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A mono stream of the tone, or a stereo one with the tone on the left and silence on the right.
inline std::vector<std::uint8_t> toneStream(int channels, const fs::path& dir) {
    const std::vector<int> tone = toneValues();
    if (channels == 1) return oggStream(tone, 1, dir);
    std::vector<int> interleaved;
    for (int v : tone) interleaved.insert(interleaved.end(), {v, 0});
    return oggStream(interleaved, 2, dir);
}

// The data an OXM sample stores: the length in bytes before compression, then the stream.
inline std::vector<std::uint8_t> oxmData(std::uint32_t bytesBefore, const std::vector<std::uint8_t>& stream) {
    std::vector<std::uint8_t> data;
    xmtest::detail::put32(data, bytesBefore);
    data.insert(data.end(), stream.begin(), stream.end());
    return data;
}

// One channel, eight rows: the tone started at C-4 on row 0, looped over its second half.
inline xmtest::Module toneModule(std::vector<std::uint8_t> data) {
    xmtest::Sample sample;
    sample.data = std::move(data);
    sample.sixteenBit = true;
    sample.loopKind = 1;
    sample.loopStart = kToneFrames;  // bytes: frame kToneFrames / 2
    sample.loopLength = kToneFrames;
    sample.name = "tone";
    xmtest::Instrument instrument;
    instrument.samples.push_back(sample);
    xmtest::Module m;
    m.channels = 1;
    m.tempo = 6;
    m.patterns = {xmtest::pattern(8, {xmtest::Cell{kC4, 1}})};
    m.instruments = {instrument};
    return m;
}

// The tone stored plainly.
inline xmtest::Module plainToneModule() {
    return toneModule(xmtest::sixteenBitData(toneValues()));
}

// The tone stored as an OXM sample with a stream of `channels` channels.
inline xmtest::Module oxmToneModule(const std::vector<std::uint8_t>& stream) {
    return toneModule(oxmData(2 * kToneFrames, stream));
}

}  // namespace oxmtest
