#include "cli/text_out.h"

#include <cstdio>

namespace xmcli {
namespace {

void appendLatin1(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// Lead bytes and continuation bytes in the right places (enough to tell UTF-8 from Latin-1).
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
        } else if (c >= 0x80) {
            return false;
        }
        if (extra > text.size() - i - 1) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

std::string jsonLiteral(std::string_view utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char ch : bytes) appendLatin1(out, static_cast<unsigned char>(ch));
    return out;
}

}  // namespace

std::string printableText(std::string_view bytes) {
    std::string out;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        appendLatin1(out, isControl(c) ? '.' : c);
    }
    return out;
}

std::string jsonText(std::string_view bytes) {
    return jsonLiteral(latin1ToUtf8(bytes));
}

std::string jsonFileName(std::string_view bytes) {
    return jsonLiteral(isValidUtf8(bytes) ? std::string(bytes) : latin1ToUtf8(bytes));
}

}  // namespace xmcli
