/*
 * Checks how a bonus line splits into a name and a value, and how such lines add up into the
 * summary block at the end of a base. The texts are UTF-16 literals built in memory, and the
 * decimal separator is passed in each call, so results do not hang on the system's locale. Helpers
 * build the input and the expected block with the same line ends, so the comparisons cover blank
 * lines and order as well as totals. The last test looks at the sums by slot, before they become
 * text.
 */
#include "calc/summary.h"
#include "calc/bonus_base.h"
#include "calc/utf_text.h"

#include <gtest/gtest.h>

namespace mekanor::calc {
namespace {

constexpr std::u16string_view kComma = u",";
constexpr std::u16string_view kPoint = u".";

// Every text gets its own line end, the last one too; a base whose last line is open has to be
// written as a bare literal.
std::u16string lines(std::initializer_list<const char16_t*> texts) {
    std::u16string base;
    for (const char16_t* text : texts) {
        base += text;
        base += u"\r\n";
    }
    return base;
}

// A value of 0 stands both for a line without a usable number and for a real zero, so the name has
// to be checked beside it.
struct ParseCase {
    const char* label;
    const char16_t* line;
    const char16_t* name;
    double value;
};

TEST(parseBonusLine, SplitsAtFirstHyphensAndFirstPercent) {
    // The name ends at the first three hyphens and the value at the first percent sign after them.
    // In "a --- 1 --- 2 %" the value text is "1 --- 2", which is no number and gives 0, while "a
    // --- 3 % 4 %" stops early and gives 3. A fourth hyphen falls to the value: "- 5" has a blank
    // after its sign and gives 0.
    const ParseCase cases[] = {
        {"record", u"Ближний бой --- 19 %", u"Ближний бой", 19},
        {"decimal", u"Честь --- 9,9 %", u"Честь", 9.9},
        {"negative", u"Ров --- -2,5 %", u"Ров", -2.5},
        {"exponent", u"Ров --- 1,5E2 %", u"Ров", 150},
        {"header", u"------ Шмотки ------", u"", 0},
        {"summary_header", u"--- Итоговый подсчёт: ---", u"", 0},
        {"blank", u"", u"", 0},
        {"no_hyphens", u"Ближний бой 19 %", u"", 0},
        {"point_in_comma_locale", u"Стена --- 9.9 %", u"Стена", 0},
        {"empty_value", u"Стена ---  %", u"Стена", 0},
        {"no_percent", u"Стена --- 5", u"Стена", 0},
        {"percent_first", u"5 % Стена --- 5", u"5 % Стена", 0},
        {"stray_character", u"Стена --- 5x %", u"Стена", 0},
        {"inner_blank", u"Стена --- 1 0 %", u"Стена", 0},
        {"trims_controls", u"\t Стена\x01 ---\t 7 \r%", u"Стена", 7},
        {"four_hyphens", u"Стена ---- 5 %", u"Стена", 0},
        {"later_hyphens_in_value", u"a --- 1 --- 2 %", u"a", 0},
        {"double_percent", u"a --- 3 % 4 %", u"a", 3},
        {"tight", u"Стена---8%", u"Стена", 8},
        {"name_blank_only", u"   --- 8 %", u"", 8},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.label);
        const ParsedLine parsed = parseBonusLine(c.line, kComma);
        EXPECT_EQ(parsed.name, c.name);
        // The comparison is exact, so the parser must give the same double as the literal, 9.9 for
        // instance.
        EXPECT_EQ(parsed.value, c.value);
    }
}

TEST(parseBonusLine, SeparatorComesFromTheCaller) {
    EXPECT_EQ(parseBonusLine(u"Стена --- 9.9 %", kPoint).value, 9.9);
    EXPECT_EQ(parseBonusLine(u"Стена --- 9,9 %", kPoint).value, 0);
}

// Returns just the appended part. A failed expectation here is recorded but does not stop the
// test.
std::u16string summaryOf(const std::u16string& base, CommanderMode mode,
                         std::u16string_view separator = kComma) {
    std::u16string result = base;
    EXPECT_TRUE(appendSummaryBlock(result, mode, separator));
    EXPECT_TRUE(result.starts_with(base));
    return result.substr(base.size());
}

// With no records this is still the heading between two blank lines, which is what a base of
// headers alone must get.
std::u16string summaryBlock(std::initializer_list<const char16_t*> records) {
    std::u16string block = lines({u"", u"--- Итоговый подсчёт: ---", u""});
    for (const char16_t* record : records) {
        block += record;
        block += u"\r\n";
    }
    return block;
}

struct SummaryCase {
    const char* label;
    CommanderMode mode;
    std::u16string base;
    std::u16string block;
};

TEST(Summary, TotalsPerSlotInCatalogueOrder) {
    // In "unknown_and_bad_values" the 9.9 counts as 0 under a comma, the doubled blank is trimmed
    // from the name, and 1 + 4 gives 5. Totals of -3 and 0 are both left out in
    // "negative_total_hidden". The sum of 0,1, 0,2 and 9,9 must read 10,2 although binary doubles
    // hold none of them exactly.
    const SummaryCase cases[] = {
        {"sum_and_catalogue_spelling", CommanderMode::General,
         lines({u"Честь --- 2 %", u"ближний БОЙ --- 19 %", u"Ближний бой --- 5 %"}),
         summaryBlock({u"Ближний бой --- 24 %", u"Честь --- 2 %"})},
        {"decimals", CommanderMode::General,
         lines({u"Стена --- 0,1 %", u"Стена --- 0,2 %", u"Стена --- 9,9 %"}),
         summaryBlock({u"Стена --- 10,2 %"})},
        {"headers_only", CommanderMode::General,
         lines({u"", u"------ Шмотки ------", u"", u"------ Бонусы героя ------"}), summaryBlock({})},
        {"negative_total_hidden", CommanderMode::General,
         lines({u"Ров --- -5 %", u"Ров --- 2 %", u"Стена --- 3 %", u"Стена --- -3 %", u"Честь --- 1 %"}),
         summaryBlock({u"Честь --- 1 %"})},
        {"unknown_and_bad_values", CommanderMode::General,
         lines({u"Ров --- 9.9 %", u"Ров --- 1 %", u"Ров  --- 4 %", u"Ров2 --- 8 %", u"Ров --- x %"}),
         summaryBlock({u"Ров --- 5 %"})},
        {"governor_duplicate", CommanderMode::Governor,
         lines({u"Потеря ресурсов после грабежа --- 2 %", u"потеря ресурсов после грабежа --- 3,5 %"}),
         summaryBlock({u"Потеря ресурсов после грабежа --- 5,5 %"})},
        {"general_base_in_governor_mode", CommanderMode::Governor,
         lines({u"Ближний бой --- 1 %", u"Стрелки --- 2 %", u"Стена --- 3 %", u"Ворота --- 4 %",
                u"Ров --- 5 %", u"Сила во дворе --- 6 %", u"Честь --- 7 %", u"Грабёж --- 8 %",
                u"Скорость при нападении --- 9 %"}),
         summaryBlock({u"Ближний бой --- 1 %", u"Стрелки --- 2 %", u"Стена --- 3 %", u"Ворота --- 4 %",
                       u"Ров --- 5 %", u"Сила во дворе --- 6 %"})},
        {"courtyard_slot_moves", CommanderMode::General,
         lines({u"Сила во дворе --- 6 %", u"Время тушения врага --- 1 %", u"Ров --- 2 %"}),
         summaryBlock({u"Ров --- 2 %", u"Сила во дворе --- 6 %", u"Время тушения врага --- 1 %"})},
        {"open_last_line", CommanderMode::General, u"Честь --- 4 %",
         u"\r\n" + summaryBlock({u"Честь --- 4 %"})},
        {"huge_values", CommanderMode::General, lines({u"Честь --- 1E20 %", u"Ров --- 0,00001 %"}),
         summaryBlock({u"Ров --- 1E-5 %", u"Честь --- 1E20 %"})},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(summaryOf(c.base, c.mode), c.block);
    }
}

// The first block's records are ordinary bonus lines to the second run: 19 + 5 gives 24, and the
// written 24 makes it 48.
TEST(Summary, SecondRunDoublesEveryTotal) {
    std::u16string base = lines({u"Ближний бой --- 19 %", u"Ближний бой --- 5 %", u"Честь --- 1,5 %"});
    ASSERT_TRUE(appendSummaryBlock(base, CommanderMode::General, kComma));
    const std::u16string afterFirst = base;
    ASSERT_TRUE(appendSummaryBlock(base, CommanderMode::General, kComma));
    EXPECT_EQ(base.substr(afterFirst.size()), summaryBlock({u"Ближний бой --- 48 %", u"Честь --- 3 %"}));
}

TEST(Summary, PointSeparatorLocale) {
    // Just one of the two lines counts under a point; if both did, the total would be 2.5.
    EXPECT_EQ(summaryOf(lines({u"Честь --- 1.25 %", u"Честь --- 1,25 %"}), CommanderMode::General, kPoint),
              summaryBlock({u"Честь --- 1.25 %"}));
}

TEST(Summary, EmptyBaseAppendsNothing) {
    std::u16string base;
    EXPECT_FALSE(appendSummaryBlock(base, CommanderMode::General, kComma));
    EXPECT_TRUE(base.empty());
}

TEST(Summary, SlotsFollowTheCatalogueInForce) {
    const std::u16string base = lines({u"Потеря ресурсов после грабежа --- 2 %", u"Честь --- 3 %"});
    const std::vector<double> governor = sumBySlot(base, governorCatalogue(), kComma);
    // The size is asserted first because indexing a shorter vector would be undefined behaviour.
    ASSERT_EQ(governor.size(), 17u);
    EXPECT_EQ(governor[9], 2);
    EXPECT_EQ(governor[14], 0);
    const std::vector<double> general = sumBySlot(base, generalCatalogue(), kComma);
    ASSERT_EQ(general.size(), 18u);
    EXPECT_EQ(general[6], 3);
}

}  // namespace
}  // namespace mekanor::calc
