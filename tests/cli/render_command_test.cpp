// mekanor-xm render run as a process: the WAV layout, how much it renders (--seconds, the song
// once, --no-loop), the volume scale, standard output, and that no file is ever destroyed or
// passed off as complete (stop signals, a full disk, an existing output, links, permissions).

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "tests/cli/tool_runner.h"
#include "tests/player/engine/engine_support.h"

namespace clitest {
namespace {

constexpr std::size_t kHeader = 44;
constexpr std::size_t kBlockBytes = 4096;

class RenderTest : public ToolTest {
  protected:
    void SetUp() override {
        ToolTest::SetUp();
        // Three rows of 3 ticks, the last played in full before the song ends: 3 x 3 x 960 =
        // 8640 frames; it does not repeat.
        input_ = Write(
            "in.xm",
            xmtest::writeXm(enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}, xmtest::Cell{}})));
        output_ = Path("out.wav");
    }

    // Starts a long render whose standard output is `stdoutPath` (a file or a FIFO).
    Started StartRenderToStandardOutput(const std::string& stdoutPath) const {
        const fs::path logs = dir_ / "logs";
        fs::create_directory(logs);
        RunSettings settings;
        settings.stdoutPath = stdoutPath;
        return Started({"render", "--seconds", "20000", input_, "-"}, logs, settings);
    }

    // What the header says against what the file holds.
    static void ExpectValidWav(const std::vector<unsigned char>& wav) {
        ASSERT_GE(wav.size(), kHeader);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le32(wav, 24), 48000u);
        EXPECT_EQ(Le32(wav, 28), 192000u);
        EXPECT_EQ(wav[22], 2);
        EXPECT_EQ(wav[34], 16);
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
        EXPECT_EQ(Le32(wav, 40), wav.size() - kHeader);
        EXPECT_EQ((wav.size() - kHeader) % 4, 0u);
    }

    std::size_t DataBytes() { return ReadBytes(output_).size() - kHeader; }

    std::string input_, output_;
};

TEST_F(RenderTest, SecondsGiveWholeBlocksOfStereo16BitAt48k) {
    ASSERT_EQ(Run({"render", "--seconds", "0.05", input_, output_}).status, 0);
    const auto wav = ReadBytes(output_);
    ExpectValidWav(wav);
    EXPECT_EQ(wav.size(), kHeader + 3 * kBlockBytes);  // ceil(0.05 x 48000 / 1024) = 3 blocks
}

