#pragma once
// Single key presses from the terminal, for play: while it lives, standard input (when it is
// the controlling terminal and this process is in the foreground) is read key by key without
// echo; Ctrl-C still sends SIGINT. The terminal's settings come back when it goes.

namespace xmcli {

class TerminalKeys {
  public:
    TerminalKeys();
    ~TerminalKeys();
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

    // Waits up to `milliseconds` for a key (returns early on a signal); the key, or 0.
    int next(int milliseconds);

  private:
    bool active_ = false;
};

}  // namespace xmcli
