// Arbitrary text through the parser, the purge, the summary and the whole-number conversion:
// every input gives a result or a ConversionError naming it, and nothing crashes.
#include "calc/bonus_base.h"
#include "calc/errors.h"
#include "calc/number_format.h"
#include "calc/summary.h"
#include "calc/utf_text.h"
#include "calc/whole_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace mekanor::calc {
namespace {

// Pieces that make the interesting paths likely: separators, signs, exponents, hyphens,
// catalogue names in odd case, control characters, surrogate halves and CR/LF.
const char16_t* const kPieces[] = {
    u"---",    u"--- ",
    u" --- ",  u"%",
    u" %",     u"0",
    u"5",      u"19",
    u"9,9",    u"9.9",
    u",",      u".",
    u"E",      u"e",
    u"E+",     u"-",
    u"+",      u" ",
    u"\t",     u"\x01",
    u"\r",     u"\n",
    u"\r\n",   u"Ближний бой",
    u"ЧЕСТЬ",  u"потеря ресурсов после грабежа",
    u"Ров",    u"1E308",
    u"1E-400", u"9999999999",
    u"\xD800", u"\xDC00",
    u"😀",      u"ё",
    u"\u00A0", u"--- 0",
    u"x",
};

std::u16string randomLine(std::mt19937& random) {
    std::uniform_int_distribution<int> pieceCount(0, 12);
    std::uniform_int_distribution<std::size_t> pieceIndex(0, std::size(kPieces) - 1);
    std::u16string line;
    for (int n = pieceCount(random); n > 0; --n) {
        line += kPieces[pieceIndex(random)];
    }
    return line;
}

bool contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

// What a whole number's text reads as, the way the C library reads it: blanks (of the C
// locale's kind) skipped at both ends, then a long long from the start, 0 where none is.
std::string cLibraryReading(std::u16string_view text) {
    std::string bytes = toUtf8(text);
    const std::size_t first = bytes.find_first_not_of(" \t\n\v\f\r");
    return std::to_string(first == std::string::npos ? 0 : std::strtoll(bytes.c_str() + first, nullptr, 10));
}

class RandomInput : public testing::Test {
  protected:
    std::mt19937 random_{20240611u};
    const std::u16string comma_ = u",";
};

TEST_F(RandomInput, ParserAlwaysGivesANameAndAFiniteValue) {
    for (int i = 0; i < 5000; ++i) {
        const std::u16string line = randomLine(random_);
        const ParsedLine parsed = parseBonusLine(line, comma_);
        ASSERT_TRUE(std::isfinite(parsed.value)) << toUtf8(line);
        if (!contains(line, u"---")) {
            ASSERT_TRUE(parsed.name.empty()) << toUtf8(line);
        }
    }
}

TEST_F(RandomInput, PurgeLeavesNoZeroLineAndKeepsTheRest) {
    for (int round = 0; round < 50; ++round) {
        std::u16string base;
        int zeroLines = 0;
        for (int i = 0; i < 100; ++i) {
            const std::u16string line = randomLine(random_);
            base += line;
            if (random_() % 2 == 0) {
                base += u"\r\n";
            }
        }
        const int before = lineCount(base);
        for (LineReader line(base); line.next();) {
            zeroLines += contains(line.readText(), kZeroMark) ? 1 : 0;
        }
        purgeZeroLines(base);
        ASSERT_EQ(lineCount(base), before - zeroLines);
        for (LineReader line(base); line.next();) {
            ASSERT_FALSE(contains(line.readText(), kZeroMark));
        }
    }
}

TEST_F(RandomInput, SummaryAppendsAFormattedBlock) {
    for (int round = 0; round < 50; ++round) {
        std::u16string base;
        for (int i = 0; i < 60; ++i) {
            appendLine(base, randomLine(random_));
        }
        const std::u16string before = base;
        const CommanderMode mode = round % 2 ? CommanderMode::General : CommanderMode::Governor;
        ASSERT_EQ(appendSummaryBlock(base, mode, comma_), !before.empty());
        ASSERT_TRUE(base.starts_with(before));
    }
}

TEST_F(RandomInput, WholeNumbersConvertOrNameTheText) {
    for (int i = 0; i < 5000; ++i) {
        const std::u16string text = randomLine(random_);
        try {
            const int value = toWholeNumber(text);
            ASSERT_EQ(std::to_string(value), cLibraryReading(text)) << toUtf8(text);
        } catch (const ConversionError& error) {
            ASSERT_EQ(error.text(), text);
        }
    }
}

}  // namespace
}  // namespace mekanor::calc