// Without --seconds the song plays once, to the frame; --no-loop changes nothing then. With
// --seconds, --no-loop stops where the song ends, without the block in which it ends.
TEST_F(RenderTest, HowMuchIsRendered) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::size_t dataBytes;
    };
    const Case cases[] = {
        {"the song once", {}, 8640 * 4},
        {"the song once with --no-loop", {"--no-loop"}, 8640 * 4},
        {"seconds beyond the end loop the song", {"--seconds", "1"}, 47 * kBlockBytes},
        {"--no-loop stops at the end", {"--no-loop", "--seconds", "10"}, 8 * kBlockBytes},
        {"--no-loop before the end", {"--no-loop", "--seconds", "0.03"}, 2 * kBlockBytes},
        {"zero seconds", {"--seconds", "0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"render"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {input_, output_});
        ASSERT_EQ(Run(args).status, 0);
        ExpectValidWav(ReadBytes(output_));
        EXPECT_EQ(DataBytes(), c.dataBytes);
    }
}

// A song that jumps back to its start never ends, even with --no-loop: rendered once, it
// stops at the first return to a row already played, and sounds as the looping render does.
TEST_F(RenderTest, ASongThatRepeatsIsRenderedToItsFirstReturn) {
    xmtest::Module m = enginetest::oneColumnModule(
        {xmtest::Cell{enginetest::C4, 1}, xmtest::Cell{}, xmtest::Cell{0, 0, 0, 0xB, 0}}, 3, 1, 3);
    const std::string song = Write("repeat.xm", xmtest::writeXm(m));
    ASSERT_EQ(Run({"render", "--no-loop", song, output_}).status, 0);
    const auto once = ReadBytes(output_);
    EXPECT_EQ(once.size() - kHeader, 3u * 3 * 960 * 4);
    ASSERT_EQ(Run({"render", "--seconds", "1", song, output_}).status, 0);
    const auto looped = ReadBytes(output_);
    EXPECT_TRUE(std::equal(once.begin() + kHeader, once.end(), looped.begin() + kHeader));
}

// --start plays the song from an order position: here the second of two alike, half the song.
TEST_F(RenderTest, StartAtAnOrderPosition) {
    xmtest::Module twice = enginetest::oneColumnModule({xmtest::Cell{enginetest::C4, 1}, xmtest::Cell{}});
    twice.orders = {0, 0};
    const std::string song = Write("twice.xm", xmtest::writeXm(twice));
    ASSERT_EQ(Run({"render", song, output_}).status, 0);
    const std::size_t whole = DataBytes();
    ASSERT_EQ(Run({"render", "--start", "1", song, output_}).status, 0);
    EXPECT_EQ(DataBytes() * 2, whole);
    ExpectValidWav(ReadBytes(output_));
}

TEST_F(RenderTest, VolumeLevelScalesTheOutput) {
    ASSERT_EQ(Run({"render", "--seconds", "0.1", input_, output_}).status, 0);
    const auto full = ReadBytes(output_);
    ASSERT_EQ(Run({"render", "--seconds", "0.1", "--volume", "32", input_, output_}).status, 0);
    const auto quieter = ReadBytes(output_);
    ASSERT_EQ(full.size(), quieter.size());
    for (std::size_t i = kHeader; i + 1 < full.size(); i += 2) {
        const auto a = static_cast<std::int16_t>(full[i] | full[i + 1] << 8);
        const auto b = static_cast<std::int16_t>(quieter[i] | quieter[i + 1] << 8);
        ASSERT_EQ(b, a * 16 / 48) << "byte " << i;
    }
}

// Into a pipe the header carries the streaming sizes; into a file it gets the real ones.
TEST_F(RenderTest, StandardOutput) {
    const std::string command = std::string(MEKANOR_XM_TOOL) + " render '" + input_ + "' - | cat";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<unsigned char> streamed;
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe))
        streamed.push_back(static_cast<unsigned char>(c));
    ASSERT_EQ(::pclose(pipe), 0);
    ASSERT_EQ(streamed.size(), kHeader + 8640 * 4);
    EXPECT_EQ(Le32(streamed, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Le32(streamed, 40), 0xFFFFFFFFu);

    const ToolRun run = Run({"render", input_, "-"});
    ASSERT_EQ(run.status, 0);
    const std::vector<unsigned char> asFile(run.out.begin(), run.out.end());
    ExpectValidWav(asFile);
    EXPECT_TRUE(std::equal(asFile.begin() + kHeader, asFile.end(), streamed.begin() + kHeader));
}

// On a terminal a progress line shows where the song is, how much is done and how fast; with
// --quiet, or when standard error is no terminal, nothing is said on success.
TEST_F(RenderTest, ProgressOnATerminalOnly) {
    OnTerminal shown({"render", input_, output_}, {});
    EXPECT_EQ(shown.Wait(), 0) << shown.output();
    EXPECT_NE(shown.output().find("order 0/1  pattern 0  row "), std::string::npos) << shown.output();
    EXPECT_NE(shown.output().find(" / 0:00.1  "), std::string::npos) << shown.output();
    OnTerminal quiet({"render", "--quiet", input_, output_}, {});
    EXPECT_EQ(quiet.Wait(), 0);
    EXPECT_EQ(quiet.output(), "");
    EXPECT_EQ(Run({"render", input_, output_}).err, "");
}

// An existing output is replaced only by a complete file: its permissions stay, a link to it
// stays a link, and nothing else is left in the folder.
TEST_F(RenderTest, ExistingOutputIsReplacedWhole) {
    WriteBytes(dir_ / "real.wav", {'o', 'l', 'd'});
    ::chmod(Path("real.wav").c_str(), 0640);
    fs::create_symlink(dir_ / "real.wav", output_);
    ASSERT_EQ(Run({"render", "--seconds", "0.05", input_, output_}).status, 0);
    EXPECT_TRUE(fs::is_symlink(output_));
    ExpectValidWav(ReadBytes(dir_ / "real.wav"));
    struct stat status {};
    ASSERT_EQ(::stat(Path("real.wav").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"in.xm", "out.wav", "real.wav"}));
}

