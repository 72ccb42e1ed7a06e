// The saved file's bytes in every character set, the name it gets and the save itself; the same
// on Linux and Windows. save_file_linux_test.cpp has the cases that need a child process.
#include "calc/save_file.h"
#include "calc/errors.h"
#include "tests/files/test_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace mekanor::calc {
namespace {

namespace fs = std::filesystem;

// UTF-8 as the compiler writes it, independent of the conversions under test.
std::string utf8(std::u8string_view text) {
    return std::string(text.begin(), text.end());
}

std::string withByteOrderMark(std::u8string_view text) {
    return "\xEF\xBB\xBF" + utf8(text);
}

// Each base with its UTF-8 form, which a set that lacks a character of it gets instead.
struct Base {
    std::u16string_view text;
    std::u8string_view utf8;
};

// Russian with Ё and the euro sign: CP1251 holds all of it, KOI8-R not the euro sign.
constexpr Base kRussian{u"Ближний бой --- 19 %\r\nЁж € 5,5\r\n", u8"Ближний бой --- 19 %\r\nЁж € 5,5\r\n"};
// Russian only: KOI8-R holds it too.
constexpr Base kRussianOnly{u"Грабёж --- 9,9 %\r\nЁж\r\n", u8"Грабёж --- 9,9 %\r\nЁж\r\n"};
// Western European: CP1252 holds it, the Cyrillic sets do not.
constexpr Base kWestern{u"Façade € 5 %\r\n", u8"Façade € 5 %\r\n"};
constexpr Base kAscii{u"x --- 1 %\r\n", u8"x --- 1 %\r\n"};
// Letters of every plane: only the Unicode sets hold them (GB18030 too: save_file_linux_test.cpp).
constexpr Base kWorld{u"Ёж € 漢 😀\r\n", u8"Ёж € 漢 😀\r\n"};

struct EncodeCase {
    const char* codeset;
    Base base;
    std::string bytes;  // what is saved
};

TEST(SaveBytes, InTheCodesetWhenItHoldsTheBaseElseUtf8WithByteOrderMark) {
    const EncodeCase cases[] = {
        {"CP1251", kRussian, "\xC1\xEB\xE8\xE6\xED\xE8\xE9 \xE1\xEE\xE9 --- 19 %\r\n\xA8\xE6 \x88 5,5\r\n"},
        {"CP1251", kRussianOnly, "\xC3\xF0\xE0\xE1\xB8\xE6 --- 9,9 %\r\n\xA8\xE6\r\n"},
        {"CP1251", kWestern, withByteOrderMark(kWestern.utf8)},
        {"CP1251", kAscii, "x --- 1 %\r\n"},
        {"CP1251", kWorld, withByteOrderMark(kWorld.utf8)},
        {"CP1252", kRussian, withByteOrderMark(kRussian.utf8)},
        {"CP1252", kWestern,
         "Fa\xE7"
         "ade \x80 5 %\r\n"},
        {"CP1252", kAscii, "x --- 1 %\r\n"},
        {"KOI8-R", kRussian, withByteOrderMark(kRussian.utf8)},
        {"KOI8-R", kRussianOnly, "\xE7\xD2\xC1\xC2\xA3\xD6 --- 9,9 %\r\n\xB3\xD6\r\n"},
        {"KOI8-R", kWestern, withByteOrderMark(kWestern.utf8)},
        {"ANSI_X3.4-1968", kAscii, "x --- 1 %\r\n"},
        {"ANSI_X3.4-1968", kRussian, withByteOrderMark(kRussian.utf8)},
        {"ISO-8859-1", kRussianOnly, withByteOrderMark(kRussianOnly.utf8)},
        {"UTF-8", kRussian, withByteOrderMark(kRussian.utf8)},
        {"utf8", kAscii, withByteOrderMark(kAscii.utf8)},
        {"UTF-8", kWorld, withByteOrderMark(kWorld.utf8)},
        {"no-such-codeset", kRussian, withByteOrderMark(kRussian.utf8)},
    };
    for (const EncodeCase& c : cases) {
        SCOPED_TRACE(std::string(c.codeset) + ": " + utf8(c.base.utf8));
        EXPECT_EQ(encodeBaseText(c.base.text, c.codeset), c.bytes);
    }
}

TEST(SaveBytes, EmptyTextInASingleByteCodeset) {
    EXPECT_EQ(encodeBaseText(u"", "CP1251"), "");
}

// A set that lacks one character, however far into the base it stands, gets the whole base in
// UTF-8: no character is lost, and none is written as "?".
TEST(SaveBytes, OneLackedCharacterAnywhereGivesTheWholeBaseInUtf8) {
    std::u16string held;
    std::string latin1;
    std::string heldUtf8;
    for (int i = 0; i < 2000; ++i) {
        held += u"Çà ü x\r\n";
        latin1 += "\xC7\xE0 \xFC x\r\n";
        heldUtf8 += utf8(u8"Çà ü x\r\n");
    }
    EXPECT_EQ(encodeBaseText(held, "ISO-8859-1"), latin1);
    EXPECT_EQ(encodeBaseText(held + u"Ров", "ISO-8859-1"), "\xEF\xBB\xBF" + heldUtf8 + utf8(u8"Ров"));
}

// An unpaired surrogate is no character in any set: it is written "?", and the rest of the base
// keeps its set.
TEST(SaveBytes, AnUnpairedSurrogateIsAQuestionMark) {
    const std::u16string text = u"Ров \xD800 end \xDC00";
    EXPECT_EQ(encodeBaseText(text, "CP1251"), "\xD0\xEE\xE2 ? end ?");
    EXPECT_EQ(encodeBaseText(text, "UTF-8"), withByteOrderMark(u8"Ров ? end ?"));
}

struct LocaleCase {
    const char* localeName;  // what setlocale(LC_ALL, "") returned; null when it failed
    const char* langinfoCodeset;
    const char* saved;
};

TEST(SaveCodeset, LocalesThatCannotHoldRussianSaveUtf8) {
    const LocaleCase cases[] = {
        {nullptr, "ANSI_X3.4-1968", "UTF-8"},  // locale not installed: the C locale stays
        {"C", "ANSI_X3.4-1968", "UTF-8"},      {"POSIX", "ANSI_X3.4-1968", "UTF-8"},
        {"en_US", "US-ASCII", "UTF-8"},        {"C.UTF-8", "UTF-8", "UTF-8"},
        {"ru_RU.CP1251", "CP1251", "CP1251"},  {"ru_RU.KOI8-R", "KOI8-R", "KOI8-R"},
        {"de_DE", "ISO-8859-1", "ISO-8859-1"},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.localeName == nullptr ? "(not set)" : c.localeName);
        EXPECT_EQ(savingCodeset(c.localeName, c.langinfoCodeset), c.saved);
    }
}

