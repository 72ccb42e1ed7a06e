#include "cli/text_out.h"

#include "cli/console_text.h"
#include "cli/utf8.h"

namespace xmcli {
namespace {

// C0, DEL and C1: the code points a terminal may take as commands. The console encoding's own
// list is asked too (it has the line and paragraph separators).
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || consoleCallsControl(c);
}

void appendByteEscape(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xFu];
}

// "\uXXXX" for one UTF-16 code unit.
void appendJsonEscape(std::string& out, char16_t unit) {
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[unit >> shift & 0xFu];
}

void appendJson(std::string& out, char32_t c) {
    // Besides controls, the line and paragraph separators are escaped: JavaScript reads them
    // as line ends inside a string. A code point beyond the 16-bit range is written as the
    // surrogate pair JSON spells it with.
    if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (isControl(c) || c == 0x2028 || c == 0x2029) {
        if (c < 0x10000) {
            appendJsonEscape(out, static_cast<char16_t>(c));
        } else {
            appendJsonEscape(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            appendJsonEscape(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    } else {
        appendUtf8(out, c);
    }
}

}  // namespace

std::string displayText(std::string_view bytes) {
    std::string out;
    ConsoleDecoder decoder;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ConsoleDecoder::Character next = decoder.next(bytes, at);
        if (next.length == 0) {
            appendByteEscape(out, static_cast<unsigned char>(bytes[at++]));
            continue;
        }
        const std::string_view character = bytes.substr(at, next.length);
        if (isControl(next.code)) {
            for (const char byte : character) appendByteEscape(out, static_cast<unsigned char>(byte));
        } else {
            out += character;
        }
        at += next.length;
    }
    return out;
}

std::string printableText(std::string_view latin1) {
    std::string out;
    ConsoleEncoder encoder;
    for (const char byte : latin1) {
        const auto c = static_cast<unsigned char>(byte);
        if (isControl(c)) {
            out += '.';
        } else if (!encoder.append(out, c)) {
            out += '?';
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
