/*
 * Exercises upgradeFactor and computeGear, mostly through tables that loops walk row by row. The
 * worked examples feed two tests: one computes their results, the other alters their names and
 * expects no factor. Through gearInputs many cases put the same percent, level and name into all
 * three gear rows, so a difference between results comes from the row alone. Results are compared
 * as finished text, which puts digits and decimal separator under test too. The tests share
 * constants only and can run in any order.
 */
#include "calc/upgrade.h"
#include "calc/catalogue.h"
#include "calc/errors.h"
#include "calc/utf_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mekanor::calc {
namespace {

constexpr std::u16string_view kComma = u",";
constexpr std::u16string_view kPoint = u".";

// Widens byte by byte without decoding, so it is right for ASCII only; a Cyrillic letter in UTF-8
// would come out as two wrong units. Callers pass it expected texts such as "-4,6" or "21%".
std::u16string ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// Lower or upper case of the catalogue's names (Cyrillic, Ё, and Latin).
std::u16string withCase(std::u16string_view text, bool upper) {
    std::u16string changed(text);
    for (char16_t& c : changed) {
        // The range from а to я leaves out ё, which Unicode places after я, hence the separate
        // branches for it further down.
        const bool small = (c >= u'a' && c <= u'z') || (c >= u'а' && c <= u'я');
        const bool capital = (c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я');
        if (upper && small) {
            // Both alphabets keep their cases 0x20 apart: а is U+0430 and А is U+0410, as a is
            // 0x61 and A is 0x41. The subtraction is done in int, so the result is cast back.
            c = static_cast<char16_t>(c - 0x20);
        } else if (!upper && capital) {
            c = static_cast<char16_t>(c + 0x20);
        } else if (upper && c == u'ё') {
            // Ё is U+0401 and ё is U+0451, a distance of 0x50; taking off 0x20 would give б
            // (U+0431).
            c = u'Ё';
        } else if (!upper && c == u'Ё') {
            c = u'ё';
        }
    }
    return changed;
}

// A text without a blank comes back unchanged, so the caller has to compare before treating the
// result as a different name.
std::u16string doubledBlanks(std::u16string_view text) {
    std::u16string doubled;
    for (const char16_t c : text) {
        doubled += c;
        if (c == u' ') {
            doubled += u' ';
        }
    }
    return doubled;
}

// One worked example per bonus name, reckoned by hand from the game's upgrade figures
// (percent + level x the name's growth per level): the item's printed percent, its upgrade
// level, and what the first gear row and the second and third rows show for it.
struct WorkedExample {
    const char16_t* name;
    const char16_t* percent;
    const char16_t* level;
    // Written with a point, and without a separator when the result is whole: "19", not "19.0".
    const char* firstRow;
    const char* otherRows;
};

// The growth per level follows from the sums at the right. For "Слава при нападении" at level 15,
// 9 / 15 gives 0.6 in row 1 and 4.5 / 15 gives 0.3 in rows 2 and 3. Only the first entry grows
// equally in every row, by 0.1.
const WorkedExample kWorkedExamples[] = {
    {u"Разрушение зданий противника", u"4", u"20", "6", "6"},         // 4 + 2 in every row
    {u"Слава при нападении", u"10", u"15", "19", "14.5"},             // 10 + 9, 10 + 4.5
    {u"Урон от огня", u"3", u"20", "15", "9"},                        // 3 + 12, 3 + 6
    {u"Время осады при завоеваниях", u"7", u"5", "10", "8.5"},        // 7 + 3, 7 + 1.5
    {u"Слава получаемая при обороне", u"1", u"13", "8.8", "4.9"},     // 1 + 7.8, 1 + 3.9
    {u"Урон от огня при обороне", u"20", u"11", "26.6", "23.3"},      // 20 + 6.6, 20 + 3.3
    {u"Ближний бой", u"5", u"7", "9.9", "7.8"},                       // 5 + 4.9, 5 + 2.8
    {u"Стрелки", u"8", u"10", "15", "12"},                            // 8 + 7, 8 + 4
    {u"Скорость при нападении", u"2", u"17", "13.9", "8.8"},          // 2 + 11.9, 2 + 6.8
    {u"Скорость при завоеваниях", u"6", u"3", "8.1", "7.2"},          // 6 + 2.1, 6 + 1.2
    {u"Ров", u"1", u"10", "8", "4"},                                  // 1 + 7, 1 + 3
    {u"Грабёж", u"12", u"20", "26", "18"},                            // 12 + 14, 12 + 6
    {u"Стоимость передвижения", u"9", u"9", "15.3", "11.7"},          // 9 + 6.3, 9 + 2.7
    {u"Потеря ресурсов после грабежа", u"15", u"1", "15.7", "15.3"},  // 15 + 0.7, 15 + 0.3
    {u"Стена", u"5", u"20", "21", "13"},                              // 5 + 16, 5 + 8
    {u"Ворота", u"4", u"12", "13.6", "8.8"},                          // 4 + 9.6, 4 + 4.8
    {u"Скрытность", u"30", u"7", "35.6", "32.8"},                     // 30 + 5.6, 30 + 2.8
    {u"Поиск снаряжения", u"0", u"19", "15.2", "7.6"},                // 0 + 15.2, 0 + 7.6
    {u"Предупреждение о нападении", u"11", u"2", "12.6", "11.8"},     // 11 + 1.6, 11 + 0.8
    {u"Честь", u"10", u"20", "28", "20"},                             // 10 + 18, 10 + 10
};

GearInputs gearInputs(const std::u16string& percent, const std::u16string& level,
                      const std::u16string& name) {
    return {GearRowInput{percent, level, name}, GearRowInput{percent, level, name},
            GearRowInput{percent, level, name}};
}

TEST(UpgradeFactor, EveryNameGrowsAsTheWorkedExamplesSay) {
    for (const WorkedExample& example : kWorkedExamples) {
        const std::u16string name = example.name;
        SCOPED_TRACE(toUtf8(name));
        // results counts rows from 0, while upgradeFactor counts them from 1.
        const GearOutcome outcome = computeGear(gearInputs(example.percent, example.level, name), kPoint);
        EXPECT_EQ(toUtf8(outcome.results[0]), example.firstRow) << "row 1";
        EXPECT_EQ(toUtf8(outcome.results[1]), example.otherRows) << "row 2";
        EXPECT_EQ(toUtf8(outcome.results[2]), example.otherRows) << "row 3";
    }
}

// Takes names known to have a factor and changes only case or blanks, so a lookup that trims or
// folds case would fail here.
TEST(UpgradeFactor, NamesMustMatchExactly) {
    for (const WorkedExample& example : kWorkedExamples) {
        const std::u16string name = example.name;
        const std::u16string variants[] = {withCase(name, false), withCase(name, true), name + u' ',
                                           u' ' + name, doubledBlanks(name)};
        for (const std::u16string& variant : variants) {
            // doubledBlanks returns "Ров" as it was, and that name does have a factor, so without
            // this skip the expectation below would fail.
            if (variant == name) {
                continue;  // a one-word name already in lower case, or one without a blank
            }
            SCOPED_TRACE(toUtf8(variant));
            for (int row = 1; row <= kGearRows; ++row) {
                EXPECT_EQ(upgradeFactor(row, variant), std::nullopt) << "row " << row;
            }
        }
    }
}

TEST(UpgradeFactor, CatalogueNamesWithoutFactor) {
    // The last two entries probe the edges of the lookup: an empty name, and "Ров2", which must
    // not pass for "Ров" although it begins with it.
    const char16_t* const names[] = {u"Расширение флангов",
                                     u"Расширение центра",
                                     u"Сила во дворе",
                                     u"Время тушения врага",
                                     u"Ограничение юнитов на стене",
                                     u"Боевая мощь юнитов в аванпостах, столицах и торговых метрополиях",
                                     u"Боевая мощь юнитов в основных замках",
                                     u"Вместимость надёжного хранилища",
                                     u"",
                                     u"Ров2"};
    for (const char16_t* raw : names) {
        const std::u16string_view name = raw;
        SCOPED_TRACE(toUtf8(name));
        for (int row = 1; row <= kGearRows; ++row) {
            EXPECT_EQ(upgradeFactor(row, name), std::nullopt) << "row " << row;
        }
    }
    // "Честь" has a factor in rows 1 to 3, so here the row number alone, one below and one above
    // that range, must give nullopt.
    EXPECT_EQ(upgradeFactor(0, u"Честь"), std::nullopt);
    EXPECT_EQ(upgradeFactor(4, u"Честь"), std::nullopt);
}

TEST(UpgradeFactor, EveryCatalogueNameWithAFactorIsInTheTable) {
    int withFactor = 0;
    // Pointers keep the list from copying both catalogues. A name that stands in both is counted
    // once for each.
    for (const Catalogue* catalogue : {&generalCatalogue(), &governorCatalogue()}) {
        for (const std::u16string& name : *catalogue) {
            withFactor += upgradeFactor(1, name).has_value() ? 1 : 0;
        }
    }
    // Guards the spelling shared by catalogue and factor table: as the match is exact, one
    // differing letter in either would lower the sum. The sum doesn't tell which name is off.
    EXPECT_EQ(withFactor, 14 + 12);  // 18 - 4 General names, 17 - 5 Governor entries
}

struct GearCase {
    const char* label;
    const char16_t* name;
    const char16_t* percent;
    const char16_t* level;
    // The texts expected with a point are derived from these by replacing the comma, so each case
    // is written once.
    std::array<const char*, 3> comma;  // row results with "," as the separator
};

TEST(ComputeGear, RowsUseTheirOwnFactors) {
    // "negative" shows that signs carry through: -3 + -2 x 0.8 = -4.6 in row 1 and -3 + -2 x 0.4 =
    // -3.8 in the others. "max_values" needs more than 32-bit arithmetic: 2147483647 x 1.9 =
    // 4080218929.3. A name without a factor gives empty texts, yet doesn't count as missing data.
    const GearCase cases[] = {
        {"melee_level_20", u"Ближний бой", u"5", u"20", {"19", "13", "13"}},
        {"melee_level_7", u"Ближний бой", u"5", u"7", {"9,9", "7,8", "7,8"}},
        {"level_0", u"Честь", u"12", u"0", {"12", "12", "12"}},
        {"percent_0", u"Честь", u"0", u"20", {"18", "10", "10"}},
        {"negative", u"Стена", u"-3", u"-2", {"-4,6", "-3,8", "-3,8"}},
        {"destruction", u"Разрушение зданий противника", u"4", u"13", {"5,3", "5,3", "5,3"}},
        {"moat", u"Ров", u"1", u"10", {"8", "4", "4"}},
        {"leading_blanks", u"Грабёж", u"  2", u" 3", {"4,1", "2,9", "2,9"}},
        {"no_factor", u"Сила во дворе", u"5", u"20", {"", "", ""}},
        {"other_case", u"ближний бой", u"5", u"20", {"", "", ""}},
        {"max_values",
         u"Честь",
         u"2147483647",
         u"2147483647",
         {"4080218929,3", "3221225470,5", "3221225470,5"}},
    };
    for (const GearCase& c : cases) {
        SCOPED_TRACE(c.label);
        const GearInputs inputs = gearInputs(c.percent, c.level, c.name);
        const GearOutcome comma = computeGear(inputs, kComma);
        const GearOutcome point = computeGear(inputs, kPoint);
        // Stops at once when the run reports missing data, since the row texts would then say
        // nothing about the factors.
        ASSERT_FALSE(comma.missingData);
        for (std::size_t row = 0; row < 3; ++row) {
            EXPECT_EQ(toUtf8(comma.results[row]), c.comma[row]) << "row " << row + 1;
            std::u16string withPoint = ascii(c.comma[row]);
            std::replace(withPoint.begin(), withPoint.end(), u',', u'.');
            EXPECT_EQ(point.results[row], withPoint) << "row " << row + 1;
        }
    }
}

// Row 2 has a name without a factor and must blank only its own result. Row 1 still gives 5 + 7 x
// 0.7 = 9.9 and row 3 gives 10 + 20 x 0.5 = 20. The repeated call shows that the first one left
// nothing behind that changes the second.
TEST(ComputeGear, MixedRowsAreIndependent) {
    const GearInputs inputs = {GearRowInput{u"5", u"7", u"Ближний бой"},
                               GearRowInput{u"3", u"20", u"Расширение центра"},
                               GearRowInput{u"10", u"20", u"Честь"}};
    const GearOutcome outcome = computeGear(inputs, kComma);
    EXPECT_EQ(outcome.results[0], u"9,9");
    EXPECT_EQ(outcome.results[1], u"");
    EXPECT_EQ(outcome.results[2], u"20");
    EXPECT_EQ(computeGear(inputs, kComma).results, outcome.results) << "same inputs, same texts";
}

// Every row carries a level that can't be converted, so computeGear returns normally only if it
// looks for empty percents in all rows first. With the empty percent in row 3, converting row 1
// before that look would throw.
TEST(ComputeGear, EmptyPercentIsMissingDataBeforeAnyConversion) {
    for (std::size_t emptyRow = 0; emptyRow < 3; ++emptyRow) {
        SCOPED_TRACE(emptyRow);
        GearInputs inputs = gearInputs(u"5", u"not a number", u"Честь");
        inputs[emptyRow].percent.clear();
        const GearOutcome outcome = computeGear(inputs, kComma);
        EXPECT_TRUE(outcome.missingData);
        EXPECT_EQ(outcome.results, (std::array<std::u16string, 3>{}));
    }
}

// The order is row by row, percent before level. Most cases hold a second bad text further on,
// which must not be the one reported: "5a" wins over "2b" in the same row, and "20 " in row 2 over
// "1.5" in row 3. An empty level, unlike an empty percent, is a conversion error, and its text is
// empty.
TEST(ComputeGear, FirstBadTextInReadingOrderIsNamed) {
    struct BadCase {
        const char* label;
        GearInputs inputs;
        const char* offending;
    };
    const std::u16string honour = u"Честь";
    const BadCase cases[] = {
        {"empty_level",
         {GearRowInput{u"5", u"", honour}, GearRowInput{u"x", u"20", honour},
          GearRowInput{u"5", u"20", honour}},
         ""},
        {"percent_before_level",
         {GearRowInput{u"5a", u"2b", honour}, GearRowInput{u"5", u"20", honour},
          GearRowInput{u"5", u"20", honour}},
         "5a"},
        {"row_order",
         {GearRowInput{u"5", u"20", honour}, GearRowInput{u"5", u"20 ", honour},
          GearRowInput{u"1.5", u"20", honour}},
         "20 "},
        {"last_level",
         {GearRowInput{u"5", u"20", honour}, GearRowInput{u"5", u"20", honour},
          GearRowInput{u"5", u"21%", honour}},
         "21%"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            computeGear(c.inputs, kComma);
            // Reached only when computeGear returned without throwing. An exception of another
            // type passes the handler below and fails the test through gtest.
            ADD_FAILURE() << "no conversion error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.text(), ascii(c.offending));
        }
    }
}

}  // namespace
}  // namespace mekanor::calc