// A full disk (a file-size limit here): the message names the reason, an earlier file keeps
// its bytes, a new one is not left behind.
TEST_F(RenderTest, WriteFailureKeepsWhatExisted) {
    RunSettings limited;
    limited.fileSizeLimit = 100000;
    const ToolRun fresh = Run({"render", "--seconds", "5", input_, output_}, limited);
    EXPECT_EQ(fresh.status, 2);
    EXPECT_EQ(fresh.err, "mekanor-xm: " + output_ + ": cannot write: File too large (nothing was kept)\n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"in.xm"}));

    WriteBytes(output_, {'o', 'l', 'd'});
    const ToolRun replacing = Run({"render", "--seconds", "5", input_, output_}, limited);
    EXPECT_EQ(replacing.status, 2);
    EXPECT_EQ(FirstLine(replacing.err),
              "mekanor-xm: " + output_ + ": cannot write: File too large (the earlier file is kept)");
    EXPECT_EQ(ReadBytes(output_), (std::vector<unsigned char>{'o', 'l', 'd'}));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"in.xm", "out.wav"}));
}

// An existing file the user may write, in a folder the user may not: nothing can be made
// beside it, so it is refused before anything is written. (Root may write anywhere: a test
// run as root runs the tool as user nobody.)
TEST_F(RenderTest, ReadOnlyFolderIsRefusedBeforeAnythingIsWritten) {
    WriteBytes(output_, {'o', 'l', 'd'});
    fs::permissions(output_, fs::perms::all, fs::perm_options::add);
    fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    RunSettings user;
    user.asNobody = true;
    const ToolRun run = Run({"render", "--seconds", "1", input_, output_}, user);
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "mekanor-xm: " + output_ + ": cannot create a file in its folder: Permission denied\n");
    EXPECT_EQ(ReadBytes(output_), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

// An earlier file the user may not write is not replaced: the folder may allow a new file to
// take its name, but the file says it is not to be overwritten.
TEST_F(RenderTest, AnEarlierFileTheUserMayNotWriteIsKept) {
    WriteBytes(output_, {'o', 'l', 'd'});
    fs::permissions(output_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir_, fs::perms::all, fs::perm_options::add);
    RunSettings user;
    user.asNobody = true;
    const ToolRun run = Run({"render", "--seconds", "1", input_, output_}, user);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "mekanor-xm: " + output_ + ": cannot write: Permission denied (the earlier file is kept)\n");
    EXPECT_EQ(ReadBytes(output_), (std::vector<unsigned char>{'o', 'l', 'd'}));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"in.xm", "out.wav"}));
}