TEST(SavePath, AlwaysAppendsTxt) {
    EXPECT_EQ(savePathFor(u"/tmp/base"), u"/tmp/base.txt");
    EXPECT_EQ(savePathFor(u"/tmp/base.txt"), u"/tmp/base.txt.txt");
}

// The name as the save dialog hands it over: UTF-16, with the system's separators.
std::u16string chosenName(const fs::path& path) {
    return path.u16string();
}

class SaveFile : public testing::Test {
  protected:
    filestest::TestFolder dir_;
};

TEST_F(SaveFile, WritesAndOverwritesWithoutAsking) {
    ASSERT_TRUE(dir_.valid());
    const std::u16string chosen = chosenName(dir_ / "base");
    saveBase(chosen, u"a much longer first text\r\n", "CP1251");
    saveBase(chosen, u"Ров --- 3 %", "CP1251");
    EXPECT_EQ(filestest::readFile(dir_ / "base.txt"), "\xD0\xEE\xE2 --- 3 %")
        << "truncated, no final break added";
    EXPECT_FALSE(fs::exists(dir_ / "base"));
}

TEST_F(SaveFile, CyrillicNamesAreKept) {
    ASSERT_TRUE(dir_.valid());
    saveBase(chosenName(dir_ / u8"база"), u"Ров --- 3 %", "UTF-8");
    EXPECT_EQ(filestest::readFile(dir_ / u8"база.txt"), withByteOrderMark(u8"Ров --- 3 %"));
}

TEST_F(SaveFile, UncreatableFileNamesThePath) {
    ASSERT_TRUE(dir_.valid());
    const std::u16string chosen = chosenName(dir_ / "missing-folder" / "base");
    try {
        saveBase(chosen, u"x", "UTF-8");
        ADD_FAILURE() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(error.path(), chosen + u".txt");
        const std::u16string start = u"Cannot create file \"" + chosen + u".txt\". ";
        EXPECT_TRUE(error.message().starts_with(start));
        EXPECT_GT(error.message().size(), start.size()) << "the system's reason follows";
    }
    EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));
}

// A name of 250 bytes, ".txt" included, is overwritten time after time: the file written
// beside it never needs a longer name.
TEST_F(SaveFile, ALongNameIsOverwrittenAgainAndAgain) {
    ASSERT_TRUE(dir_.valid());
    const std::string name(246, 'n');
    for (const std::u16string_view text : {u"first\r\n", u"second\r\n"}) {
        saveBase(chosenName(dir_ / name), text, "UTF-8");
        EXPECT_EQ(filestest::readFile(dir_ / (name + ".txt")),
                  "\xEF\xBB\xBF" + std::string(text.begin(), text.end()));
    }
    EXPECT_EQ(filestest::entries(dir_.path()).size(), 1u);
}

// The user's character set, as the system names it where the test runs (the test's
// environment says which: see tests/calc/CMakeLists.txt), and what a save of a Russian base
// writes in it: its own bytes where it holds the base, else UTF-8 with the byte-order mark.
TEST(UserCodeset, SavesInTheSystemsCharacterSet) {
    const char* expected = std::getenv("MEKANOR_EXPECTED_CODESET");
    if (expected == nullptr) {
        GTEST_SKIP() << "run by the tests that set MEKANOR_EXPECTED_CODESET and the locale";
    }
    adoptUserLocale();
    ASSERT_EQ(userCodeset(), expected);
    const std::string cp1251 = "\xC1\xEB\xE8\xE6\xED\xE8\xE9 \xE1\xEE\xE9 --- 19 %\r\n\xA8\xE6 \x88 5,5\r\n";
    const std::string bytes =
        std::string_view(expected) == "CP1251" ? cp1251 : withByteOrderMark(kRussian.utf8);
    filestest::TestFolder dir;
    ASSERT_TRUE(dir.valid());
    saveBase(chosenName(dir / "base"), kRussian.text, userCodeset());
    EXPECT_EQ(filestest::readFile(dir / "base.txt"), bytes);
}

}  // namespace
}  // namespace mekanor::calc
