/*
 * Turns a number into text in two stages: the magnitude is first rounded to decimal digits and an
 * exponent, then those digits are laid out in fixed or exponent notation. Both layouts work on the
 * rounded digits, so no second rounding occurs. Infinities, NaN and zero are answered before that,
 * and the minus sign is added last.
 */
#include "calc/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace mekanor::calc {

namespace {

constexpr int kSignificantDigits = 15;
// Fixed notation covers decimal exponents -4 <= e <= 14 (0,0001 .. 999999999999999).
constexpr int kLowestFixedExponent = -4;
constexpr int kHighestFixedExponent = kSignificantDigits - 1;

// The value rounded to 15 significant digits: its digits without trailing zeros and the
// decimal exponent of the first one (value = d.ddd x 10^exponent).
struct RoundedDigits {
    std::string digits;
    int exponent = 0;
};

RoundedDigits roundToSignificant(long double magnitude) {
    char buffer[64];
    // The precision counts digits after the point, hence one less than the total. Rounding comes
    // before the choice of notation: 999999999999999.9 becomes 1.00000000000000e+15, has exponent
    // 15 and is written 1E15.
    std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, magnitude);
    RoundedDigits rounded;
    const char* p = buffer;
    // Skipping every non-digit drops the decimal point, whatever character the C locale uses for
    // it.
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            rounded.digits.push_back(*p);
        }
    }
    rounded.exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
    while (rounded.digits.size() > 1 && rounded.digits.back() == '0') {
        rounded.digits.pop_back();
    }
    return rounded;
}

std::u16string asText(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// With a comma as separator, digits 5 and exponent -2 give 0,05; 15 and 3 give 1500; 125 and 1
// give 12,5.
std::u16string fixedText(const RoundedDigits& r, std::u16string_view separator) {
    const std::u16string digits = asText(r.digits);
    if (r.exponent < 0) {
        std::u16string text = u"0";
        text += separator;
        text.append(static_cast<std::size_t>(-r.exponent - 1), u'0');
        return text + digits;
    }
    const auto integerDigits = static_cast<std::size_t>(r.exponent) + 1;
    if (digits.size() <= integerDigits) {
        return digits + std::u16string(integerDigits - digits.size(), u'0');
    }
    std::u16string text = digits.substr(0, integerDigits);
    text += separator;
    return text + digits.substr(integerDigits);
}

std::u16string exponentText(const RoundedDigits& r, std::u16string_view separator) {
    const std::u16string digits = asText(r.digits);
    std::u16string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += separator;
        text += digits.substr(1);
    }
    // to_string writes a minus sign but no plus and no padding, hence 1E-7 and 1,5E20.
    return text + u'E' + asText(std::to_string(r.exponent));
}

std::u16string nonFiniteText(long double value) {
    if (std::isnan(value)) {
        return u"NAN";
    }
    return value < 0 ? u"-INF" : u"INF";
}

}  // namespace

std::u16string formatNumber(long double value, std::u16string_view decimalSeparator) {
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    if (value == 0) {
        return u"0";
    }
    const RoundedDigits rounded = roundToSignificant(std::fabs(value));
    const bool fixed = rounded.exponent >= kLowestFixedExponent && rounded.exponent <= kHighestFixedExponent;
    const std::u16string text =
        fixed ? fixedText(rounded, decimalSeparator) : exponentText(rounded, decimalSeparator);
    return value < 0 ? u'-' + text : text;
}

}  // namespace mekanor::calc
