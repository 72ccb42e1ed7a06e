#pragma once
// The encoding of what the tool prints and of the file names it is given: the user's locale
// (LC_CTYPE) on POSIX systems, UTF-8 on Windows (the console is switched to it at start, and
// the command line arrives as UTF-16 and is turned into UTF-8). text_out and status_line read
// and write texts only through these calls.

#include <cwchar>
#include <string>
#include <string_view>

namespace xmcli {

// Takes the user's encoding for file names and for what is printed. Called once at start.
void useUserLocale();

// Reads a text in the console's encoding one character at a time.
class ConsoleDecoder {
  public:
    struct Character {
        std::size_t length;  // bytes it takes (0: the bytes at that place do not decode)
        char32_t code;
    };
    // The character at `at` of `text` (at < text.size()). A NUL byte is a character of one byte.
    Character next(std::string_view text, std::size_t at);

  private:
    // The C library's shift state on Linux; the Windows console is set to UTF-8, which has none.
    [[maybe_unused]] std::mbstate_t state_{};
};

// Writes characters in the console's encoding.
class ConsoleEncoder {
  public:
    // Appends `c`; false (and nothing appended) when the encoding has no such character.
    bool append(std::string& out, char32_t c);

  private:
    [[maybe_unused]] std::mbstate_t state_{};  // as the decoder's
};

// The encoding's own list of control characters (besides C0, DEL and C1 it may name the line
// and paragraph separators).
bool consoleCallsControl(char32_t c);

// Columns `c` takes on the console, or -1 when that is not known.
int consoleColumns(char32_t c);

}  // namespace xmcli
