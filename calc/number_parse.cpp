// Reading numbers back from the bonus base in the locale's format.
#include "calc/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace mekanor::calc {

namespace {

// The pieces of a number text; the views hold ASCII digits only.
struct NumberParts {
    bool negative = false;
    std::u16string_view integerDigits;
    std::u16string_view fractionDigits;
    long long exponent = 0;  // saturated far beyond any double's range
};

constexpr long long kExponentLimit = 1'000'000'000;

// Digits of other scripts are refused, since the code below computes digit - u'0'.
bool isAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Returns the run of digits at pos, possibly empty, as a view into text, and leaves pos just past
// it; NumberParts must therefore not outlive the parsed text.
std::u16string_view takeDigits(std::u16string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && isAsciiDigit(text[pos])) {
        ++pos;
    }
    return text.substr(start, pos - start);
}

bool takeSign(std::u16string_view text, std::size_t& pos) {
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        return text[pos++] == u'-';
    }
    return false;
}

// Returns false only when an E has no digits after it, as in 1E or 1E+; without an E, exponent
// keeps its 0.
bool takeExponent(std::u16string_view text, std::size_t& pos, long long& exponent) {
    if (pos >= text.size() || (text[pos] != u'E' && text[pos] != u'e')) {
        return true;  // no exponent part
    }
    ++pos;
    const bool negative = takeSign(text, pos);
    const std::u16string_view digits = takeDigits(text, pos);
    for (const char16_t digit : digits) {
        // Capping after each digit keeps the next product within long long, however many exponent
        // digits there are.
        exponent = std::min(exponent * 10 + (digit - u'0'), kExponentLimit);
    }
    exponent = negative ? -exponent : exponent;
    return !digits.empty();
}

// sign, digits, [separator digits], [E sign digits], and nothing else; some digit required.
std::optional<NumberParts> scanNumber(std::u16string_view text, std::u16string_view separator) {
    NumberParts parts;
    std::size_t pos = 0;
    parts.negative = takeSign(text, pos);
    parts.integerDigits = takeDigits(text, pos);
    // An empty separator would match anywhere, so it is ruled out first; with one, a number can
    // have no fraction.
    if (!separator.empty() && text.substr(pos).starts_with(separator)) {
        pos += separator.size();
        parts.fractionDigits = takeDigits(text, pos);
    }
    // Either side may be empty: with a comma as separator, "5," and ",5" pass, while a lone comma
    // or "E5" does not.
    if (parts.integerDigits.empty() && parts.fractionDigits.empty()) {
        return std::nullopt;
    }
    if (!takeExponent(text, pos, parts.exponent) || pos != text.size()) {
        return std::nullopt;
    }
    return parts;
}

std::u16string_view withoutLeadingZeros(std::u16string_view digits) {
    std::size_t first = 0;
    while (first < digits.size() && digits[first] == u'0') {
        ++first;
    }
    return digits.substr(first);
}

// Up to 15 significant digits and a power of ten within 10^22 are exact doubles, so one
// multiplication or division rounds correctly: no general conversion needed for the usual
// "19" or "9,9".
constexpr std::size_t kExactDigits = 15;
constexpr int kExactPowers = 23;
constexpr std::array<double, kExactPowers> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Handles short numbers by reading all digits as one integer and scaling it by a power of ten. For
// 9,9 the mantissa is 99 and the power -1, so the result is 99 / 10. Gives nullopt when the digit
// count or the power is outside the exact range, which leaves the number to generalValue.
std::optional<double> exactShortValue(const NumberParts& parts) {
    const std::u16string_view integerDigits = withoutLeadingZeros(parts.integerDigits);
    // Leading zeros do not count toward the limit: 0,05 has one significant digit. Zeros after the
    // first non-zero digit do count.
    const std::u16string_view significant =
        integerDigits.empty() ? withoutLeadingZeros(parts.fractionDigits) : integerDigits;
    const std::size_t digitCount =
        significant.size() + (integerDigits.empty() ? 0 : parts.fractionDigits.size());
    const long long power = parts.exponent - static_cast<long long>(parts.fractionDigits.size());
    if (digitCount > kExactDigits || power >= kExactPowers || power <= -kExactPowers) {
        return std::nullopt;
    }
    // At most 15 digits follow the leading zeros, so the mantissa stays below 10^15 and fits both
    // uint64_t and a double exactly.
    std::uint64_t mantissa = 0;
    for (std::u16string_view digits : {parts.integerDigits, parts.fractionDigits}) {
        for (const char16_t digit : digits) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(digit - u'0');
        }
    }
    const auto magnitude = static_cast<double>(mantissa);
    // A negative power divides, because 10^-n has no exact double while the table's 10^n has.
    const double value = power < 0 ? magnitude / kPowersOfTen[static_cast<std::size_t>(-power)]
                                   : magnitude * kPowersOfTen[static_cast<std::size_t>(power)];
    return parts.negative ? -value : value;
}

// Decimal exponent of the first non-zero digit (0 when every digit is zero).
long long leadingExponent(const NumberParts& parts) {
    const std::u16string_view integerDigits = withoutLeadingZeros(parts.integerDigits);
    if (!integerDigits.empty()) {
        return static_cast<long long>(integerDigits.size()) - 1 + parts.exponent;
    }
    const std::u16string_view fraction = withoutLeadingZeros(parts.fractionDigits);
    if (fraction.empty()) {
        return 0;
    }
    // For 0,05 one zero is dropped from the fraction, giving -1 - 1 = -2.
    return -static_cast<long long>(parts.fractionDigits.size() - fraction.size()) - 1 + parts.exponent;
}

// Rewrites the parts in the form from_chars reads: a point for the locale's separator, no plus
// sign, and a leading 0 so that ,5 becomes 0.5e0.
std::optional<double> generalValue(const NumberParts& parts) {
    std::string text = parts.negative ? "-0" : "0";
    text.append(parts.integerDigits.begin(), parts.integerDigits.end());
    text += '.';
    text.append(parts.fractionDigits.begin(), parts.fractionDigits.end());
    text += 'e' + std::to_string(parts.exponent);
    double value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (error == std::errc() && end == last) {
        return value;
    }
    // Out of range: an underflow reads as zero, an overflow does not convert.
    if (error == std::errc::result_out_of_range && leadingExponent(parts) < 0) {
        // from_chars reports both directions with the same error, so the leading exponent decides:
        // 1E-400 has -400 and gives zero, 1E400 has 400 and gives nullopt.
        return parts.negative ? -0.0 : 0.0;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> parseLocaleNumber(std::u16string_view text, std::u16string_view decimalSeparator) {
    const std::optional<NumberParts> parts = scanNumber(text, decimalSeparator);
    if (!parts) {
        return std::nullopt;
    }
    if (const std::optional<double> exact = exactShortValue(*parts)) {
        return exact;
    }
    return generalValue(*parts);
}

}  // namespace mekanor::calc
