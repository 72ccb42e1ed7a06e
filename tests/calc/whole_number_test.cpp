/*
 * Runs toWholeNumber over two tables: texts it must convert, with their values, and texts it must
 * refuse with a ConversionError that quotes the text unchanged.
 */
#include "calc/whole_number.h"
#include "calc/errors.h"
#include "calc/utf_text.h"

#include <gtest/gtest.h>

namespace mekanor::calc {
namespace {

struct GoodCase {
    const char16_t* text;
    int value;
};

TEST(WholeNumber, ConvertsDecimalIntegers) {
    // Leading blanks, one sign and leading zeros are accepted. The smallest int is written as a
    // subtraction because 2147483648 doesn't fit an int literal.
    const GoodCase cases[] = {
        {u"0", 0},
        {u"20", 20},
        {u"+7", 7},
        {u"-5", -5},
        {u"   12", 12},
        {u"007", 7},
        {u"-0", 0},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"  -3", -3},
    };
    for (const GoodCase& c : cases) {
        const std::u16string text = c.text;
        SCOPED_TRACE(toUtf8(text));
        EXPECT_EQ(toWholeNumber(text), c.value);
    }
}

TEST(WholeNumber, RejectsAnythingElseNamingTheText) {
    // Blanks may lead but not trail, and a leading tab is refused. 2147483648 and -2147483649 lie
    // one past either end of int. Digits of other scripts don't count as digits.
    const char16_t* const cases[] = {
        u"",     u" ",   u"+",    u"-",        u"12 ", u"1 2",        u"1.5",         u"1,5",
        u"abc",  u"5%",  u"\t5",  u"- 5",      u"+-5", u"2147483648", u"-2147483649", u"99999999999999999999",
        u"0x10", u"$10", u"１２", u"20\u00A0", u"٣",
    };
    for (const char16_t* raw : cases) {
        const std::u16string text = raw;
        SCOPED_TRACE(toUtf8(text));
        try {
            toWholeNumber(text);
            ADD_FAILURE() << "converted";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.text(), text);
            EXPECT_EQ(error.message(), u"'" + text + u"' is not a valid integer value");
            EXPECT_EQ(error.what(), "'" + toUtf8(text) + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace mekanor::calc
