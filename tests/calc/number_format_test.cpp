/*
 * Pins down how numbers become text and how typed text becomes numbers, with the decimal separator
 * passed in on each call. Fixed tables hold the expected results, a round trip feeds formatted
 * text back to the parser, and a random run measures the parser against std::from_chars. The tests
 * share only constants, so they can run in any order.
 */
#include "calc/number_format.h"
#include "calc/utf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace mekanor::calc {
namespace {

constexpr std::u16string_view kComma = u",";
constexpr std::u16string_view kPoint = u".";

// The text with "," replaced by ".".
std::u16string withPoint(std::string_view comma) {
    // Widens byte by byte, which is right only while the expected texts stay plain ASCII.
    std::u16string text(comma.begin(), comma.end());
    std::replace(text.begin(), text.end(), u',', u'.');
    return text;
}

struct FormatCase {
    long double value;
    const char* comma;  // expected text with "," as the separator
};

// At most 15 significant digits are kept, and the exponent form starts at 1E15 and, for small
// values, somewhere below 0,0001. The last case is 2147483647 + 1932735283,2 = 4080218930,2, past
// the 32-bit range.
TEST(NumberFormat, GeneralFormatWithFifteenDigits) {
    const FormatCase cases[] = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {19.0L, "19"},
        {9.9L, "9,9"},
        {-2.5L, "-2,5"},
        {100.0L, "100"},
        {0.1L + 0.2L, "0,3"},
        {1.0L / 3.0L, "0,333333333333333"},
        {2.0L / 3.0L, "0,666666666666667"},
        {123456789012345.0L, "123456789012345"},
        {999999999999999.0L, "999999999999999"},
        {9999999999999999.0L, "1E16"},  // rounds up to 16 digits before the separator
        {1e15L, "1E15"},
        {1.5e20L, "1,5E20"},
        {-1.25e100L, "-1,25E100"},
        {0.0001L, "0,0001"},
        {0.00012345L, "0,00012345"},
        {0.00005L, "5E-5"},
        {1e-7L, "1E-7"},
        {2147483647.0L + 2147483648.0L * 0.9L, "4080218930,2"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.comma);
        EXPECT_EQ(toUtf8(formatNumber(c.value, kComma)), c.comma);
        EXPECT_EQ(formatNumber(c.value, kPoint), withPoint(c.comma));
    }
}

TEST(NumberFormat, NonFiniteValuesHaveNames) {
    EXPECT_EQ(formatNumber(std::numeric_limits<long double>::infinity(), kComma), u"INF");
    EXPECT_EQ(formatNumber(-std::numeric_limits<long double>::infinity(), kComma), u"-INF");
    EXPECT_EQ(formatNumber(std::numeric_limits<long double>::quiet_NaN(), kComma), u"NAN");
}

TEST(NumberFormat, ExponentFormReadsBack) {
    // The largest value stops short of the double maximum, 1.7976931348623157e308, which 15 digits
    // would round up to 1,79769313486232E308, too big to read back.
    const double values[] = {
        1e15, 1.5e20, -3.25e-9, 1e300, 5e-5, 4.9406564584124654e-324, 1.79769313486231e308, 123456.789};
    for (const double value : values) {
        SCOPED_TRACE(value);
        for (const std::u16string_view separator : {kComma, kPoint}) {
            const std::u16string text = formatNumber(value, separator);
            const auto back = parseLocaleNumber(text, separator);
            ASSERT_TRUE(back.has_value()) << toUtf8(text);
            // Rounding to 15 digits shifts a value by at most 5e-15 of itself. For 4.9e-324 the
            // tolerance underflows to 0, so that one must come back exactly.
            EXPECT_NEAR(*back, value, std::fabs(value) * 1e-14) << toUtf8(text);
        }
    }
}

struct ParseCase {
    const char16_t* text;
    std::optional<double> value;  // with "," as the separator
};

// An empty value means the text is refused. Too small a number reads as 0, while too large a one,
// 1E400, is refused.
TEST(NumberFormat, ParsesLocaleNumbersOnly) {
    const ParseCase cases[] = {
        {u"19", 19.0},    {u"-19", -19.0},   {u"+4", 4.0},     {u"9,9", 9.9},      {u"0,5", 0.5},
        {u",5", 0.5},     {u"5,", 5.0},      {u"1E3", 1000.0}, {u"1,5e-2", 0.015}, {u"2E+2", 200.0},
        {u"1E-400", 0.0}, {u"-1E-400", 0.0}, {u"9.9", {}},     {u"", {}},          {u"-", {}},
        {u",", {}},       {u"1,2,3", {}},    {u"5 ", {}},      {u" 5", {}},        {u"5%", {}},
        {u"1E", {}},      {u"1E+", {}},      {u"E5", {}},      {u"1E400", {}},     {u"0x10", {}},
        {u"inf", {}},     {u"nan", {}},      {u"１", {}},      {u"1 000", {}},     {u"--1", {}},
    };
    for (const ParseCase& c : cases) {
        const std::u16string_view text = c.text;
        SCOPED_TRACE(toUtf8(text));
        // An empty optional never equals 0.0, so a refusal cannot pass for a zero. The sign of
        // -1E-400 goes unchecked, as -0.0 == 0.0.
        EXPECT_EQ(parseLocaleNumber(text, kComma), c.value);
    }
    EXPECT_EQ(parseLocaleNumber(u"9.9", kPoint), 9.9);
    EXPECT_EQ(parseLocaleNumber(u"9,9", kPoint), std::nullopt);
}

// Short decimals take a shortcut past the general conversion; both must give the correctly
// rounded double.
TEST(NumberFormat, ParsingRoundsCorrectlyForAnyDigitCount) {
    // The fixed seed repeats the same texts on every run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const int integerDigits = static_cast<int>(random() % 12);
        const int fractionDigits = static_cast<int>(random() % 12);
        std::string text;
        for (int d = 0; d < integerDigits + fractionDigits; ++d) {
            // The point goes in just before the first fraction digit: counts 2 and 3 give
            // "12.345", 0 and 2 give ".45", 2 and 0 give "12".
            if (d == integerDigits) {
                text += '.';
            }
            text += static_cast<char>('0' + random() % 10);
        }
        if (text.empty() || text == ".") {
            continue;
        }
        // Exponents run from -30 to 29, so with at most 11 digits on either side no value
        // overflows or underflows a double.
        if (random() % 4 == 0) {
            text += 'e' + std::to_string(static_cast<int>(random() % 60) - 30);
        }
        double expected = 0;
        // Reads the text while it still has its point, the only separator from_chars knows.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        std::u16string local(text.begin(), text.end());
        std::replace(local.begin(), local.end(), u'.', u',');
        SCOPED_TRACE(text);
        ASSERT_EQ(parseLocaleNumber(local, kComma), expected);
    }
}

}  // namespace
}  // namespace mekanor::calc
