/*
 * Checks the two fixed lists of bonus names, the choice between them by commander mode, and the
 * lookup that turns a name into its index. The index is what a lookup gives back, so the order of
 * each list matters as much as its content. Names match whole and regardless of letter case, with
 * -1 for no match and the first index for a repeated name. The last tests cover the case folding
 * itself, on a small made-up list and on pairs of strings.
 */
#include "calc/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace mekanor::calc {
namespace {

TEST(Catalogue, GeneralHoldsEighteenNamesInSummaryOrder) {
    const Catalogue& names = generalCatalogue();
    ASSERT_EQ(names.size(), 18u);
    EXPECT_EQ(names.front(), u"Ближний бой");
    EXPECT_EQ(names[6], u"Честь");
    EXPECT_EQ(names[9], u"Грабёж");
    EXPECT_EQ(names[16], u"Сила во дворе");
    EXPECT_EQ(names.back(), u"Время тушения врага");
    // Compares exact spellings, so two names differing only in case would pass here, though the
    // lookup could reach only the first.
    EXPECT_EQ(std::set<std::u16string>(names.begin(), names.end()).size(), names.size())
        << "the General catalogue has no duplicate";
}

// The name at 9 appears again at 14, so a lookup by name gives 9 and never 14.
TEST(Catalogue, GovernorHoldsSeventeenNamesWithOneTwice) {
    const Catalogue& names = governorCatalogue();
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names[7], u"Сила во дворе");
    EXPECT_EQ(names[9], u"Потеря ресурсов после грабежа");
    EXPECT_EQ(names[14], u"Потеря ресурсов после грабежа");
    EXPECT_EQ(names[12], u"Боевая мощь юнитов в аванпостах, столицах и торговых метрополиях");
    EXPECT_EQ(names.back(), u"Вместимость надёжного хранилища");
    // Only these first five indices are checked to agree between the lists; further on the same
    // name can sit elsewhere.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(names[i], generalCatalogue()[i]) << "shared name at index " << i;
    }
}

// Compares addresses, so the functions must return a reference to the same list on every call, not
// a fresh copy.
TEST(Catalogue, ModeSelectsCatalogue) {
    EXPECT_EQ(&catalogueFor(CommanderMode::General), &generalCatalogue());
    EXPECT_EQ(&catalogueFor(CommanderMode::Governor), &governorCatalogue());
}

struct LookupCase {
    // Becomes the end of the test's name, so it has to be unique and hold only letters, digits and
    // underscores.
    const char* label;
    CommanderMode mode;
    const char16_t* name;
    // Position expected in the list of that mode, or -1 when nothing matches.
    int index;
};

class CatalogueLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(CatalogueLookup, FindsWholeNameIgnoringCase) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(findCatalogueName(catalogueFor(c.mode), c.name), c.index);
}

constexpr auto kGeneral = CommanderMode::General;
constexpr auto kGovernor = CommanderMode::Governor;

// An index means something only together with its mode: the courtyard name is 16 in General and 7
// in Governor. Blanks are neither trimmed nor merged, and a Latin letter does not match the
// Cyrillic one it resembles.
INSTANTIATE_TEST_SUITE_P(
    Names, CatalogueLookup,
    testing::Values(LookupCase{"exact", kGeneral, u"Ближний бой", 0},
                    LookupCase{"lower_case", kGeneral, u"ближний бой", 0},
                    LookupCase{"upper_case", kGeneral, u"БЛИЖНИЙ БОЙ", 0},
                    LookupCase{"yo_upper", kGeneral, u"ГРАБЁЖ", 9},
                    LookupCase{"last_general", kGeneral, u"время ТУШЕНИЯ врага", 17},
                    LookupCase{"trailing_blank", kGeneral, u"Ближний бой ", -1},
                    LookupCase{"leading_blank", kGeneral, u" Честь", -1},
                    LookupCase{"double_blank", kGeneral, u"Ближний  бой", -1},
                    LookupCase{"part_of_name", kGeneral, u"Урон", -1}, LookupCase{"empty", kGeneral, u"", -1},
                    LookupCase{"latin_lookalike", kGeneral, u"Pов", -1},
                    LookupCase{"governor_only_in_general", kGeneral, u"Скорость при завоеваниях", -1},
                    LookupCase{"courtyard_general", kGeneral, u"Сила во дворе", 16},
                    LookupCase{"courtyard_governor", kGovernor, u"сила во дворе", 7},
                    LookupCase{"duplicate_first_match", kGovernor, u"Потеря ресурсов после грабежа", 9},
                    LookupCase{"duplicate_other_case", kGovernor, u"ПОТЕРЯ РЕСУРСОВ ПОСЛЕ ГРАБЕЖА", 9},
                    LookupCase{"general_only_in_governor", kGovernor, u"Честь", -1},
                    LookupCase{"yo_in_governor", kGovernor, u"вместимость НАДЁЖНОГО хранилища", 16}),
    [](const testing::TestParamInfo<LookupCase>& row) { return std::string(row.param.label); });

// "ALPHA" fits entries 0 and 2, and the lower index wins. "STRASSE" has seven letters against six
// in "Straße", so matching them would need ß to expand into two.
TEST(Catalogue, LatinLettersFoldToo) {
    const Catalogue catalogue = {u"Alpha", u"Straße", u"alpha"};
    EXPECT_EQ(findCatalogueName(catalogue, u"ALPHA"), 0);
    EXPECT_EQ(findCatalogueName(catalogue, u"STRASSE"), -1) << "whole names, no expansion";
    EXPECT_EQ(findCatalogueName(catalogue, u"strasse"), -1);
}

// The letters the folding covers, each against its other case, and characters that only look
// like a case pair (neighbours in the code table, or a letter outside the folded scripts).
struct FoldCase {
    const char* label;
    const char16_t* a;
    const char16_t* b;
    bool same;
};

// Many letter pairs lie 0x20 apart, but so do "[" and "{", "@" and the grave accent, and × and ÷,
// so folding by that distance alone would join characters that are not letters. Other pairs, such
// as Ÿ and ÿ or Ё and ё, lie at other distances and would be missed by it.
TEST(Catalogue, FoldsCyrillicAndLatinLettersOnly) {
    const FoldCase cases[] = {
        {"ascii", u"AZaz", u"azAZ", true},
        {"russian_alphabet", u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", u"абвгдежзийклмнопрстуфхцчшщъыьэюя", true},
        {"yo", u"Ё", u"ё", true},
        {"yo_is_not_ye", u"Ё", u"е", false},
        {"ukrainian_and_serbian", u"ЄІЇЎЂЉЊЋЏ", u"єіїўђљњћџ", true},
        {"cyrillic_extended", u"ҐҒӀӁӐԀ", u"ґғӏӂӑԁ", true},
        {"latin1_letters", u"ÀÉÖØÞ", u"àéöøþ", true},
        {"y_diaeresis", u"Ÿ", u"ÿ", true},
        {"times_is_no_letter", u"×", u"÷", false},
        {"brackets_are_no_letters", u"[\\]^", u"{|}~", false},
        {"at_and_grave", u"@", u"`", false},
        {"sharp_s_keeps_its_length", u"ß", u"ss", false},
        {"digits_and_blanks", u"1 2", u"1 2", true},
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sameNameIgnoringCase(c.a, c.b), c.same);
        // Swapping the arguments catches a comparison that folds only one side.
        EXPECT_EQ(sameNameIgnoringCase(c.b, c.a), c.same);
    }
}

}  // namespace
}  // namespace mekanor::calc
