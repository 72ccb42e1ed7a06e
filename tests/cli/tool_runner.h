#pragma once
// Runs mekanor-xm as a separate process, as a user or a script would: its exit status, what it
// wrote to standard output and standard error, with a file-size limit or a pseudo-terminal
// when a test asks for one (POSIX systems). Each test gets its own scratch folder. The
// processes are started in tool_runner_posix.cpp (fork and exec) or tool_runner_windows.cpp
// (CreateProcessW), the rest is common.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace clitest {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;  // exit status, or 128 + signal when a signal ended the process
    // What the tool wrote; on Windows its CR LF line ends are read as LF.
    std::string out;
    std::string err;
};

struct RunSettings {
    std::optional<std::uint64_t> fileSizeLimit;  // RLIMIT_FSIZE in bytes (POSIX systems)
    std::string stdinPath;                       // empty: the null device
    std::string stdoutPath;                      // empty: a file the runner reads back into ToolRun::out
    std::vector<std::string> environment;        // NAME=VALUE added to the test's own
    std::string workingDirectory;                // empty: the test's own
    bool asNobody = false;                       // a test run as root runs the tool as user nobody (POSIX)
};

// The first line of a text, without its line break.
std::string FirstLine(const std::string& text);

std::vector<unsigned char> ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes);
std::uint32_t Le32(const std::vector<unsigned char>& bytes, std::size_t at);
std::string ReadText(const fs::path& path);

// The tool's command line: its path, then `args`.
std::vector<std::string> ToolCommand(const std::vector<std::string>& args);

// This test program's process number, which names its scratch folders.
int TestProcessId();

// The tool started in the background, its standard output and error going to files.
class Started {
  public:
    Started(const std::vector<std::string>& args, const fs::path& dir, const RunSettings& settings = {});
    ~Started();
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    int pid() const;
    void Signal(int signal) const;  // POSIX systems
    // Waits for the process to end (killing it after `limit`) and collects its output.
    ToolRun Wait(std::chrono::seconds limit = std::chrono::seconds(120));

  private:
    struct Process;  // the system's handle of the child
    std::unique_ptr<Process> process_;
    fs::path out_, err_;
};

struct TerminalSettings {
    unsigned short columns = 200;
    // Runs the tool as a shell runs a job: in a process group of its own, the terminal's
    // foreground, under a small shell that leads the session. When the job stops, the shell
    // takes the terminal back and writes kJobStopped and whether the terminal's settings are
    // back (echo and line editing on), then waits for a line (say "fg") and continues the job.
    // When the job ends, the shell writes kJobEnded and the same about the terminal.
    bool asJob = false;
    // With asJob: the job starts in the background; the shell writes kJobInBackground and
    // gives it the terminal, without a signal (as a shell's fg on a running job does), once a
    // line is typed.
    bool inBackground = false;
};

inline const std::string kJobStopped = "<<job stopped, terminal ";
inline const std::string kJobEnded = "<<job ended, terminal ";
inline const std::string kJobInBackground = "<<job in the background>>";

// The tool on a pseudo-terminal as its standard input, output and error, in its own session
// (so Ctrl-C typed on the terminal reaches it as SIGINT). POSIX systems only.
class OnTerminal {
  public:
    OnTerminal(const std::vector<std::string>& args, const std::vector<std::string>& environment,
               const TerminalSettings& settings = {});
    ~OnTerminal();
    // Reads what the tool writes until `text` has appeared at or after `from`; false after a
    // minute.
    bool WaitFor(const std::string& text, std::size_t from = 0);
    void Type(const std::string& keys);
    // Changes the terminal's width (the foreground gets SIGWINCH).
    void Resize(unsigned short columns);
    // Waits for the end, reading the rest of the output; exit status as in ToolRun.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(120));
    const std::string& output() const { return output_; }

  private:
    void ReadAvailable(int milliseconds);
    int master_ = -1;
    int pid_ = -1;
    std::string output_;
};

class ToolTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes);
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    ToolRun Run(const std::vector<std::string>& args, const RunSettings& settings = {});
    // Names in the scratch folder, hidden ones included.
    std::vector<std::string> Listing() const;

    fs::path dir_;
};

}  // namespace clitest
