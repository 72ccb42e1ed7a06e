#pragma once
// Texts made safe to print. Nothing that comes from outside the program (a file name, a word of
// the command line, a module's title or instrument names) may reach a terminal with a control
// character in it (C0, DEL or C1 could move the cursor, retitle the window or worse), and JSON
// is always valid UTF-8.

#include <string>
#include <string_view>

#include "cli/console_text.h"

namespace xmcli {

// A file name, or any text the user or the system gave, as the user's locale shows it:
// characters the locale decodes and can print pass through as they are; control characters
// and bytes the locale cannot decode are shown as \xHH, byte by byte. Text already shown this
// way passes through unchanged.
std::string displayText(std::string_view bytes);

// A text from a module file (8-bit text, read as Latin-1) for a terminal or a log, in the
// locale's encoding: control characters are shown as '.', characters the locale lacks as '?'.
std::string printableText(std::string_view latin1);

// JSON string literals, quotes included, strictly valid UTF-8: control characters (C0, DEL,
// C1) are \u escapes. jsonText reads module texts as Latin-1; jsonUtf8 reads file names and
// the program's own messages as UTF-8, each ill-formed sequence (a stray byte, an overlong
// form, a surrogate, a code point above U+10FFFF) becoming U+FFFD.
std::string jsonText(std::string_view latin1);
std::string jsonUtf8(std::string_view bytes);

}  // namespace xmcli
