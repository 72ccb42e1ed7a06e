#pragma once
// A compile-time check that a fixed text quotes a limit: a message written as a literal names a
// number that a constant holds, and `static_assert(XmTextQuotes(text, constant))` keeps the two
// together.

#include <cstddef>
#include <cstdint>
#include <string_view>

// True when `text` holds `number` in decimal as a whole number (no digit right before or after).
constexpr bool XmTextQuotes(std::string_view text, std::uint64_t number) {
    char digits[20]{};
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t at = 0; at + count <= text.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < count && same; ++i) same = text[at + i] == digits[count - 1 - i];
        const bool wholeNumber =
            (at == 0 || !isDigit(text[at - 1])) && (at + count == text.size() || !isDigit(text[at + count]));
        if (same && wholeNumber) return true;
    }
    return false;
}

static_assert(XmTextQuotes("above 64 channels", 64) && XmTextQuotes("64", 64) &&
              !XmTextQuotes("above 640", 64) && !XmTextQuotes("1064", 64) && XmTextQuotes("at most 0", 0));

// True when `text` holds `tenths` / 10 written with one decimal, as "22369.6" for 223696.
constexpr bool XmTextQuotesTenths(std::string_view text, std::uint64_t tenths) {
    char digits[24]{};
    std::size_t at = sizeof digits;
    digits[--at] = static_cast<char>('0' + tenths % 10);
    digits[--at] = '.';
    tenths /= 10;
    do {
        digits[--at] = static_cast<char>('0' + tenths % 10);
        tenths /= 10;
    } while (tenths != 0);
    return text.find(std::string_view(digits + at, sizeof digits - at)) != std::string_view::npos;
}

static_assert(XmTextQuotesTenths("at most 22369.6 s", 223696) && XmTextQuotesTenths("6.2 hours", 62) &&
              XmTextQuotesTenths("0.5", 5) && !XmTextQuotesTenths("22369.5", 223696));
