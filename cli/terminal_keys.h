#pragma once
// The terminal while play runs: single key presses read without echo (Ctrl-C still sends
// SIGINT), and job control. Ctrl-Z gives the terminal back as it was and stops the process;
// `fg` takes it again; a window resize is noted for the status line. Keys are read only while
// standard input is the controlling terminal and this process is in its foreground.

#include <memory>
#include <vector>

namespace xmcli {

// Keys besides single bytes.
inline constexpr int kKeyLeft = 0x101;
inline constexpr int kKeyRight = 0x102;

class TerminalKeys {
  public:
    // Takes the terminal into key mode and, on POSIX systems, installs the job-control
    // handlers (SIGTSTP, SIGCONT, SIGWINCH), which note the signal and wake the command's
    // waits as the stop signals do.
    TerminalKeys();
    ~TerminalKeys();
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

    // Sleeps until a key, a stop signal, a job-control or resize event, or the end of
    // `milliseconds`; appends the keys typed meanwhile to `typed`.
    void wait(int milliseconds, std::vector<int>& typed);

    // Ctrl-Z came: call suspend.
    bool suspendAsked() const;

    // Gives the terminal back as it was, stops the process as Ctrl-Z does, and once continued
    // takes the terminal again when in the foreground. The caller pauses the music first.
    void suspend();

    // True once after the process was continued (after suspend or a SIGSTOP from elsewhere):
    // key mode is taken again where it may be.
    bool takeContinued();

    // In the background the terminal is not taken (nor read). A shell's fg on a running job
    // sends no signal, so while this is true the caller looks now and then whether the process
    // has come to the foreground, and calls takeForeground.
    bool waitsForForeground() const;
    void takeForeground();

    // True once after the terminal's size changed.
    bool takeResized();

    // In the terminal's foreground (or not on a terminal at all): the status line may be drawn.
    static bool inForeground();

  private:
    struct Terminal;  // the system's side
    std::unique_ptr<Terminal> terminal_;
};

}  // namespace xmcli
