/*
 * Checks a bonus text held as one UTF-16 string whose lines end in CR LF, where the last line may
 * lack its break. The first tests fix how lines are counted, read, appended and deleted, and the
 * later ones build on that: gear and extra-bonus blocks are added as lines, and zero lines are
 * purged from the whole text. Most checks compare the entire string, so a stray or missing break
 * fails them. Each test builds its own base, so nothing is shared and order does not matter.
 */
#include "calc/bonus_base.h"

#include <gtest/gtest.h>

namespace mekanor::calc {
namespace {

// Closes every text with a break, so the result never has an open last line; tests that need one
// write it out or add it afterwards. An empty text gives a blank line: {a, ""} becomes
// "a\r\n\r\n", which is two lines.
std::u16string lines(std::initializer_list<const char16_t*> texts) {
    std::u16string base;
    for (const char16_t* text : texts) {
        base += text;
        base += u"\r\n";
    }
    return base;
}

// A break ends a line and does not start another, so "a\r\n" is one line while "a\r\nb" is two:
// text after the last break counts only if there is some. A lone CR or LF is ordinary text.
TEST(BaseLines, CountFollowsCrLfOnly) {
    const struct {
        const char* label;
        std::u16string base;
        int count;
    } cases[] = {
        {"empty", u"", 0},
        {"one_closed", u"a\r\n", 1},
        {"one_open", u"a", 1},
        {"two_closed", u"a\r\nb\r\n", 2},
        {"last_open", u"a\r\nb", 2},
        {"blank_lines", u"\r\n\r\n", 2},
        {"lone_lf_is_text", u"a\nb\r\n", 1},
        {"lone_cr_is_text", u"a\rb", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(lineCount(c.base), c.count);
        // The reader must stop after exactly as many lines as lineCount reports, including none
        // for an empty base.
        int walked = 0;
        for (LineReader line(c.base); line.next();) {
            ++walked;
        }
        EXPECT_EQ(walked, c.count);
    }
}

// An index outside the base reads as empty, just like the blank line at index 1, so callers have
// to compare with lineCount to tell the two apart. The 5000-unit line is cut on reading only; the
// base keeps all of it.
TEST(BaseLines, ReadGivesTextWithoutBreakCutTo4096) {
    const std::u16string longLine(5000, u'x');
    const std::u16string base = u"first\r\n\r\nthird" + std::u16string(u"\r\n") + longLine;
    EXPECT_EQ(readLine(base, 0), u"first");
    EXPECT_EQ(readLine(base, 1), u"");
    EXPECT_EQ(readLine(base, 2), u"third");
    EXPECT_EQ(readLine(base, 3), longLine.substr(0, kMaxLineRead));
    EXPECT_EQ(readLine(base, 4), u"");
    EXPECT_EQ(readLine(base, -1), u"");
}

// An open last line is closed first, and the new text is then left open: "a" plus "x" gives
// "a\r\nx". A blank line has no text to show it exists, so it needs its own break: "a" plus ""
// gives "a\r\n\r\n", since a single break would leave the count at 1.
TEST(BaseLines, AppendKeepsEveryLine) {
    const struct {
        const char* label;
        std::u16string before;
        std::u16string line;
        std::u16string after;
    } cases[] = {
        {"to_empty", u"", u"x", u"x\r\n"},
        {"blank_to_empty", u"", u"", u"\r\n"},
        {"to_closed", u"a\r\n", u"x", u"a\r\nx\r\n"},
        {"blank_to_closed", u"a\r\n", u"", u"a\r\n\r\n"},
        {"to_open", u"a", u"x", u"a\r\nx"},
        {"blank_to_open", u"a", u"", u"a\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::u16string base = c.before;
        // The count before appending is also the index of the new line, which is used to read it
        // back below.
        const int count = lineCount(base);
        appendLine(base, c.line);
        EXPECT_EQ(base, c.after);
        EXPECT_EQ(lineCount(base), count + 1);
        EXPECT_EQ(readLine(base, count), c.line);
    }
}

// Only the line's own break goes with it. Deleting the open "b" from "a\r\nb" therefore leaves
// "a\r\n", with the break of the line before still in place. An index that is negative or equal to
// the line count changes nothing.
TEST(BaseLines, DeleteRemovesTextAndItsBreak) {
    const struct {
        const char* label;
        std::u16string before;
        int index;
        std::u16string after;
    } cases[] = {
        {"first", u"a\r\nb\r\nc\r\n", 0, u"b\r\nc\r\n"},
        {"middle", u"a\r\nb\r\nc\r\n", 1, u"a\r\nc\r\n"},
        {"last_closed", u"a\r\nb\r\n", 1, u"a\r\n"},
        {"last_open", u"a\r\nb", 1, u"a\r\n"},
        {"only_open", u"a", 0, u""},
        {"blank", u"a\r\n\r\nb", 1, u"a\r\nb"},
        {"past_end", u"a\r\n", 1, u"a\r\n"},
        {"negative", u"a\r\n", -1, u"a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::u16string base = c.before;
        deleteLine(base, c.index);
        EXPECT_EQ(base, c.after);
    }
}

TEST(BaseLines, ClearEmptiesTheText) {
    std::u16string base = lines({u"a", u"b"});
    clearBase(base);
    EXPECT_TRUE(base.empty());
}

TEST(BaseLines, EditorTextUsesLineFeeds) {
    EXPECT_EQ(baseFromEditorText(u"a\nb\n"), u"a\r\nb\r\n");
    // Text that already has CR LF must not gain a second CR.
    EXPECT_EQ(baseFromEditorText(u"a\r\nb"), u"a\r\nb");
    EXPECT_EQ(editorTextFromBase(u"a\r\nb\r\n"), u"a\nb\n");
}

// The open line "typed" is closed before the blank line and header are added. Names and values are
// copied as they are, blanks and non-numbers included, and a record of value 0 stays because this
// block does not purge.
TEST(GearBlock, AppendsHeaderAndThreeRecords) {
    std::u16string base = u"typed";
    const bool appended =
        appendGearBlock(base, {RecordTexts{u"Ближний бой", u"19"}, RecordTexts{u"Стена", u"0"},
                               RecordTexts{u" x ", u"hand typed"}});
    EXPECT_TRUE(appended);
    EXPECT_EQ(base,
              u"typed\r\n\r\n------ Шмотки ------\r\n\r\n"
              u"Ближний бой --- 19 %\r\nСтена --- 0 %\r\n"
              u" x  --- hand typed %\r\n");
}

// Empties each of the three values in turn. A refusal has to leave the base untouched, with no
// header or earlier record already written.
TEST(GearBlock, AnyEmptyResultAppendsNothing) {
    for (std::size_t empty = 0; empty < 3; ++empty) {
        SCOPED_TRACE(empty);
        std::array<RecordTexts, 3> rows = {RecordTexts{u"a", u"1"}, RecordTexts{u"b", u"2"},
                                           RecordTexts{u"c", u"3"}};
        rows[empty].value.clear();
        std::u16string base = lines({u"kept"});
        EXPECT_FALSE(appendGearBlock(base, rows));
        EXPECT_EQ(base, lines({u"kept"}));
    }
}

// Widens each value char by char, which is right for ASCII only. All eight rows get the same name,
// so tests tell them apart by value.
std::array<RecordTexts, 8> extraRows(std::array<const char*, 8> values) {
    std::array<RecordTexts, 8> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string_view value = values[i];
        rows[i] = RecordTexts{u"Ближний бой", std::u16string(value.begin(), value.end())};
    }
    return rows;
}

// The three headers stand together ahead of the records, between two blank lines, so five lines
// remain once the eight zero records are gone.
TEST(ExtraBonusBlock, AllZeroRowsLeaveOnlyHeaders) {
    std::u16string base;
    appendExtraBonusBlock(base, extraRows({"0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(base, lines({u"", u"------ Бонусы героя ------", u"------ Бонусы самоцветов ------",
                           u"------ Бонусы за комплект ------", u""}));
}

// A record is dropped when its value starts with 0, so "0,5" and "05" go as well as "0", while
// "10" stays. An empty value is not zero: its record stays with two blanks before the percent
// sign. An empty name does not save or condemn a row.
TEST(ExtraBonusBlock, KeepsNonZeroRowsAndEmptyTexts) {
    std::u16string base;
    std::array<RecordTexts, 8> rows = extraRows({"5", "0", "10", "0,5", "", "0", "7", "05"});
    rows[7].bonusName.clear();
    rows[6].bonusName.clear();
    appendExtraBonusBlock(base, rows);
    EXPECT_EQ(base, lines({u"", u"------ Бонусы героя ------", u"------ Бонусы самоцветов ------",
                           u"------ Бонусы за комплект ------", u"", u"Ближний бой --- 5 %",
                           u"Ближний бой --- 10 %", u"Ближний бой ---  %", u" --- 7 %"}));
}

// The mark is three dashes, one blank and a 0, found anywhere in the line; "---0" and "-- 0" do
// not match. Neighbouring zero lines check that removing one does not skip the next.
TEST(ZeroPurge, RemovesEveryZeroLineWherever) {
    const struct {
        const char* label;
        std::u16string before;
        std::u16string after;
    } cases[] = {
        {"below_one", lines({u"Честь --- 0,5 %"}), u""},
        {"ten_stays", lines({u"Честь --- 10 %"}), lines({u"Честь --- 10 %"})},
        {"two_in_a_row", lines({u"a", u"x --- 0 %", u"y --- 0 %", u"b"}), lines({u"a", u"b"})},
        {"all_zero", lines({u"x --- 0 %", u"y --- 0 %", u"z --- 00 %"}), u""},
        {"mark_anywhere", lines({u"note--- 0 text", u"--- 0", u"x ---0 %", u"x -- 0 %"}),
         lines({u"x ---0 %", u"x -- 0 %"})},
        {"headers_stay", lines({u"------ Шмотки ------", u"--- Итоговый подсчёт: ---", u""}),
         lines({u"------ Шмотки ------", u"--- Итоговый подсчёт: ---", u""})},
        {"open_last_line", u"a\r\nx --- 0 %", u"a\r\n"},
        {"open_last_kept", u"x --- 0 %\r\nb", u"b"},
        {"nothing_to_do", u"a\r\nb", u"a\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::u16string base = c.before;
        purgeZeroLines(base);
        EXPECT_EQ(base, c.after);
    }
}

TEST(ZeroPurge, MatchesDeletingLineByLine) {
    std::u16string base = lines({u"x --- 0 %", u"a --- 1 %", u"x --- 0 %", u"x --- 0 %", u"", u"b"});
    base += u"x --- 05 %";
    std::u16string slow = base;
    // Deleting moves the next line to index i, so i advances only when a line is kept, and the
    // count is taken again each time round.
    for (int i = 0; i < lineCount(slow);) {
        if (readLine(slow, i).find(kZeroMark) != std::u16string::npos) {
            deleteLine(slow, i);
        } else {
            ++i;
        }
    }
    purgeZeroLines(base);
    EXPECT_EQ(base, slow);
    // A result written out by hand, so that both ways being wrong alike would still fail.
    EXPECT_EQ(base, lines({u"a --- 1 %", u"", u"b"}));
}

// Adding the extra block purges the whole base, not just the new records. Of the 1 + 200 + 5 + 8
// lines, the typed one and seven zero records go, leaving 206.
TEST(ZeroPurge, TypedZeroLineFarAboveIsRemoved) {
    std::u16string base = lines({u"Стена --- 0 %"});
    for (int i = 0; i < 200; ++i) {
        appendLine(base, recordLine(u"Ров", u"3"));
    }
    appendExtraBonusBlock(base, extraRows({"1", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(lineCount(base), 200 + 5 + 1);
    EXPECT_EQ(readLine(base, 0), u"Ров --- 3 %");
    EXPECT_EQ(readLine(base, lineCount(base) - 1), u"Ближний бой --- 1 %");
}

// The mark starts right after the last unit that is read, so the test does not see it and the line
// stays.
TEST(ZeroPurge, OnlyTheReadPartOfALongLineIsTested) {
    const std::u16string farMark = std::u16string(kMaxLineRead, u' ') + u"--- 0 %";
    std::u16string base = lines({u"a"}) + farMark + u"\r\n";
    purgeZeroLines(base);
    EXPECT_EQ(lineCount(base), 2);
}

}  // namespace
}  // namespace mekanor::calc
