// OXM files through mekanor-xm: a tone compressed by oggenc sounds like the same tone stored
// plainly (a stereo stream mixed down to the average of its channels), info marks it
// compressed, and damaged streams load with a warning or are refused, never crashing the tool.
// Skipped where oggenc is not installed.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "tests/cli/oxm_files.h"
#include "tests/cli/tool_runner.h"

namespace clitest {
namespace {

constexpr std::size_t kWavHeader = 44;

// The left channel of a rendered WAV.
std::vector<double> leftChannel(const std::vector<unsigned char>& wav) {
    std::vector<double> left;
    for (std::size_t i = kWavHeader; i + 4 <= wav.size(); i += 4)
        left.push_back(static_cast<std::int16_t>(wav[i] | wav[i + 1] << 8));
    return left;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

double rms(const std::vector<double>& a) {
    double sum = 0;
    for (double v : a) sum += v * v;
    return a.empty() ? 0 : std::sqrt(sum / static_cast<double>(a.size()));
}

class OxmTest : public ToolTest {
  protected:
    void SetUp() override {
        ToolTest::SetUp();
        if (!oxmtest::haveOggenc()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    }

    std::vector<std::uint8_t> Stream(int channels) {
        std::vector<std::uint8_t> stream = oxmtest::toneStream(channels, dir_);
        EXPECT_FALSE(stream.empty());
        return stream;
    }

    std::vector<double> Render(const std::string& name, const xmtest::Module& m) {
        const std::string path = Write(name, xmtest::writeXm(m));
        const ToolRun r = Run({"render", path, Path(name + ".wav")});
        EXPECT_EQ(r.status, 0) << r.err;
        return leftChannel(ReadBytes(Path(name + ".wav")));
    }
};

// Mono: the same sound as the plain tone. Stereo with the tone on the left only: the same shape
// at half the level (the average of the two channels).
TEST_F(OxmTest, ItSoundsLikeTheToneStoredPlainly) {
    const std::vector<double> plain = Render("plain.xm", oxmtest::plainToneModule());
    struct Case {
        int channels;
        double level;
    };
    for (const Case c : {Case{1, 1.0}, Case{2, 0.5}}) {
        SCOPED_TRACE(c.channels);
        const std::vector<double> oxm = Render("tone.oxm", oxmtest::oxmToneModule(Stream(c.channels)));
        ASSERT_EQ(oxm.size(), plain.size());
        EXPECT_GT(correlation(oxm, plain), 0.99);
        EXPECT_NEAR(rms(oxm) / rms(plain), c.level, 0.05 * c.level);
    }
}

// info says which samples were compressed, with their decoded length and loop in frames.
TEST_F(OxmTest, InfoMarksTheSampleCompressed) {
    const std::string path = Write("tone.oxm", xmtest::writeXm(oxmtest::oxmToneModule(Stream(1))));
    ToolRun r = Run({"info", "--samples", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("samples: 1 (16-bit: 1, 4-bit packed: 0, Vorbis-compressed: 1)"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("sample 1 \"tone\": 6000 samples, loop forward from 3000, 3000 long, 16-bit, "
                         "compressed (Vorbis), volume 64"),
              std::string::npos)
        << r.out;
    r = Run({"info", "--samples", "--json", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("{\"name\":\"tone\",\"compressed\":\"vorbis\",\"length\":6000,"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"compressed_samples\":1,"), std::string::npos) << r.out;
}

// Damaged streams: the file plays with a warning, or is refused with a reason; the tool never
// crashes on them.
TEST_F(OxmTest, DamagedStreamsPlayWithAWarningOrAreRefused) {
    const std::vector<std::uint8_t> stream = Stream(1);
    // The headers take the first pages (the set-up with its code books is most of the stream);
    // the audio starts with the last page of this short stream.
    const std::string_view text(reinterpret_cast<const char*>(stream.data()), stream.size());
    const std::size_t audio = text.rfind("OggS");
    ASSERT_GT(audio, 0u);
    ASSERT_NE(audio, std::string_view::npos);
    ASSERT_GT(stream.size() - audio, 200u);
    const auto cut = [&](std::size_t bytes) {
        return std::vector<std::uint8_t>(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(bytes));
    };
    // The comment header starts the second page: its type and "vorbis", then the vendor text's
    // length.
    const std::size_t comments = text.find("OggS", 4);
    ASSERT_NE(comments, std::string_view::npos);
    const std::size_t vendorLength = comments + 27 + stream[comments + 26] + 7;
    std::vector<std::uint8_t> hugeVendor = stream;
    std::fill_n(hugeVendor.begin() + static_cast<std::ptrdiff_t>(vendorLength), 4, 0xFF);
    const auto garbled = [&](std::size_t from) {
        std::vector<std::uint8_t> bytes = stream;
        for (std::size_t i = from; i < bytes.size(); i += 3) bytes[i] ^= 0xA5;
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        int status;
        std::string message;  // what standard error holds; empty: anything, or nothing
    };
    const std::string ends = "sample 1: its Vorbis data end early";
    const std::string silent = "sample 1: its Vorbis data cannot be decoded, so it stays silent";
    const Case cases[] = {
        {"cut in its audio", oxmtest::oxmData(2 * oxmtest::kToneFrames, cut((audio + stream.size()) / 2)), 0,
         ends},
        {"cut in its headers", oxmtest::oxmData(2 * oxmtest::kToneFrames, cut(40)), 0, silent},
        {"cut in its comment header", oxmtest::oxmData(2 * oxmtest::kToneFrames, cut(vendorLength + 2)), 0,
         silent},
        {"vendor text of 2^32 - 1 bytes", oxmtest::oxmData(2 * oxmtest::kToneFrames, hugeVendor), 0, silent},
        {"longer length field", oxmtest::oxmData(8 * oxmtest::kToneFrames, stream), 0, ends},
        {"shorter length field", oxmtest::oxmData(oxmtest::kToneFrames, stream), 0, ""},
        {"garbled audio pages", oxmtest::oxmData(2 * oxmtest::kToneFrames, garbled(stream.size() / 2)), 0,
         ""},
        {"garbled headers", oxmtest::oxmData(2 * oxmtest::kToneFrames, garbled(30)), 0, ""},
        {"length field of 2^22 frames", oxmtest::oxmData(8u << 20, stream), 2,
         "a sample is 4194304 samples long or longer"},
        {"length field beyond the budget", oxmtest::oxmData((8u << 20) - 2, stream), 2,
         "its Vorbis samples claim more than 128 times the file's size once decoded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("damaged.oxm", xmtest::writeXm(oxmtest::toneModule(c.data)));
        for (const char* command : {"info", "render"}) {
            std::vector<std::string> args{command, path};
            if (std::string(command) == "render") args.push_back(Path("damaged.wav"));
            const ToolRun r = Run(args);
            EXPECT_EQ(r.status, c.status) << r.err;
            if (!c.message.empty()) {
                EXPECT_EQ(r.err, "mekanor-xm: " + path + ": " + c.message + "\n");
            }
        }
    }
}

}  // namespace
}  // namespace clitest
