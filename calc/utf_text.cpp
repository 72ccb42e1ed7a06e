#include "calc/utf_text.h"

#include <memory>

namespace mekanor::calc {

namespace {

bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void appendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    const char32_t offset = codePoint - 0x10000;
    out += static_cast<char16_t>(0xD800 + (offset >> 10));
    out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
}

// One UTF-8 sequence at `bytes[pos]`: its code point and length, or U+FFFD and 1 for a bad byte
// (a stray continuation, a truncated or overlong sequence, a surrogate or a value past U+10FFFF).
CodePoint utf8At(std::string_view bytes, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, lowest = 0x10000;
    } else {
        return {kReplacementCharacter, 1};
    }
    if (pos + length > bytes.size()) {
        return {kReplacementCharacter, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return {kReplacementCharacter, 1};
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || isSurrogate(value)) {
        return {kReplacementCharacter, 1};
    }
    return {value, length};
}

}  // namespace

bool isSurrogate(char32_t value) {
    return value >= 0xD800 && value <= 0xDFFF;
}

CodePoint codePointAt(std::u16string_view text, std::size_t pos) {
    const char32_t unit = text[pos];
    if (isHighSurrogate(unit) && pos + 1 < text.size() && isLowSurrogate(text[pos + 1])) {
        return {0x10000 + ((unit - 0xD800) << 10) + (text[pos + 1] - 0xDC00), 2};
    }
    return {unit, 1};
}

namespace {

char* writeUtf8(char* out, char32_t codePoint) {
    if (isSurrogate(codePoint)) {
        *out++ = '?';
    } else if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

}  // namespace

// One tight pass into a buffer of the largest size (3 bytes a unit), left unfilled, then one
// copy of what was written: a base can be a million lines, and growing the string byte by byte
// costs several times the conversion itself.
std::string toUtf8(std::u16string_view text) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(text.size() * 3);
    char* write = buffer.get();
    for (std::size_t pos = 0; pos < text.size();) {
        const char16_t unit = text[pos];
        if (unit < 0x80) {  // ASCII digits, blanks, hyphens
            *write++ = static_cast<char>(unit);
            ++pos;
        } else if (unit < 0x800) {  // Cyrillic, Latin-1
            *write++ = static_cast<char>(0xC0 | (unit >> 6));
            *write++ = static_cast<char>(0x80 | (unit & 0x3F));
            ++pos;
        } else {
            const CodePoint point = codePointAt(text, pos);
            write = writeUtf8(write, point.value);
            pos += point.units;
        }
    }
    return std::string(buffer.get(), write);
}

std::u16string fromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const CodePoint point = utf8At(bytes, pos);
        appendUtf16(out, point.value);
        pos += point.units;
    }
    return out;
}

}  // namespace mekanor::calc
