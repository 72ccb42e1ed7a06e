// What mekanor-xm prints of texts it did not write itself: file names as the user's locale
// shows them, module texts with their control characters replaced, JSON that is valid UTF-8
// whatever bytes it was given.

#include "cli/text_out.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "tests/player/xm_writer.h"

namespace {

struct TextCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

std::string CaseName(const ::testing::TestParamInfo<TextCase>& info) {
    return xmtest::caseName(info.param.name);
}

// A locale chosen for one test, the earlier one back afterwards.
class InLocale {
  public:
    explicit InLocale(const char* name) : saved_(std::setlocale(LC_CTYPE, nullptr)) {
        EXPECT_NE(std::setlocale(LC_CTYPE, name), nullptr) << name;
    }
    ~InLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }

  private:
    std::string saved_;
};

// File names and messages read as UTF-8: each ill-formed sequence is one U+FFFD (EF BF BD).
const TextCase kJsonUtf8Cases[] = {
    {"plain ASCII", "song.xm", "\"song.xm\""},
    {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
    {"Cyrillic kept", "\xd0\x91\xd0\xb0\xd0\xb7\xd0\xb0.xm", "\"\xd0\x91\xd0\xb0\xd0\xb7\xd0\xb0.xm\""},
    {"four-byte kept", "\xf0\x9f\x8e\xb5", "\"\xf0\x9f\x8e\xb5\""},
    {"C0 and DEL escaped", std::string("a\x1b[2J\x7f\0z", 8), "\"a\\u001b[2J\\u007f\\u0000z\""},
    {"C1 escaped",
     "\xc2\x9b"
     "31m",
     "\"\\u009b31m\""},
    {"line separator escaped", "a\xe2\x80\xa8z", "\"a\\u2028z\""},
    {"stray continuation byte", "a\x80z", "\"a\xef\xbf\xbdz\""},
    {"Latin-1 byte", "caf\xe9.xm", "\"caf\xef\xbf\xbd.xm\""},
    {"overlong slash", "\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
    {"overlong three-byte", "\xe0\x80\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    {"surrogate", "\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    {"above U+10FFFF", "\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    {"F5 lead", "\xf5\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
    {"cut short at the end", "ab\xe2\x82", "\"ab\xef\xbf\xbd\""},
    {"cut short before ASCII", "\xe2\x82z", "\"\xef\xbf\xbdz\""},
};

class JsonUtf8Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(JsonUtf8Test, IsValidUtf8WithControlsEscaped) {
    EXPECT_EQ(xmcli::jsonUtf8(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, JsonUtf8Test, ::testing::ValuesIn(kJsonUtf8Cases), CaseName);

// Module texts are 8-bit Latin-1: every byte is a character, C1 bytes are controls too.
TEST(JsonText, ReadsModuleTextsAsLatin1) {
    EXPECT_EQ(xmcli::jsonText("Tracker\xe9 \x9b\x1b"), "\"Tracker\xc3\xa9 \\u009b\\u001b\"");
}

// On a UTF-8 terminal: names show as they are, controls and undecodable bytes as \xHH.
const TextCase kDisplayCases[] = {
    {"Cyrillic kept", "\xd0\x91\xd0\xb0\xd0\xb7\xd0\xb0.xm", "\xd0\x91\xd0\xb0\xd0\xb7\xd0\xb0.xm"},
    {"escape sequence", "a\x1b[2Jb", "a\\x1b[2Jb"},
    {"C1 as its two bytes",
     "a\xc2\x9b"
     "b",
     "a\\xc2\\x9bb"},
    {"DEL and NUL", std::string("\x7f\0", 2), "\\x7f\\x00"},
    {"newline", "a\nb", "a\\x0ab"},
    {"Latin-1 byte", "caf\xe9", "caf\\xe9"},
    {"already shown", "a\\x1bb", "a\\x1bb"},
};

class DisplayTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DisplayTextTest, InAUtf8Locale) {
    const InLocale utf8("C.UTF-8");
    EXPECT_EQ(xmcli::displayText(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayTextTest, ::testing::ValuesIn(kDisplayCases), CaseName);

TEST(DisplayText, AnAsciiLocaleShowsOtherBytesEscaped) {
    const InLocale ascii("C");
    EXPECT_EQ(xmcli::displayText("\xd0\x91.xm\x1b"), "\\xd0\\x91.xm\\x1b");
}

TEST(PrintableText, ControlsBecomeDotsAndLatin1IsEncodedForTheLocale) {
    {
        const InLocale utf8("C.UTF-8");
        EXPECT_EQ(xmcli::printableText("Night \x1b[2J \x9b\x7f march\xe9"), "Night .[2J .. march\xc3\xa9");
    }
    const InLocale ascii("C");
    EXPECT_EQ(xmcli::printableText("march\xe9\x1b"), "march?.");
}

}  // namespace
