// mekanor-xm's command lines as a table: each with its exit status and the first line it
// writes (to standard output on success, to standard error otherwise).

#include <sys/stat.h>

#include "tests/cli/tool_runner.h"
#include "tests/player/xm_writer.h"

namespace clitest {
namespace {

// Selects which captured output firstLine is compared with.
enum class Stream { Out, Err };

// Rows fill the fields by position, and the last two have defaults, so most rows end with
// firstLine. A row that sets stdoutPath must still write {} for environment before it.
struct CommandLine {
    const char* name;
    std::vector<std::string> args;  // "@/" stands for the scratch folder
    // 0 for success, 1 for a fault in the command line itself, 2 when a file or an output fails.
    int status;
    Stream stream;
    // An empty text matches any output; such a row checks the status and, on success, that
    // standard error stays empty.
    std::string firstLine;                      // its beginning; "@/" as in args
    std::vector<std::string> environment = {};  // NAME=VALUE for this run
    // The full-disk rows name /dev/full here, a device on which every write fails with "No space
    // left on device".
    std::string stdoutPath = {};                // standard output goes there instead
};

// Only the "@" is replaced and its slash stays: with the folder /tmp/x, "@/song.xm" becomes
// "/tmp/x/song.xm". Every occurrence is expanded, also in the middle of an expected message.
std::string Expand(std::string text, const std::string& dir) {
    // The search goes on behind the inserted folder name, at the slash that was kept. Starting
    // again from the front would never end if the folder's own path contained "@/".
    for (std::size_t at = text.find("@/"); at != std::string::npos; at = text.find("@/", at + dir.size()))
        text.replace(at, 1, dir);
    return text;
}

// Has to stay above the table: objects of one source file are initialised in the order of their
// definition, and the version rows copy this string while the table is built.
const std::string kVersionLine = std::string("mekanor-xm ") + MEKANOR_VERSION;

// Rows don't depend on each other, since SetUp builds the files anew for each. A new row may use
// any file created there; absent.xm and the folder no/such are deliberately never created. Rows
// about faulty usage can name files that don't exist, such as a.xm, because the fault is reported
// before a file matters. In the row with control characters the literal is split before "b.xm": a
// hex escape takes in all hex digits that follow, so \x9b would swallow the b.
const CommandLine kCommandLines[] = {
    // Help and version: standard output, status 0.
    {"general help", {"--help"}, 0, Stream::Out, "usage: mekanor-xm COMMAND [OPTIONS] FILE..."},
    {"short help", {"-h"}, 0, Stream::Out, "usage: mekanor-xm COMMAND [OPTIONS] FILE..."},
    {"help command", {"help"}, 0, Stream::Out, "usage: mekanor-xm COMMAND [OPTIONS] FILE..."},
    {"help of render",
     {"help", "render"},
     0,
     Stream::Out,
     "usage: mekanor-xm render [OPTIONS] IN.xm OUT.wav"},
    {"info --help", {"info", "--help"}, 0, Stream::Out, "usage: mekanor-xm info [OPTIONS] FILE..."},
    {"render -h", {"render", "-h"}, 0, Stream::Out, "usage: mekanor-xm render [OPTIONS] IN.xm OUT.wav"},
    {"play --help", {"play", "--help"}, 0, Stream::Out, "usage: mekanor-xm play [OPTIONS] FILE..."},
    {"--version", {"--version"}, 0, Stream::Out, kVersionLine},
    {"info -V", {"info", "-V"}, 0, Stream::Out, kVersionLine},
    // Usage errors: status 1, one line naming the fault.
    {"no arguments", {}, 1, Stream::Err, "mekanor-xm: no command given (info, render or play)"},
    {"unknown command", {"frobnicate"}, 1, Stream::Err, "mekanor-xm: unknown command 'frobnicate'"},
    {"help of unknown command", {"help", "mix"}, 1, Stream::Err, "mekanor-xm: unknown command 'mix'"},
    {"option before command", {"--json", "info"}, 1, Stream::Err, "mekanor-xm: unknown option '--json'"},
    {"unknown option",
     {"info", "--frob", "@/song.xm"},
     1,
     Stream::Err,
     "mekanor-xm: info: unknown option '--frob'"},
    {"option of another command",
     {"render", "--json", "@/song.xm", "@/out.wav"},
     1,
     Stream::Err,
     "mekanor-xm: render: unknown option '--json'"},
    {"option without value",
     {"render", "@/song.xm", "@/out.wav", "--seconds"},
     1,
     Stream::Err,
     "mekanor-xm: render: option '--seconds' wants a value"},
    {"info without file", {"info"}, 1, Stream::Err, "mekanor-xm: info: missing FILE"},
    {"render without files", {"render"}, 1, Stream::Err, "mekanor-xm: render: missing IN.xm and OUT.wav"},
    {"render without output", {"render", "@/song.xm"}, 1, Stream::Err, "mekanor-xm: render: missing OUT.wav"},
    {"render with three files",
     {"render", "a.xm", "b.wav", "c"},
     1,
     Stream::Err,
     "mekanor-xm: render: too many file names ('c')"},
    {"seconds not a number",
     {"render", "--seconds", "x", "@/song.xm", "@/out.wav"},
     1,
     Stream::Err,
     "mekanor-xm: render: --seconds wants a number of seconds from 0 to 22369.6"},
    {"seconds beyond a WAV",
     {"render", "--seconds", "1e19", "@/song.xm", "@/out.wav"},
     1,
     Stream::Err,
     "mekanor-xm: render: --seconds wants a number of seconds from 0 to 22369.6"},
    {"seconds just beyond a WAV",
     {"render", "--seconds", "22370", "@/song.xm", "@/out.wav"},
     1,
     Stream::Err,
     "mekanor-xm: render: --seconds wants"},
    {"negative seconds",
     {"render", "--seconds=-1", "@/song.xm", "@/out.wav"},
     1,
     Stream::Err,
     "mekanor-xm: render: --seconds wants"},
    {"fractional volume in render",
     {"render", "--volume", "0.5", "@/song.xm", "@/out.wav"},
     1,
     Stream::Err,
     "mekanor-xm: render: --volume wants a whole number from 0 to 64, not '0.5'"},
    {"fractional volume in play",
     {"play", "--volume", "0.5", "@/song.xm"},
     1,
     Stream::Err,
     "mekanor-xm: play: --volume wants a whole number from 0 to 64, not '0.5'"},
    {"loop and no-loop",
     {"play", "--loop", "--no-loop", "@/song.xm"},
     1,
     Stream::Err,
     "mekanor-xm: play: --loop and --no-loop exclude each other"},
    {"output is the input",
     {"render", "@/song.xm", "@/song.xm"},
     1,
     Stream::Err,
     "mekanor-xm: render: the output '@/song.xm' is the input file"},
    {"output is the input through a link",
     {"render", "@/song.xm", "@/link.xm"},
     1,
     Stream::Err,
     "mekanor-xm: render: the output '@/link.xm' is the input file"},
    // Files that fail: status 2, the file and the reason.
    {"missing file",
     {"info", "@/absent.xm"},
     2,
     Stream::Err,
     "mekanor-xm: @/absent.xm: No such file or directory"},
    {"directory", {"info", "@/folder"}, 2, Stream::Err, "mekanor-xm: @/folder: Is a directory"},
    {"device",
     {"info", "/dev/zero"},
     2,
     Stream::Err,
     "mekanor-xm: /dev/zero: a character device, not a module file"},
    {"empty file", {"info", "@/empty.xm"}, 2, Stream::Err, "mekanor-xm: @/empty.xm: the file is empty"},
    {"refused module",
     {"info", "@/nochannels.xm"},
     2,
     Stream::Err,
     "mekanor-xm: @/nochannels.xm: the channel count is 0 or above 64"},
    {"truncated module",
     {"info", "@/truncated.xm"},
     2,
     Stream::Err,
     "mekanor-xm: @/truncated.xm: the module has no patterns (after reading past the end of the file)"},
    {"one good file, one missing",
     {"info", "@/song.xm", "@/absent.xm"},
     2,
     Stream::Err,
     "mekanor-xm: @/absent.xm: No such file or directory"},
    {"render of a missing file",
     {"render", "@/absent.xm", "@/out.wav"},
     2,
     Stream::Err,
     "mekanor-xm: @/absent.xm: No such file or directory"},
    {"render into a directory",
     {"render", "@/song.xm", "@/folder"},
     2,
     Stream::Err,
     "mekanor-xm: @/folder: Is a directory"},
    {"render into a missing folder",
     {"render", "@/song.xm", "@/no/such/out.wav"},
     2,
     Stream::Err,
     "mekanor-xm: @/no/such/out.wav: cannot create a file in its folder: No such file or directory"},
    {"render into a FIFO nobody reads",
     {"render", "@/song.xm", "@/fifo"},
     2,
     Stream::Err,
     "mekanor-xm: @/fifo: no process reads this FIFO"},
    {"render above full volume",
     {"render", "--volume", "65", "@/song.xm", "@/out.wav"},
     1,
     Stream::Err,
     "mekanor-xm: render: --volume wants a whole number from 0 to 64, not '65'"},
    {"play above full volume",
     {"play", "--volume=4294967296", "@/song.xm"},
     1,
     Stream::Err,
     "mekanor-xm: play: --volume wants a whole number from 0 to 64, not '4294967296'"},
    {"start not an order position",
     {"render", "--start", "256", "@/song.xm", "@/out.wav"},
     1,
     Stream::Err,
     "mekanor-xm: render: --start wants an order position from 0 to 255, not '256'"},
    {"start past the song's end",
     {"render", "--start", "1", "@/song.xm", "@/out.wav"},
     2,
     Stream::Err,
     "mekanor-xm: @/song.xm: --start 1 is past the song's last order position (0)"},
    {"control characters in a file name",
     {"info",
      "@/a\x1b]0;x\x07\xc2\x9b"
      "b.xm"},
     2,
     Stream::Err,
     "mekanor-xm: @/a\\x1b]0;x\\x07\\xc2\\x9bb.xm: No such file or directory"},
    {"control characters in an unknown option",
     {"info", "--a\x1b[2Jb"},
     1,
     Stream::Err,
     "mekanor-xm: info: unknown option '--a\\x1b[2Jb'"},
    {"info into a full disk",
     {"info", "@/song.xm"},
     2,
     Stream::Err,
     "mekanor-xm: standard output: cannot write: No space left on device",
     {},
     "/dev/full"},
    {"help into a full disk",
     {"--help"},
     2,
     Stream::Err,
     "mekanor-xm: standard output: cannot write: No space left on device",
     {},
     "/dev/full"},
    {"play of a missing file",
     {"play", "@/absent.xm"},
     2,
     Stream::Err,
     "mekanor-xm: @/absent.xm: No such file or directory"},
    // What works.
    {"info", {"info", "@/song.xm"}, 0, Stream::Out, "module: @/song.xm"},
    {"file name after --", {"info", "--", "-song.xm"}, 0, Stream::Out, "module: -song.xm"},
    {"UTF-8 file name",
     {"info", "@/\xd0\x91\xd0\xb0\xd0\xb7\xd0\xb0.xm"},
     0,
     Stream::Out,
     "module: @/\xd0\x91\xd0\xb0\xd0\xb7\xd0\xb0.xm"},
    {"UTF-8 file name in an ASCII locale",
     {"info", "@/\xd0\x91\xd0\xb0\xd0\xb7\xd0\xb0.xm"},
     0,
     Stream::Out,
     "module: @/\\xd0\\x91\\xd0\\xb0\\xd0\\xb7\\xd0\\xb0.xm",
     {"LC_ALL=C"}},
    {"options after the file", {"info", "@/song.xm", "--json"}, 0, Stream::Out, "{\"file\":\"@/song.xm\","},
    {"render", {"render", "-q", "@/song.xm", "@/out.wav"}, 0, Stream::Out, ""},
    {"render to standard output", {"render", "@/song.xm", "-"}, 0, Stream::Out, "RIFF"},
    {"render into a device", {"render", "@/song.xm", "/dev/null"}, 0, Stream::Out, ""},
};

// Test listings name the case, not its bytes.
void PrintTo(const CommandLine& c, std::ostream* out) {
    *out << c.name;
}

// Supplies the files that the table's "@/" names refer to. ToolTest brings the folder and the
// means to run the tool, WithParamInterface the table row, which GetParam returns.
class CommandLineTest : public ToolTest, public ::testing::WithParamInterface<CommandLine> {
  protected:
    void SetUp() override {
        // Comes first because everything below writes into ToolTest's folder.
        ToolTest::SetUp();
        // The default module has a single order position; the row that starts at position 1 relies
        // on this when it expects 0 to be named as the last one.
        const std::vector<std::uint8_t> song = xmtest::writeXm(xmtest::Module{});
        Write("song.xm", song);
        // Passed without a folder in front, so that the argument really begins with a dash and
        // only the "--" before it keeps it from being read as an option.
        Write("-song.xm", song);
        // Valid UTF-8 outside ASCII: one row expects the name printed as it is, another, under
        // LC_ALL=C, expects each of its bytes as a \x escape.
        Write("\xd0\x91\xd0\xb0\xd0\xb7\xd0\xb0.xm", song);
        // A second name for the same file. Comparing the two path texts would not reveal that the
        // output is the input, so the tool has to look at the files themselves.
        fs::create_symlink(dir_ / "song.xm", dir_ / "link.xm");
        fs::create_directory(dir_ / "folder");
        // No process opens the other end, which is the condition its row tests. If the FIFO can't
        // be made, the fatal failure ends SetUp and gtest skips the test body.
        ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
        Write("empty.xm", {});
        xmtest::Module noChannels;
        // Overrides the channel count in the written header, giving a module that is otherwise
        // built normally and refused for this one value.
        noChannels.channelField = 0;
        Write("nochannels.xm", xmtest::writeXm(noChannels));
        // Keeps the first 60 bytes, too few for the pattern count to be read, so the expected
        // reason mentions both the absent patterns and the reading past the end. The song must be
        // at least 60 bytes long for this range to be valid.
        Write("truncated.xm", std::vector<std::uint8_t>(song.begin(), song.begin() + 60));
    }
};

TEST_P(CommandLineTest, ExitStatusAndFirstLine) {
    const CommandLine& c = GetParam();
    std::vector<std::string> args;
    for (const std::string& arg : c.args) args.push_back(Expand(arg, dir_.string()));
    RunSettings settings;
    // Lets the row with the bare name "-song.xm" find its file; the "@/" rows carry the full path
    // and don't need it.
    settings.workingDirectory = dir_.string();
    settings.environment = c.environment;
    settings.stdoutPath = c.stdoutPath;
    const ToolRun run = Run(args, settings);
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::string& text = c.stream == Stream::Out ? run.out : run.err;
    // Messages quote paths as they were given, so the expected text needs the same expansion as
    // the arguments.
    const std::string expected = Expand(c.firstLine, dir_.string());
    // Cuts the actual line to the expected length, so a row may give just the beginning:
    // "--seconds wants" stands for the whole sentence, and "RIFF" for the binary data of a WAV
    // file.
    EXPECT_EQ(FirstLine(text).substr(0, expected.size()), expected) << text;
    if (c.status != 0) {
        // A run that fails must not have sent the start of a WAV file to standard output.
        EXPECT_EQ(run.out.find("RIFF"), std::string::npos);
    } else {
        // Success also means silence on standard error: a warning fails the row even when status
        // and first line are right.
        EXPECT_EQ(run.err, "");
    }
}

// gtest allows only letters, digits and underscores in the name of a case, while the rows use
// blanks and dashes, so the names go through caseName. They must still differ from each other
// afterwards, as gtest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest, ::testing::ValuesIn(kCommandLines),
                         [](const auto& param) { return xmtest::caseName(param.param.name); });

}  // namespace
}  // namespace clitest