// Waits until the render has written at least `bytes` into a file of `dir` it has open (its
// new file has no name yet, but its descriptor still says where it lives), so that a signal
// lands in the middle of the work.
bool WaitForProgress(pid_t pid, const fs::path& dir, std::uintmax_t bytes) {
    const fs::path open = "/proc/" + std::to_string(pid) + "/fd";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(open, error)) {
            struct stat status {};
            if (fs::read_symlink(entry.path(), error).string().starts_with(dir.string() + "/") &&
                ::stat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                static_cast<std::uintmax_t>(status.st_size) >= bytes)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

struct StopCase {
    const char* name;
    int signal;
    bool noPartial;
    bool existing;
};

// Test listings name the case, not its bytes.
void PrintTo(const StopCase& c, std::ostream* out) {
    *out << c.name;
}

class RenderStopTest : public RenderTest, public ::testing::WithParamInterface<StopCase> {};

// Stopped by a signal: the file keeps what was rendered under a header that says so, or with
// --no-partial goes, leaving an earlier file as it was; the status is 128 + the signal.
TEST_P(RenderStopTest, LeavesAValidWavOrNothing) {
    const StopCase& c = GetParam();
    if (c.existing) WriteBytes(output_, {'o', 'l', 'd'});
    const fs::path logs = dir_ / "logs";
    fs::create_directory(logs);
    std::vector<std::string> args{"render", "--seconds", "20000", input_, output_};
    if (c.noPartial) args.insert(args.begin() + 1, "--no-partial");
    Started render(args, logs);
    ASSERT_TRUE(WaitForProgress(render.pid(), dir_, 200000));
    render.Signal(c.signal);
    const ToolRun run = render.Wait();
    EXPECT_EQ(run.status, 128 + c.signal) << run.err;
    fs::remove_all(logs);
    if (c.noPartial) {
        EXPECT_NE(run.err.find("the unfinished file was removed"), std::string::npos) << run.err;
        if (c.existing) {
            EXPECT_EQ(ReadBytes(output_), (std::vector<unsigned char>{'o', 'l', 'd'}));
        }
        EXPECT_EQ(fs::exists(output_), c.existing);
    } else {
        EXPECT_NE(run.err.find("; the file holds the first "), std::string::npos) << run.err;
        const auto wav = ReadBytes(output_);
        ExpectValidWav(wav);
        EXPECT_GE(wav.size(), 200000u);
    }
    EXPECT_EQ(Listing().size(), c.existing || !c.noPartial ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Signals, RenderStopTest,
                         ::testing::Values(StopCase{"CtrlC", SIGINT, false, false},
                                           StopCase{"SigtermOverAnEarlierFile", SIGTERM, false, true},
                                           StopCase{"NoPartialKeepsTheEarlierFile", SIGTERM, true, true},
                                           StopCase{"NoPartialLeavesNothing", SIGINT, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Signals the render cannot catch end it without leaving a file: the new file has no name
// until it is complete.
TEST_F(RenderTest, ASignalThatKillsLeavesNoFileBehind) {
    for (const int signal : {SIGKILL, SIGUSR1, SIGALRM}) {
        const fs::path logs = dir_ / "logs";
        fs::create_directory(logs);
        Started render({"render", "--seconds", "20000", input_, output_}, logs);
        ASSERT_TRUE(WaitForProgress(render.pid(), dir_, 200000));
        render.Signal(signal);
        EXPECT_EQ(render.Wait().status, 128 + signal);
        fs::remove_all(logs);
        EXPECT_EQ(Listing(), (std::vector<std::string>{"in.xm"})) << "signal " << signal;
    }
}

// Standard output redirected to a file gets the true sizes on a stop too.
TEST_F(RenderTest, StoppedIntoARedirectedFileTheHeaderIsTrue) {
    Started render = StartRenderToStandardOutput(output_);
    ASSERT_TRUE(WaitForProgress(render.pid(), dir_, 200000));
    render.Signal(SIGTERM);
    const ToolRun run = render.Wait();
    EXPECT_EQ(run.status, 143);
    EXPECT_EQ(run.err, "mekanor-xm: stopped by SIGTERM\n");
    ExpectValidWav(ReadBytes(output_));
}

// Standard output is a pipe (a FIFO here) that the test opens for reading; the render's
// writes fill it.
class PipeReader {
  public:
    explicit PipeReader(const std::string& fifo) {
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        fd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~PipeReader() { Close(); }
    // Waits until the pipe holds `bytes` unread.
    bool WaitUntilHolding(int bytes) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int held = 0;
        while ((::ioctl(fd_, FIONREAD, &held) != 0 || held < bytes) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return held >= bytes;
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

// A reader that stops reading does not hold a stop up: the render ends with the signal's
// status while the reader still has the pipe open.
TEST_F(RenderTest, AStopDoesNotWaitForAStalledReader) {
    const std::string fifo = Path("pipe");
    PipeReader reader(fifo);
    Started render = StartRenderToStandardOutput(fifo);
    ASSERT_TRUE(reader.WaitUntilHolding(32768));  // soon full: the render waits for room
    render.Signal(SIGTERM);
    const ToolRun run = render.Wait(std::chrono::seconds(60));
    EXPECT_EQ(run.status, 143);
    EXPECT_EQ(run.err, "mekanor-xm: stopped by SIGTERM\n");
}

// A reader that goes away is a write error with its reason, not a silent death by SIGPIPE.
TEST_F(RenderTest, AReaderThatLeavesIsAWriteError) {
    const std::string fifo = Path("pipe");
    PipeReader reader(fifo);
    Started render = StartRenderToStandardOutput(fifo);
    ASSERT_TRUE(reader.WaitUntilHolding(4096));
    reader.Close();
    const ToolRun run = render.Wait();
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "mekanor-xm: standard output: cannot write: Broken pipe\n");
}

// A FIFO is read until its writer closes it; one without a writer makes the tool say what it
// waits for instead of hanging silently.
TEST_F(RenderTest, FifoInput) {
    const std::string fifo = Path("song.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<unsigned char> song = ReadBytes(input_);
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        if (::write(fd, song.data(), song.size()) < 0) {
            // The tool stopped reading; its result is checked below.
        }
        ::close(fd);
    });
    const ToolRun fed = Run({"render", fifo, output_});
    writer.join();
    EXPECT_EQ(fed.status, 0) << fed.err;
    EXPECT_EQ(DataBytes(), 8640u * 4);

    const fs::path logs = dir_ / "logs";
    fs::create_directory(logs);
    Started waiting({"info", fifo}, logs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadBytes(logs / "stderr.txt").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    waiting.Signal(SIGTERM);
    const ToolRun run = waiting.Wait();
    EXPECT_EQ(run.err, "mekanor-xm: " + fifo + ": waiting for data from the FIFO\n");
}

}  // namespace
}  // namespace clitest
