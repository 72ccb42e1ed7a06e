/*
 * Decodes UTF-8 one code point at a time and encodes code points back into it. The caller's index
 * `at` carries the position from call to call and moves forward by at least one byte each time, so
 * a loop over ill-formed text still ends.
 */
#include "cli/utf8.h"

namespace xmcli {

bool nextUtf8Valid(std::string_view text, std::size_t& at, char32_t& c) {
    // Read unchecked, so `at` must be below the text's size.
    const auto lead = static_cast<unsigned char>(text[at++]);
    c = kReplacementCharacter;
    if (lead < 0x80) {
        c = lead;
        return true;
    }
    std::size_t extra = 0;
    char32_t value = 0;
    // The second byte's range excludes overlong forms (E0, F0), surrogates (ED) and code
    // points above U+10FFFF (F4).
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        value = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        value = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    for (std::size_t k = 0; k < extra; ++k) {
        if (at >= text.size()) return false;
        const auto next = static_cast<unsigned char>(text[at]);
        // The byte that does not fit stays unread and starts the next call: E2 82 41 gives one
        // U+FFFD, then 'A'.
        if (next < low || next > high) return false;
        value = value << 6 | (next & 0x3Fu);
        ++at;
        low = 0x80;
        high = 0xBF;
    }
    c = value;
    return true;
}

char32_t nextUtf8(std::string_view text, std::size_t& at) {
    char32_t c = 0;
    // The result can be dropped, since `c` holds U+FFFD after a failure.
    nextUtf8Valid(text, at, c);
    return c;
}

// Expects a valid code point, as none is refused here: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace xmcli
