#pragma once
// The system's side of the saved file's character set (one file per system): the user's
// character set, and converting text into a named one. Internal to the calculator library;
// encodeBaseText() in codeset_encoding.cpp decides what is written.

#include <optional>
#include <string>
#include <string_view>

namespace mekanor::calc {

// Sets the C library's locale from the environment and names the character set saves use:
// savingCodeset() of the locale on Linux, the ANSI code page on Windows ("CP1251", or "UTF-8"
// for code page 65001).
std::string systemCodeset();

// `text` in `codeset`, or nullopt when the system does not know the set or the set lacks a
// character of the text. An unpaired surrogate, which is no character, is written "?".
std::optional<std::string> encodeInCodeset(std::u16string_view text, std::string_view codeset);

}  // namespace mekanor::calc
