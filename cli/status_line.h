#pragma once
// One line on standard error that the tool rewrites in place while it works (where a song is
// playing, how far a render has come). It is drawn only on a terminal and not when asked to be
// quiet, so logs and pipes get no carriage returns or escape sequences.

namespace xmcli {

class StatusLine {
  public:
    explicit StatusLine(bool quiet);

    bool shown() const { return shown_; }

    // Replaces the line with the printf-formatted text; nothing when the line is not shown.
    void draw(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Moves past a drawn line, so that what is printed next starts on a line of its own.
    void end();

  private:
    bool shown_;
    bool drawn_ = false;
};

}  // namespace xmcli
