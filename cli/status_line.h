#pragma once
// One line on standard error that the tool rewrites in place while it works (where a song is
// playing, how far a render has come). It is drawn only on a terminal and not when asked to be
// quiet, so logs and pipes get no carriage returns or escape sequences. It never wraps: it is
// fitted to the terminal's width, the file name shortened first.

#include <string>
#include <string_view>

namespace xmcli {

class StatusLine {
  public:
    explicit StatusLine(bool quiet);

    bool shown() const { return shown_; }

    // Replaces the line with `name` followed by `rest`. Where the terminal is too narrow, the
    // name loses its beginning first (its end names the file), then goes, then `rest` is cut.
    // Nothing when the line is not shown.
    void show(std::string_view name, std::string_view rest);

    // The same for a printf-formatted text without a name.
    void draw(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Moves past a drawn line, so that what is printed next starts on a line of its own.
    void end();

    // Reads the terminal's width again (after SIGWINCH).
    void readWidth();

  private:
    bool shown_;
    bool drawn_ = false;
    std::size_t columns_ = 80;
};

// Columns that `text` takes on a terminal in the user's locale (text as displayText makes it).
std::size_t displayWidth(std::string_view text);

// The end of `text` that fits in `columns`, after "..." when something was cut.
std::string keepEnd(std::string_view text, std::size_t columns);

// The beginning of `text` that fits in `columns`.
std::string keepBeginning(std::string_view text, std::size_t columns);

}  // namespace xmcli
