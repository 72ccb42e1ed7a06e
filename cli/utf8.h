#pragma once
// UTF-8 read and written by hand: JSON output is UTF-8 whatever the console's encoding, and on
// Windows every text the tool handles (its arguments, file names, what it prints) is UTF-8.

#include <string>
#include <string_view>

namespace xmcli {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at `at`, moving `at` past it. An ill-formed sequence (a stray byte, an
// overlong form, a surrogate, a code point above U+10FFFF) gives U+FFFD and moves past its
// longest start that could still have been well-formed (at least one byte), so that each one
// is replaced once.
char32_t nextUtf8(std::string_view text, std::size_t& at);

// True when the sequence at `at` is well-formed; `at` moves past it either way, as nextUtf8
// moves it.
bool nextUtf8Valid(std::string_view text, std::size_t& at, char32_t& c);

void appendUtf8(std::string& out, char32_t c);

}  // namespace xmcli
