// The tool's processes on POSIX systems: fork and exec, a pseudo-terminal, a small shell for
// job control.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "tests/cli/tool_runner.h"

namespace clitest {
namespace {

using Clock = std::chrono::steady_clock;

// In the forked child: becomes the tool (status 127 when it cannot).
[[noreturn]] void Exec(std::vector<std::string>& words) {
    // argv only points into the strings of `words`, so these must stay unchanged until execv has
    // replaced the process. execv searches no PATH, so the first word has to be a path to the
    // program.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// A child still running when its test ends.
void KillAndReap(pid_t pid) {
    // kill() treats 0 as the caller's own process group and -1 as every process it may signal, so
    // a pid that stands for no child must stop here.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Folds the raw wait status into one number as a shell does: an exit with 3 gives 3, an end by
// SIGKILL (9) gives 128 + 9 = 137.
int StatusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

// Waits for the child up to `limit`; kills it when it does not end.
int Reap(pid_t pid, std::chrono::seconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    int raw = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs; once the child has ended it is
    // reaped and `raw` holds its status.
    while (::waitpid(pid, &raw, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            // The blocking waitpid above has already collected the killed child, so no zombie
            // stays. The result is -1 and not 137, which keeps a timeout apart from a tool ended
            // by somebody else's SIGKILL.
            ADD_FAILURE() << "the tool did not end in time";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return StatusOf(raw);
}

void PutEnvironment(const std::vector<std::string>& environment) {
    for (const std::string& entry : environment) {
        // Splits at the first '=' only, so "A=b=c" sets A to "b=c". The final 1 of setenv replaces
        // a value inherited from the test.
        const std::size_t equals = entry.find('=');
        ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
}

}  // namespace

struct Started::Process {
    pid_t pid = -1;
};

int TestProcessId() {
    return static_cast<int>(::getpid());
}

Started::Started(const std::vector<std::string>& args, const fs::path& dir, const RunSettings& settings)
    : process_(std::make_unique<Process>()), out_(dir / "stdout.txt"), err_(dir / "stderr.txt") {
    std::vector<std::string> words = ToolCommand(args);
    process_->pid = ::fork();
    // The parent leaves with the child's pid and does not wait. Below this line only the child
    // runs, and each way out is Exec or _exit, so it never returns into the test.
    if (process_->pid != 0) return;
    // The child: its own process group (a signal to the test's group does not reach it).
    ::setpgid(0, 0);
    const std::string inPath = settings.stdinPath.empty() ? "/dev/null" : settings.stdinPath;
    // Opening a named pipe for reading blocks until a writer comes; O_NONBLOCK avoids that. The
    // flag is cleared again below so that the tool's own reads wait for data as usual.
    const int in = ::open(inPath.c_str(), O_RDONLY | O_NONBLOCK);
    // With stdoutPath set the output goes there and not into out_, the file that Wait reads.
    const std::string outPath = settings.stdoutPath.empty() ? out_.string() : settings.stdoutPath;
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in >= 0) ::fcntl(in, F_SETFL, 0);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // Soft and hard limit are the same, so the tool cannot raise it without privileges; the limit
    // survives the exec.
    if (settings.fileSizeLimit) {
        const rlimit limit{*settings.fileSizeLimit, *settings.fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    PutEnvironment(settings.environment);
    constexpr uid_t kNobody = 65534;
    // The group changes first, because after setuid the process no longer has the right to change
    // it. The output files were opened before this, so the tool can write to them even where
    // kNobody could not create them. A test not run as root skips the switch.
    if (settings.asNobody && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(125);
    // The paths above were opened before this chdir, so relative ones count from the test's
    // directory. The statuses 125, 126 and 127 tell which step failed.
    if (!settings.workingDirectory.empty() && ::chdir(settings.workingDirectory.c_str()) != 0) ::_exit(126);
    Exec(words);
}

Started::~Started() {
    KillAndReap(process_->pid);
}

int Started::pid() const {
    return process_->pid;
}

void Started::Signal(int signal) const {
    ::kill(process_->pid, signal);
}

ToolRun Started::Wait(std::chrono::seconds limit) {
    ToolRun run;
    run.status = Reap(process_->pid, limit);
    // The child is reaped and its number may be given to another process, so it is forgotten
    // before the destructor could kill it.
    process_->pid = -1;
    run.out = ReadText(out_);
    run.err = ReadText(err_);
    return run;
}

// Writes PREFIX and whether the terminal's settings are back (echo and line editing on).
void WriteTerminalState(const std::string& prefix) {
    termios settings{};
    ::tcgetattr(STDIN_FILENO, &settings);
    // Both bits have to be set. If tcgetattr fails, the zeroed settings count as not restored.
    const bool restored = (settings.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON);
    // "not restored>>" also contains "restored>>", so a search in the output has to include the
    // prefix to tell the two apart.
    const std::string line = prefix + (restored ? "restored>>\n" : "not restored>>\n");
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) ::_exit(127);
}

// In the pseudo-terminal's session leader: the small shell of TerminalSettings::asJob. Only
// calls that are safe after fork.
[[noreturn]] void RunAsJob(std::vector<std::string>& words, const std::vector<std::string>& environment,
                           bool inBackground) {
    // Parent and child both call setpgid, so the group exists whichever runs first. The fork comes
    // before SIGTTOU is ignored: an ignored signal stays ignored through exec, and the job is to
    // start with the inherited setting. The shell ignores it because tcsetpgrp from a background
    // group would otherwise stop the shell itself.
    const pid_t job = ::fork();
    if (job == 0) {
        ::setpgid(0, 0);
        PutEnvironment(environment);
        Exec(words);
    }
    ::setpgid(job, job);
    ::signal(SIGTTOU, SIG_IGN);
    // The job runs without the terminal until the test, having seen this line, types something;
    // only then does it become the foreground group.
    if (inBackground) {
        const std::string line = kJobInBackground + "\n";
        char typed[64];
        if (::write(STDOUT_FILENO, line.data(), line.size()) < 0 ||
            ::read(STDIN_FILENO, typed, sizeof typed) <= 0)
            ::_exit(127);
    }
    ::tcsetpgrp(STDIN_FILENO, job);
    for (;;) {
        int raw = 0;
        // WUNTRACED reports a stopped job too; without it the shell would sleep on through a stop.
        if (::waitpid(job, &raw, WUNTRACED) < 0) ::_exit(127);
        ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
        // The job has ended, and its status is passed on unchanged: an end by SIGTERM becomes exit
        // status 143 here, which OnTerminal::Wait reads as 143 again.
        if (!WIFSTOPPED(raw)) {
            WriteTerminalState(kJobEnded);
            ::_exit(StatusOf(raw));
        }
        WriteTerminalState(kJobStopped);
        char typed[64];
        // Any input resumes the job. It gets the terminal back before SIGCONT, so it is in the
        // foreground when it wakes.
        if (::read(STDIN_FILENO, typed, sizeof typed) <= 0) ::_exit(127);
        ::tcsetpgrp(STDIN_FILENO, job);
        ::killpg(job, SIGCONT);
    }
}

OnTerminal::OnTerminal(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                       const TerminalSettings& settings) {
    std::vector<std::string> words = ToolCommand(args);
    winsize size{};
    size.ws_col = settings.columns;
    size.ws_row = 40;
    // In the child the new terminal is standard input, output and error as well as the controlling
    // terminal; the parent keeps the master end.
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ != 0) return;
    if (settings.asJob) RunAsJob(words, environment, settings.inBackground);
    PutEnvironment(environment);
    Exec(words);
}

// Setting a new size on the master makes the kernel send SIGWINCH to the terminal's foreground
// group.
void OnTerminal::Resize(unsigned short columns) {
    winsize size{};
    size.ws_col = columns;
    size.ws_row = 40;
    ::ioctl(master_, TIOCSWINSZ, &size);
}

OnTerminal::~OnTerminal() {
    KillAndReap(pid_);
    if (master_ >= 0) ::close(master_);
}

// Takes at most one buffer of output. A timeout, or a read that fails because the other end is
// closed, adds nothing.
void OnTerminal::ReadAvailable(int milliseconds) {
    pollfd wait{master_, POLLIN, 0};
    if (::poll(&wait, 1, milliseconds) <= 0) return;
    char buffer[4096];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got > 0) output_.append(buffer, static_cast<std::size_t>(got));
}

// Searches the collected output and not the latest piece, so a text split over two reads is found.
// `from` lets a caller pass over earlier matches.
bool OnTerminal::WaitFor(const std::string& text, std::size_t from) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
    while (output_.find(text, from) == std::string::npos) {
        if (Clock::now() > deadline) return false;
        ReadAvailable(50);
    }
    return true;
}

void OnTerminal::Type(const std::string& keys) {
    if (::write(master_, keys.data(), keys.size()) < 0) {
        // The tool has closed its terminal; what it did is checked by the caller.
    }
}

int OnTerminal::Wait(std::chrono::seconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    int raw = 0;
    // Output is read while waiting, since a tool that fills the terminal's buffer would block in
    // its write and never end.
    while (::waitpid(pid_, &raw, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ADD_FAILURE() << "the tool did not end in time; it wrote:\n" << output_;
            // pid_ stays set, so the destructor still kills and reaps the child.
            return -1;
        }
        ReadAvailable(50);
    }
    pid_ = -1;
    // The last output can still sit in the terminal after the child's end. Twenty reads fetch up
    // to 20 * 4096 = 81920 bytes and wait 200 ms at most.
    for (int i = 0; i < 20; ++i) ReadAvailable(10);
    return StatusOf(raw);
}

}  // namespace clitest
