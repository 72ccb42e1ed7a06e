// mekanor-xm info and the command table, run as a separate process on modules written by the
// test writer.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/player/xm_writer.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mekanor_cli_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Runs the tool with the given arguments (quoted for the shell).
    ToolRun run(const std::vector<std::string>& args) {
        std::string command = std::string("'") + MEKANOR_XM_TOOL + "'";
        for (const std::string& arg : args) command += " '" + arg + "'";
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        command += " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    }

    static std::string slurp(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

TEST_F(CliTest, UsageErrorsExitWithOne) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frobnicate"}, {"info"}, {"info", "a.xm", "b.xm"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.empty() ? "no arguments" : args[0] + " x" + std::to_string(args.size()));
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("usage: mekanor-xm"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliTest, ModulesThatDoNotLoadExitWithTwoAndOneLine) {
    xmtest::Module noChannels;
    noChannels.channelField = 0;
    xmtest::Module tooManySamples;
    xmtest::Instrument in;
    in.sampleCount = 17;
    tooManySamples.instruments = {in};
    struct Case {
        const char* name;
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"missing file", (dir_ / "absent.xm").string(), "the module source cannot be opened"},
        {"no channels", write("nochannels.xm", xmtest::writeXm(noChannels)),
         "the channel count is 0 or above 64"},
        {"17 samples", write("samples.xm", xmtest::writeXm(tooManySamples)),
         "an instrument has more than 16 samples"},
        {"empty file", write("empty.xm", {}),
         "the module has no patterns (after reading past the end of the file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun r = run({"info", c.path});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.path + ": " + c.reason + "\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliTest, InfoPrintsWhatTheModuleHolds) {
    xmtest::Module m;
    m.channels = 6;
    m.orders = {0, 3, 0};
    m.restartPosition = 1;
    m.flags = 0;
    m.tempo = 12;
    m.bpm = 140;
    xmtest::Sample eight;
    eight.data = xmtest::eightBitData({1, 2, 3});
    xmtest::Sample sixteen;
    sixteen.sixteenBit = true;
    sixteen.data = xmtest::sixteenBitData({100, 200});
    xmtest::Sample packed;
    packed.packing = 0xAD;
    packed.length = 4;
    packed.data = xmtest::packed4BitData({}, {1, 2, 3, 4});
    xmtest::Instrument first;
    first.samples = {eight, sixteen};
    xmtest::Instrument second;
    second.samples = {packed};
    m.instruments = {first, xmtest::Instrument{}, second};
    const std::string path = write("song.xm", xmtest::writeXm(m));

    const ToolRun r = run({"info", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* line :
         {"channels: 6\n", "pattern slots: 4\n", "instruments: 3\n",
          "samples: 3 (16-bit: 1, 4-bit packed: 1)\n", "song length: 3\n", "restart position: 1\n",
          "frequency table: Amiga\n", "tempo: 12\n", "BPM: 140\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << "missing " << line << " in\n" << r.out;
    }
}

}  // namespace
