// Which files mekanor-xm takes: modules of other formats refused as not XM (naming the format
// where its magic bytes say it), OXM files played (their Vorbis data decoded), XM files of the older
// layouts and with more than 16 samples per instrument played, and files cut short played as far
// as they go with a warning.

#include "tests/cli/tool_runner.h"
#include "tests/player/engine/engine_support.h"
#include "tests/player/xm_writer.h"

namespace clitest {
namespace {

// `size` zero bytes with `magic` at `offset`.
std::vector<std::uint8_t> withMagic(std::size_t size, std::size_t offset, const std::string& magic) {
    std::vector<std::uint8_t> bytes(size, 0);
    std::copy(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

// One row with a note on a looped tone: a song that sounds.
xmtest::Module tone() {
    return enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}});
}

class ModuleKindTest : public ToolTest {};

TEST_F(ModuleKindTest, OtherFormatsAreRefusedAsNotXm) {
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"song.mod", withMagic(2000, 1080, "M.K."), "not an XM module (ProTracker MOD)"},
        {"song8.mod", withMagic(2000, 1080, "8CHN"), "not an XM module (multichannel MOD)"},
        {"song12.mod", withMagic(2000, 1080, "12CH"), "not an XM module (multichannel MOD)"},
        {"song.s3m", withMagic(400, 44, "SCRM"), "not an XM module (Scream Tracker 3 S3M)"},
        {"song.it", withMagic(400, 0, "IMPM"), "not an XM module (Impulse Tracker IT)"},
        {"song.med", withMagic(400, 0, "MMD1"), "not an XM module (OctaMED MED)"},
        {"song.mtm", withMagic(400, 0, "MTM\x10"), "not an XM module (MultiTracker MTM)"},
        {"song.xm.gz", withMagic(400, 0, "\x1F\x8B\x08"),
         "not an XM module (gzip-compressed file (unpack it first))"},
        {"notes.txt", withMagic(400, 0, "Extended Module list"), "not an XM module"},
        {"tiny.xm", withMagic(3, 0, "Ext"), "not an XM module"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Write(c.file, c.bytes);
        for (const char* command : {"info", "render"}) {
            std::vector<std::string> args{command, path};
            if (std::string(command) == "render") args.push_back(Path("out.wav"));
            const ToolRun r = Run(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, "mekanor-xm: " + path + ": " + c.reason + "\n");
        }
        EXPECT_FALSE(fs::exists(Path("out.wav")));
    }
}

// The length before compression, then an Ogg page: the OXM convention for Vorbis-compressed
// samples. A stream that does not decode leaves the sample silent, with a warning, and the file
// plays.
TEST_F(ModuleKindTest, OxmWithAStreamThatDoesNotDecodePlaysWithTheSampleSilent) {
    xmtest::Module m = tone();
    const std::string stream = std::string("\x40\x00\x00\x00OggS\x00\x02", 10) + std::string(60, '\x11');
    m.instruments[0].samples[0].data.assign(stream.begin(), stream.end());
    const std::string path = Write("beep.oxm", xmtest::writeXm(m));
    ToolRun r = Run({"info", "--samples", "--json", path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "mekanor-xm: " + path + ": sample 1: its Vorbis data cannot be decoded, so it stays silent\n");
    EXPECT_NE(r.out.find("\"compressed\":\"vorbis\",\"length\":64,"), std::string::npos) << r.out;
    r = Run({"render", path, Path("beep.wav")});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto wav = ReadBytes(Path("beep.wav"));
    ASSERT_GT(wav.size(), 44u);
    EXPECT_TRUE(std::all_of(wav.begin() + 44, wav.end(), [](unsigned char b) { return b == 0; }));
}

// A file cut within its sample data plays what it holds and says how much is missing, in the
// warning and in the JSON; a whole file says nothing and has "missing_bytes":0.
TEST_F(ModuleKindTest, AFileCutShortPlaysWithAWarning) {
    const auto whole = xmtest::writeXm(tone());
    const std::string complete = Write("whole.xm", whole);
    const std::string cut = Write("cut.xm", {whole.begin(), whole.end() - 20});

    ToolRun r = Run({"info", "--json", complete});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\"missing_bytes\":0"), std::string::npos);

    r = Run({"info", "--json", cut});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "mekanor-xm: " + cut + ": the file ends early (20 bytes missing)\n");
    EXPECT_NE(r.out.find("\"missing_bytes\":20"), std::string::npos) << r.out;

    r = Run({"render", cut, Path("cut.wav")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(FirstLine(r.err), "mekanor-xm: " + cut + ": the file ends early (20 bytes missing)");
    EXPECT_GT(ReadBytes(Path("cut.wav")).size(), 44u);
}

// The same song written as 1.02, 1.03 and 1.04 renders the same; info reads the names of each.
TEST_F(ModuleKindTest, OlderLayoutsPlayAsTheCurrentOne) {
    xmtest::Module m = tone();
    m.instruments[0].name = "lead";
    m.instruments[0].samples[0].name = "saw";
    std::vector<std::vector<unsigned char>> renders;
    for (std::uint16_t version : {0x0104, 0x0103, 0x0102}) {
        SCOPED_TRACE(version);
        m.version = version;
        const std::string path = Write("song.xm", xmtest::writeXm(m));
        const ToolRun info = Run({"info", "--samples", path});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("instrument 1: \"lead\"\n      sample 1 \"saw\": 64 samples"),
                  std::string::npos)
            << info.out;
        ASSERT_EQ(Run({"render", path, Path("song.wav")}).status, 0);
        renders.push_back(ReadBytes(Path("song.wav")));
    }
    EXPECT_EQ(renders[1], renders[0]);
    EXPECT_EQ(renders[2], renders[0]);
}

// 20 samples in one instrument, the sample map naming the last: info lists all 20 and the song
// is heard (the note plays sample 20).
TEST_F(ModuleKindTest, AnInstrumentOfMoreThan16Samples) {
    xmtest::Module m = tone();
    xmtest::Instrument& in = m.instruments[0];
    const xmtest::Sample tone = in.samples[0];
    xmtest::Sample quiet = tone;
    quiet.volume = 0;
    in.samples.assign(19, quiet);
    in.samples.push_back(tone);
    in.sampleMap.fill(19);
    const std::string path = Write("many.xm", xmtest::writeXm(m));
    const ToolRun info = Run({"info", "--json", path});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("\"samples\":20,"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\"sample_count\":20"), std::string::npos) << info.out;
    ASSERT_EQ(Run({"render", path, Path("many.wav")}).status, 0);
    const auto wav = ReadBytes(Path("many.wav"));
    EXPECT_TRUE(std::any_of(wav.begin() + 44, wav.end(), [](unsigned char b) { return b != 0; }));
}

}  // namespace
}  // namespace clitest
