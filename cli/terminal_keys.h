#pragma once
// The terminal while play runs: single key presses read without echo (Ctrl-C still sends
// SIGINT), and job control. Ctrl-Z gives the terminal back as it was and stops the process;
// `fg` takes it again; a window resize is noted for the status line. Keys are read only while
// standard input is the controlling terminal and this process is in its foreground.

namespace xmcli {

// Keys besides single bytes.
inline constexpr int kKeyLeft = 0x101;
inline constexpr int kKeyRight = 0x102;

class TerminalKeys {
  public:
    // Takes the terminal into key mode and installs the job-control handlers (SIGTSTP,
    // SIGCONT, SIGWINCH), which note the signal and wake the signal pipe (stop_signals.h).
    TerminalKeys();
    ~TerminalKeys();
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

    // The descriptor to poll for keys, or -1 when none are read now.
    int inputFd() const;

    // The next key typed, or 0 when none is waiting (reads what poll said is there).
    int next();

    // Reads no more keys (the terminal has hung up); its settings still come back at the end.
    void stopReading() { reading_ = false; }

    // Ctrl-Z came: call suspend.
    bool suspendAsked() const;

    // Gives the terminal back as it was, stops the process as Ctrl-Z does, and once continued
    // takes the terminal again when in the foreground. The caller silences the music first.
    void suspend();

    // True once after the process was continued (after suspend or a SIGSTOP from elsewhere):
    // key mode is taken again where it may be.
    bool takeContinued();

    // In the background the terminal is not taken (nor read). A shell's fg on a running job
    // sends no signal, so while this is true the caller looks now and then whether the process
    // has come to the foreground, and calls takeForeground.
    bool waitsForForeground() const { return terminal_ && !keyMode_; }
    void takeForeground() { enterKeyMode(); }

    // True once after the terminal's size changed.
    bool takeResized();

    // In the terminal's foreground (or not on a terminal at all): the status line may be drawn.
    static bool inForeground();

  private:
    void enterKeyMode();
    void leaveKeyMode();
    bool terminal_ = false;  // standard input is a terminal whose settings were read
    bool keyMode_ = false;   // its settings are ours now
    bool reading_ = true;
    unsigned char pending_[16] = {};
    int pendingCount_ = 0;
};

}  // namespace xmcli
