/*
 * Reads a UTF-16 text as a signed 32-bit number in one pass: spaces, at most one sign, then digits
 * up to the end.
 */
#include "calc/whole_number.h"

#include "calc/errors.h"

#include <cstdint>
#include <limits>

namespace mekanor::calc {

namespace {

bool isAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

int toWholeNumber(std::u16string_view text) {
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size && text[pos] == u' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < size && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    // Stops "", "  " and "-", for which the digit loop would run zero times and give 0.
    if (pos == size) {
        throw ConversionError(text);
    }
    // Magnitude limit: 2^31 for a negative number, 2^31 - 1 otherwise.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; pos < size; ++pos) {
        if (!isAsciiDigit(text[pos])) {
            throw ConversionError(text);
        }
        magnitude = magnitude * 10 + (text[pos] - u'0');
        // Checked after each digit: magnitude stays at most 2^31 before the next multiplication,
        // so even a very long text cannot overflow 64 bits.
        if (magnitude > limit) {
            throw ConversionError(text);
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace mekanor::calc
