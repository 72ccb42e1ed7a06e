#include "calc/bonus_base.h"

#include <gtest/gtest.h>

namespace mekanor::calc {
namespace {

QString lines(std::initializer_list<const char16_t*> texts) {
    QString base;
    for (const char16_t* text : texts) {
        base += QString::fromUtf16(text) + QStringLiteral("\r\n");
    }
    return base;
}

TEST(BaseLines, CountFollowsCrLfOnly) {
    const struct {
        const char* label;
        QString base;
        int count;
    } cases[] = {
        {"empty", "", 0},
        {"one_closed", "a\r\n", 1},
        {"one_open", "a", 1},
        {"two_closed", "a\r\nb\r\n", 2},
        {"last_open", "a\r\nb", 2},
        {"blank_lines", "\r\n\r\n", 2},
        {"lone_lf_is_text", "a\nb\r\n", 1},
        {"lone_cr_is_text", "a\rb", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(lineCount(c.base), c.count);
        int walked = 0;
        for (LineReader line(c.base); line.next();) {
            ++walked;
        }
        EXPECT_EQ(walked, c.count);
    }
}

TEST(BaseLines, ReadGivesTextWithoutBreakCutTo4096) {
    const QString longLine(5000, u'x');
    const QString base = QStringLiteral("first\r\n\r\nthird") + QStringLiteral("\r\n") + longLine;
    EXPECT_EQ(readLine(base, 0), "first");
    EXPECT_EQ(readLine(base, 1), "");
    EXPECT_EQ(readLine(base, 2), "third");
    EXPECT_EQ(readLine(base, 3), longLine.left(kMaxLineRead));
    EXPECT_EQ(readLine(base, 4), "");
    EXPECT_EQ(readLine(base, -1), "");
}

TEST(BaseLines, AppendKeepsEveryLine) {
    const struct {
        const char* label;
        QString before;
        QString line;
        QString after;
    } cases[] = {
        {"to_empty", "", "x", "x\r\n"},
        {"blank_to_empty", "", "", "\r\n"},
        {"to_closed", "a\r\n", "x", "a\r\nx\r\n"},
        {"blank_to_closed", "a\r\n", "", "a\r\n\r\n"},
        {"to_open", "a", "x", "a\r\nx"},
        {"blank_to_open", "a", "", "a\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QString base = c.before;
        const int count = lineCount(base);
        appendLine(base, c.line);
        EXPECT_EQ(base, c.after);
        EXPECT_EQ(lineCount(base), count + 1);
        EXPECT_EQ(readLine(base, count), c.line);
    }
}

TEST(BaseLines, DeleteRemovesTextAndItsBreak) {
    const struct {
        const char* label;
        QString before;
        int index;
        QString after;
    } cases[] = {
        {"first", "a\r\nb\r\nc\r\n", 0, "b\r\nc\r\n"},
        {"middle", "a\r\nb\r\nc\r\n", 1, "a\r\nc\r\n"},
        {"last_closed", "a\r\nb\r\n", 1, "a\r\n"},
        {"last_open", "a\r\nb", 1, "a\r\n"},
        {"only_open", "a", 0, ""},
        {"blank", "a\r\n\r\nb", 1, "a\r\nb"},
        {"past_end", "a\r\n", 1, "a\r\n"},
        {"negative", "a\r\n", -1, "a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QString base = c.before;
        deleteLine(base, c.index);
        EXPECT_EQ(base, c.after);
    }
}

TEST(BaseLines, ClearEmptiesTheText) {
    QString base = lines({u"a", u"b"});
    clearBase(base);
    EXPECT_TRUE(base.isEmpty());
}

TEST(BaseLines, EditorTextUsesLineFeeds) {
    EXPECT_EQ(baseFromEditorText("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(baseFromEditorText("a\r\nb"), "a\r\nb");
    EXPECT_EQ(editorTextFromBase("a\r\nb\r\n"), "a\nb\n");
}

TEST(GearBlock, AppendsHeaderAndThreeRecords) {
    QString base = "typed";
    const bool appended =
        appendGearBlock(base, {RecordTexts{QStringLiteral("Ближний бой"), "19"},
                               RecordTexts{QStringLiteral("Стена"), "0"}, RecordTexts{" x ", "hand typed"}});
    EXPECT_TRUE(appended);
    EXPECT_EQ(base, QStringLiteral("typed\r\n\r\n------ Шмотки ------\r\n\r\n"
                                   "Ближний бой --- 19 %\r\nСтена --- 0 %\r\n"
                                   " x  --- hand typed %\r\n"));
}

TEST(GearBlock, AnyEmptyResultAppendsNothing) {
    for (std::size_t empty = 0; empty < 3; ++empty) {
        SCOPED_TRACE(empty);
        std::array<RecordTexts, 3> rows = {RecordTexts{"a", "1"}, RecordTexts{"b", "2"},
                                           RecordTexts{"c", "3"}};
        rows[empty].value.clear();
        QString base = lines({u"kept"});
        EXPECT_FALSE(appendGearBlock(base, rows));
        EXPECT_EQ(base, lines({u"kept"}));
    }
}

std::array<RecordTexts, 8> extraRows(std::array<const char*, 8> values) {
    std::array<RecordTexts, 8> rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = RecordTexts{QStringLiteral("Ближний бой"), QString::fromLatin1(values[i])};
    }
    return rows;
}

TEST(ExtraBonusBlock, AllZeroRowsLeaveOnlyHeaders) {
    QString base;
    appendExtraBonusBlock(base, extraRows({"0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(base, lines({u"", u"------ Бонусы героя ------", u"------ Бонусы самоцветов ------",
                           u"------ Бонусы за комплект ------", u""}));
}

TEST(ExtraBonusBlock, KeepsNonZeroRowsAndEmptyTexts) {
    QString base;
    std::array<RecordTexts, 8> rows = extraRows({"5", "0", "10", "0,5", "", "0", "7", "05"});
    rows[7].bonusName.clear();
    rows[6].bonusName.clear();
    appendExtraBonusBlock(base, rows);
    EXPECT_EQ(base, lines({u"", u"------ Бонусы героя ------", u"------ Бонусы самоцветов ------",
                           u"------ Бонусы за комплект ------", u"", u"Ближний бой --- 5 %",
                           u"Ближний бой --- 10 %", u"Ближний бой ---  %", u" --- 7 %"}));
}

TEST(ZeroPurge, RemovesEveryZeroLineWherever) {
    const struct {
        const char* label;
        QString before;
        QString after;
    } cases[] = {
        {"below_one", lines({u"Честь --- 0,5 %"}), ""},
        {"ten_stays", lines({u"Честь --- 10 %"}), lines({u"Честь --- 10 %"})},
        {"two_in_a_row", lines({u"a", u"x --- 0 %", u"y --- 0 %", u"b"}), lines({u"a", u"b"})},
        {"all_zero", lines({u"x --- 0 %", u"y --- 0 %", u"z --- 00 %"}), ""},
        {"mark_anywhere", lines({u"note--- 0 text", u"--- 0", u"x ---0 %", u"x -- 0 %"}),
         lines({u"x ---0 %", u"x -- 0 %"})},
        {"headers_stay", lines({u"------ Шмотки ------", u"--- Итоговый подсчёт: ---", u""}),
         lines({u"------ Шмотки ------", u"--- Итоговый подсчёт: ---", u""})},
        {"open_last_line", "a\r\nx --- 0 %", "a\r\n"},
        {"open_last_kept", "x --- 0 %\r\nb", "b"},
        {"nothing_to_do", "a\r\nb", "a\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QString base = c.before;
        purgeZeroLines(base);
        EXPECT_EQ(base, c.after);
    }
}

TEST(ZeroPurge, MatchesDeletingLineByLine) {
    QString base = lines({u"x --- 0 %", u"a --- 1 %", u"x --- 0 %", u"x --- 0 %", u"", u"b"});
    base += QStringLiteral("x --- 05 %");
    QString slow = base;
    for (int i = 0; i < lineCount(slow);) {
        if (readLine(slow, i).contains(kZeroMark)) {
            deleteLine(slow, i);
        } else {
            ++i;
        }
    }
    purgeZeroLines(base);
    EXPECT_EQ(base, slow);
    EXPECT_EQ(base, lines({u"a --- 1 %", u"", u"b"}));
}

TEST(ZeroPurge, TypedZeroLineFarAboveIsRemoved) {
    QString base = lines({u"Стена --- 0 %"});
    for (int i = 0; i < 200; ++i) {
        appendLine(base, recordLine(u"Ров", u"3"));
    }
    appendExtraBonusBlock(base, extraRows({"1", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(lineCount(base), 200 + 5 + 1);
    EXPECT_EQ(readLine(base, 0), "Ров --- 3 %");
    EXPECT_EQ(readLine(base, lineCount(base) - 1), "Ближний бой --- 1 %");
}

TEST(ZeroPurge, OnlyTheReadPartOfALongLineIsTested) {
    const QString farMark = QString(kMaxLineRead, u' ') + QStringLiteral("--- 0 %");
    QString base = lines({u"a"}) + farMark + QStringLiteral("\r\n");
    purgeZeroLines(base);
    EXPECT_EQ(lineCount(base), 2);
}

}  // namespace
}  // namespace mekanor::calc
