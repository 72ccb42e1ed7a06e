// The wave files the cue voice reads without a sound library (the Windows build's decoder; the
// Linux build tests it too): each PCM layout to 16-bit stereo at the device rate, the chunks a
// wave file may hold, and what is refused. Files are built here, a few samples each.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "audio/cue_voice.h"

namespace mekanor::audio {
namespace {

using Bytes = std::vector<unsigned char>;

// Appends the low bytes of the value, least significant first, as RIFF stores numbers: 0x123456
// with width 3 gives 56 34 12. The width may be at most 4, as a larger shift would exceed the 32
// bits of the value.
void put(Bytes& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void putTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

// The defaults describe 16-bit mono PCM at the device rate, so a case names only what differs.
// Designated initializers must follow the order of the members, which is why they cannot be
// reordered freely.
struct Format {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = kFrameRate;
    std::uint16_t bits = 16;
    std::uint16_t subFormat = 0;  // non-zero: an extensible "fmt " chunk with this sub-format
};

Bytes fmtChunk(const Format& format) {
    Bytes chunk;
    // Bytes of one frame over all channels: 2 channels of 8 bits give 2, and 1 channel of 24 bits
    // gives 3.
    const std::uint16_t frameBytes = static_cast<std::uint16_t>(format.channels * format.bits / 8);
    // An extensible chunk carries 0xFFFE here and moves the real format code to its sub-format
    // field.
    put(chunk, format.subFormat != 0 ? 0xFFFE : format.tag, 2);
    put(chunk, format.channels, 2);
    put(chunk, format.rate, 4);
    put(chunk, format.rate * frameBytes, 4);
    put(chunk, frameBytes, 2);
    put(chunk, format.bits, 2);
    if (format.subFormat != 0) {
        // The size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and 16
        // of sub-format make 22.
        put(chunk, 22, 2);
        put(chunk, format.bits, 2);
        put(chunk, 3, 4);  // channel mask: front left and right
        put(chunk, format.subFormat, 2);
        // The fixed remainder of the sub-format GUID. Its first two bytes are the format code just
        // written, so 2 + 14 give the full 16.
        const unsigned char rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        chunk.insert(chunk.end(), rest, rest + sizeof rest);
    }
    return chunk;
}

struct Chunk {
    const char* tag;
    Bytes body;
};

// RIFF, WAVE and the chunks, each padded to an even length.
Bytes waveFile(const std::vector<Chunk>& chunks) {
    // The RIFF size counts the WAVE tag as well as the chunks, so the tag goes into the body
    // before the body is measured.
    Bytes body;
    putTag(body, "WAVE");
    for (const Chunk& chunk : chunks) {
        putTag(body, chunk.tag);
        put(body, static_cast<std::uint32_t>(chunk.body.size()), 4);
        body.insert(body.end(), chunk.body.begin(), chunk.body.end());
        // The pad byte is not counted in the chunk's size field: a body of 3 bytes says 3 but
        // takes up 4. A reader that skips only the stated size would look for the next tag one
        // byte too early.
        if (chunk.body.size() % 2 != 0) body.push_back(0);
    }
    Bytes file;
    putTag(file, "RIFF");
    put(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Values are raw bit patterns of which only the low bytes are written, so one helper serves
// signed, unsigned and float samples.
Bytes samples(const std::vector<std::uint32_t>& values, int width) {
    Bytes out;
    for (std::uint32_t value : values) put(out, value, width);
    return out;
}

// Copies the bytes, because reading a float through an integer pointer would be undefined
// behaviour.
std::uint32_t floatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The expected sound is interleaved left and right, so a mono sample appears in it twice.
struct DecodeCase {
    const char* name;
    Bytes file;
    DeviceSound expected;
};

std::vector<DecodeCase> decodeCases() {
    // Goes through 16 bits first, giving 63536 (0xF830), the two bytes that a sample of -2000 has
    // in the file.
    const std::uint32_t minus2000 = static_cast<std::uint16_t>(-2000);
    // Narrow and wide samples are scaled to 16 bits: an 8-bit 129 is (129 - 128) * 256 = 256, and
    // a float 0.5 is 0.5 * 32768 = 16384. At half the device rate, the frames 0 and 100 become
    // four: 0, the midpoint 50, 100, and 100 again because no later frame is left to interpolate
    // towards.
    return {
        {"16-bit mono on both sides",
         waveFile({{"fmt ", fmtChunk({})}, {"data", samples({1000, minus2000, 3}, 2)}}),
         {1000, 1000, -2000, -2000, 3, 3}},
        {"8-bit stereo, unsigned around 128",
         waveFile({{"fmt ", fmtChunk({.channels = 2, .bits = 8})}, {"data", samples({129, 127, 0, 255}, 1)}}),
         {256, -256, -32768, 32512}},
        {"24-bit mono, its top 16 bits",
         waveFile({{"fmt ", fmtChunk({.bits = 24})}, {"data", samples({0x123456}, 3)}}),
         {0x1234, 0x1234}},
        {"32-bit stereo",
         waveFile({{"fmt ", fmtChunk({.channels = 2, .bits = 32})},
                   {"data", samples({0x7FFF0000, 0x80000000}, 4)}}),
         {32767, -32768}},
        {"float, clamped, not-a-number silent",
         waveFile({{"fmt ", fmtChunk({.tag = 3, .bits = 32})},
                   {"data", samples({floatBits(0.5f), floatBits(-1.0f), floatBits(2.0f),
                                     floatBits(std::numeric_limits<float>::quiet_NaN())},
                                    4)}}),
         {16384, 16384, -32768, -32768, 32767, 32767, 0, 0}},
        {"extensible PCM",
         waveFile({{"fmt ", fmtChunk({.subFormat = 1})}, {"data", samples({7}, 2)}}),
         {7, 7}},
        {"three channels by the first two",
         waveFile({{"fmt ", fmtChunk({.channels = 3})}, {"data", samples({10, 20, 30}, 2)}}),
         {10, 20}},
        {"odd-sized chunks before and after",
         waveFile({{"LIST", Bytes(3, 0x41)},
                   {"fmt ", fmtChunk({})},
                   {"id3 ", Bytes(5, 0)},
                   {"data", samples({5}, 2)}}),
         {5, 5}},
        {"half the rate, interpolated, the last frame held",
         waveFile({{"fmt ", fmtChunk({.rate = static_cast<std::uint32_t>(kFrameRate / 2)})},
                   {"data", samples({0, 100}, 2)}}),
         {0, 0, 50, 50, 100, 100, 100, 100}},
    };
}

TEST(RiffWave, DecodesEachLayoutToTheDeviceFormat) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeWave(c.file), c.expected);
    }
}

TEST(RiffWave, KeepsWhatADataChunkCutShortHolds) {
    Bytes file = waveFile({{"fmt ", fmtChunk({})}, {"data", samples({1, 2, 3, 4}, 2)}});
    // The data chunk still claims 8 bytes but only 5 are left: two whole samples, which must be
    // kept, and one stray byte, which must be dropped.
    file.resize(file.size() - 3);  // the last sample and a half are gone
    EXPECT_EQ(decodeWave(file), (DeviceSound{1, 1, 2, 2}));
}

TEST(RiffWave, RefusesWhatItCannotPlay) {
    const Bytes data = samples({1, 2}, 2);
    // Each file is well formed except for the one thing its name tells, so a refusal can be traced
    // to it. In "less than a frame", for example, the data holds 2 bytes while a 16-bit stereo
    // frame needs 4.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"ADPCM", waveFile({{"fmt ", fmtChunk({.tag = 2})}, {"data", data}})},
        {"12-bit samples", waveFile({{"fmt ", fmtChunk({.bits = 12})}, {"data", data}})},
        {"64-bit float", waveFile({{"fmt ", fmtChunk({.tag = 3, .bits = 64})}, {"data", Bytes(16, 0)}})},
        {"no channels", waveFile({{"fmt ", fmtChunk({.channels = 0})}, {"data", data}})},
        {"a rate of 10 Hz", waveFile({{"fmt ", fmtChunk({.rate = 10})}, {"data", data}})},
        {"no format", waveFile({{"data", data}})},
        {"no data", waveFile({{"fmt ", fmtChunk({})}})},
        {"empty data", waveFile({{"fmt ", fmtChunk({})}, {"data", {}}})},
        {"less than a frame", waveFile({{"fmt ", fmtChunk({.channels = 2})}, {"data", Bytes(2, 1)}})},
        {"format chunk cut short", waveFile({{"fmt ", Bytes(10, 1)}, {"data", data}})},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(decodeWave(file).empty());
    }
}

// The file cue's name comes in UTF-8, also where the system's own names are not.
TEST(RiffWave, LoadsAFileByItsUtf8Name) {
    const std::u8string name =
        u8"mekanor-звук-" +
        std::u8string(reinterpret_cast<const char8_t*>(std::to_string(std::rand()).c_str())) + u8".wav";
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    const Bytes file = waveFile({{"fmt ", fmtChunk({})}, {"data", samples({42}, 2)}});
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // Gives UTF-8 whatever the system's own path encoding is. The string is kept in a variable
    // because the pointer passed on must stay valid during the call.
    const std::u8string utf8 = path.u8string();
    EXPECT_EQ(loadWaveFile(reinterpret_cast<const char*>(utf8.c_str())), (DeviceSound{42, 42}));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace mekanor::audio
