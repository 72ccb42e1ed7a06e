#pragma once
// Conversions between the calculator's UTF-16 text (what the windows hand over) and UTF-8 (error
// messages, file names, files). An unpaired surrogate, which is no character, becomes "?", as
// Qt's conversion writes it; a byte sequence that is not UTF-8 becomes one U+FFFD per bad byte.

#include <string>
#include <string_view>

namespace mekanor::calc {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point at `text[pos]` and the number of UTF-16 units it takes (1 or 2). An unpaired
// surrogate gives itself, one unit long, so that a caller can tell it is no character.
struct CodePoint {
    char32_t value;
    std::size_t units;
};
CodePoint codePointAt(std::u16string_view text, std::size_t pos);
bool isSurrogate(char32_t value);

std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view bytes);

}  // namespace mekanor::calc
