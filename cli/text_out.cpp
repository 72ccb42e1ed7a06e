#include "cli/text_out.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace xmcli {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// C0, DEL and C1: the code points a terminal may take as commands. The locale's own list is
// asked too (it has the line and paragraph separators).
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || std::iswcntrl(static_cast<wint_t>(c)) != 0;
}

void appendByteEscape(std::string& out, unsigned char byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    out += escaped;
}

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

// The code point at `at`, moving `at` past it. An ill-formed sequence gives U+FFFD and moves
// past its longest start that could still have been well-formed (at least one byte), so that
// each one is replaced once. The second byte's range excludes overlong forms (E0, F0),
// surrogates (ED) and code points above U+10FFFF (F4).
char32_t nextUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t value = 0;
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
        return kReplacement;
    }
    for (std::size_t k = 0; k < extra; ++k) {
        if (at >= text.size()) return kReplacement;
        const auto next = static_cast<unsigned char>(text[at]);
        if (next < low || next > high) return kReplacement;
        value = value << 6 | (next & 0x3Fu);
        ++at;
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

void appendJson(std::string& out, char32_t c) {
    // Besides controls, the line and paragraph separators are escaped: JavaScript reads them
    // as line ends inside a string.
    if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (isControl(c) || c == 0x2028 || c == 0x2029) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        out += escaped;
    } else {
        appendUtf8(out, c);
    }
}

}  // namespace

void useUserLocale() {
    std::setlocale(LC_CTYPE, "");
}

std::string displayText(std::string_view bytes) {
    std::string out;
    std::mbstate_t state{};
    std::size_t at = 0;
    while (at < bytes.size()) {
        wchar_t wide = 0;
        const std::size_t used = std::mbrtowc(&wide, bytes.data() + at, bytes.size() - at, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
            appendByteEscape(out, static_cast<unsigned char>(bytes[at++]));
            state = std::mbstate_t{};
            continue;
        }
        const std::size_t length = used == 0 ? 1 : used;  // 0: a NUL byte
        const std::string_view character = bytes.substr(at, length);
        if (isControl(static_cast<char32_t>(wide))) {
            for (const char byte : character) appendByteEscape(out, static_cast<unsigned char>(byte));
        } else {
            out += character;
        }
        at += length;
    }
    return out;
}

std::string printableText(std::string_view latin1) {
    std::string out;
    std::mbstate_t state{};
    char encoded[MB_LEN_MAX];
    for (const char byte : latin1) {
        const auto c = static_cast<unsigned char>(byte);
        if (isControl(c)) {
            out += '.';
            continue;
        }
        const std::size_t length = std::wcrtomb(encoded, static_cast<wchar_t>(c), &state);
        if (length == static_cast<std::size_t>(-1)) {
            out += '?';
            state = std::mbstate_t{};
        } else {
            out.append(encoded, length);
        }
    }
    return out;
}

std::string jsonText(std::string_view latin1) {
    std::string out = "\"";
    for (const char byte : latin1) appendJson(out, static_cast<unsigned char>(byte));
    return out + "\"";
}

std::string jsonUtf8(std::string_view bytes) {
    std::string out = "\"";
    for (std::size_t at = 0; at < bytes.size();) appendJson(out, nextUtf8(bytes, at));
    return out + "\"";
}

}  // namespace xmcli
