// mekanor-xm info on modules written by the test writer: the header values, the texts the
// player does not keep (title, tracker, version, instrument and sample names), --samples and
// --json, several files in one run.

#include "tests/cli/tool_runner.h"
#include "tests/player/xm_writer.h"

namespace clitest {
namespace {

class InfoTest : public ToolTest {
  protected:
    // Six channels, orders 0 3 0, three instruments (the middle one without samples), an 8-bit
    // looped sample, a 16-bit one and a 4-bit packed one.
    static xmtest::Module Sample() {
        xmtest::Module m;
        m.channels = 6;
        m.orders = {0, 3, 0};
        m.restartPosition = 1;
        m.flags = 0;
        m.tempo = 12;
        m.bpm = 140;
        m.title = "Night \x1b[2J march";
        m.tracker = "Tracker\xe9 2";
        m.version = 0x0103;
        xmtest::Sample eight;
        eight.data = xmtest::eightBitData({1, 2, 3, 4});
        eight.loopKind = 1;
        eight.loopStart = 1;
        eight.loopLength = 2;
        eight.volume = 40;
        eight.name = "kick";
        xmtest::Sample sixteen;
        sixteen.sixteenBit = true;
        sixteen.data = xmtest::sixteenBitData({100, 200});
        sixteen.name = "snare \"hi\"";
        xmtest::Sample packed;
        packed.packing = 0xAD;
        packed.length = 4;
        packed.data = xmtest::packed4BitData({}, {1, 2, 3, 4});
        packed.name = "";
        xmtest::Instrument first;
        first.name = "drums";
        first.samples = {eight, sixteen};
        xmtest::Instrument empty;
        empty.name = "silence";
        xmtest::Instrument third;
        third.name = "pad";
        third.samples = {packed};
        m.instruments = {first, empty, third};
        return m;
    }
};

void ExpectLines(const std::string& text, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << " in\n" << text;
}

TEST_F(InfoTest, PrintsHeaderValuesNamesAndSongTime) {
    const std::string path = Write("song.xm", xmtest::writeXm(Sample()));
    const ToolRun r = Run({"info", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FirstLine(r.out), "module: " + path);
    // Control characters from the file never reach the terminal; Latin-1 bytes become UTF-8.
    ExpectLines(r.out, {"title: Night .[2J march", "tracker: Tracker\xc3\xa9 2", "format version: 1.03",
                        "channels: 6", "pattern slots: 4", "instruments: 3",
                        "samples: 3 (16-bit: 1, 4-bit packed: 1)", "song length: 3", "restart position: 1",
                        "frequency table: Amiga", "tempo: 12", "BPM: 140", "instrument 1: \"drums\"",
                        "instrument 2: \"silence\"", "instrument 3: \"pad\""});
    EXPECT_NE(r.out.find("song time: "), std::string::npos);
    EXPECT_EQ(r.out.find("sample 1"), std::string::npos) << "samples only with --samples";
}

TEST_F(InfoTest, SamplesGiveNameLengthLoopDepthAndVolume) {
    const std::string path = Write("song.xm", xmtest::writeXm(Sample()));
    const ToolRun r = Run({"info", "--samples", path});
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectLines(r.out, {"      sample 1 \"kick\": 4 samples, loop forward from 1, 2 long, 8-bit, volume 40",
                        "      sample 2 \"snare \"hi\"\": 2 samples, loop none, 16-bit, volume 64",
                        "      sample 1 \"\": 4 samples, loop none, 4-bit, volume 64"});
}

// Names sit after the pattern data, whose length the loader finds by unpacking the cells; a
// packed size that disagrees does not move them.
TEST_F(InfoTest, NamesAreFoundWhereTheLoaderReadsThem) {
    xmtest::Module m = Sample();
    m.patterns = {xmtest::pattern(4, {xmtest::Cell{49, 1, 0, 0, 0}})};
    m.patterns[0].packedSize = 3;
    const ToolRun r = Run({"info", Write("song.xm", xmtest::writeXm(m))});
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectLines(r.out, {"instrument 1: \"drums\"", "instrument 3: \"pad\""});
}

// A path as a JSON string holds it (Windows paths have backslashes).
std::string JsonPath(const std::string& path) {
    std::string escaped;
    for (const char c : path) {
        if (c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

TEST_F(InfoTest, JsonGivesOneObjectPerFileAndAnErrorObjectForAFailure) {
    const std::string a = Write("a.xm", xmtest::writeXm(Sample()));
    const std::string missing = Path("missing.xm");
    const ToolRun r = Run({"info", "--json", "--samples", a, missing});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(FirstLine(r.err), "mekanor-xm: " + missing + ": No such file or directory");
    const std::string first = FirstLine(r.out);
    for (const std::string& field :
         {"{\"file\":\"" + JsonPath(a) +
              "\",\"title\":\"Night \\u001b[2J march\",\"tracker\":\"Tracker\xc3\xa9 2\",",
          std::string("\"format_version\":\"1.03\""), std::string("\"channels\":6"),
          std::string("\"frequency_table\":\"amiga\""), std::string("\"tempo\":12,\"bpm\":140"),
          std::string("{\"number\":1,\"name\":\"drums\",\"sample_count\":2,\"samples\":[{\"name\":\"kick\","
                      "\"length\":4,\"loop\":\"forward\",\"loop_start\":1,\"loop_length\":2,\"bits\":8,"
                      "\"volume\":40}"),
          std::string("{\"name\":\"snare \\\"hi\\\"\""),
          std::string("{\"number\":2,\"name\":\"silence\",\"sample_count\":0,\"samples\":[]}")})
        EXPECT_NE(first.find(field), std::string::npos) << field << " in\n" << first;
    EXPECT_EQ(r.out.substr(first.size() + 1),
              "{\"file\":\"" + JsonPath(missing) + "\",\"error\":\"No such file or directory\"}\n");
}

TEST_F(InfoTest, SeveralFilesInTurnSeparatedByABlankLine) {
    const std::string a = Write("a.xm", xmtest::writeXm(Sample()));
    const std::string b = Write("b.xm", xmtest::writeXm(xmtest::Module{}));
    const ToolRun r = Run({"info", a, b});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n\nmodule: " + b + "\n"), std::string::npos) << r.out;
}

// A file that ends inside its pattern data: reads past the end move the position in memory but
// not in a file, so through the file source the second instrument header would be read from
// the file's last bytes (here a sample count of 64). Read whole and loaded from memory, it
// loads as the program's embedded module would.
TEST_F(InfoTest, ModuleEndingInsideItsPatternsLoadsAsFromMemory) {
    xmtest::Module m;
    m.channels = 4;
    std::vector<xmtest::Cell> cells(64 * 4, xmtest::Cell{1, 0x40, 0x40, 0x40, 0x40});
    m.patterns = {xmtest::pattern(64, cells, xmtest::CellPacking::Plain)};
    m.instruments = {xmtest::Instrument{}, xmtest::Instrument{}};
    std::vector<std::uint8_t> bytes = xmtest::writeXm(m);
    bytes.resize(bytes.size() / 2);
    const std::string path = Write("short.xm", bytes);
    const ToolRun r = Run({"info", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("instruments: 2\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace clitest
