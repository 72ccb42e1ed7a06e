#include "calc/catalogue.h"

#include <gtest/gtest.h>

namespace mekanor::calc {
namespace {

TEST(Catalogue, GeneralHoldsEighteenNamesInSummaryOrder) {
    const QStringList& names = generalCatalogue();
    ASSERT_EQ(names.size(), 18);
    EXPECT_EQ(names.first(), QStringLiteral("Ближний бой"));
    EXPECT_EQ(names[6], QStringLiteral("Честь"));
    EXPECT_EQ(names[9], QStringLiteral("Грабёж"));
    EXPECT_EQ(names[16], QStringLiteral("Сила во дворе"));
    EXPECT_EQ(names.last(), QStringLiteral("Время тушения врага"));
    EXPECT_EQ(QStringList(names).removeDuplicates(), 0) << "the General catalogue has no duplicate";
}

TEST(Catalogue, GovernorHoldsSeventeenNamesWithOneTwice) {
    const QStringList& names = governorCatalogue();
    ASSERT_EQ(names.size(), 17);
    EXPECT_EQ(names[7], QStringLiteral("Сила во дворе"));
    EXPECT_EQ(names[9], QStringLiteral("Потеря ресурсов после грабежа"));
    EXPECT_EQ(names[14], QStringLiteral("Потеря ресурсов после грабежа"));
    EXPECT_EQ(names[12], QStringLiteral("Боевая мощь юнитов в аванпостах, столицах и торговых метрополиях"));
    EXPECT_EQ(names.last(), QStringLiteral("Вместимость надёжного хранилища"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(names[i], generalCatalogue()[i]) << "shared name at index " << i;
    }
}

TEST(Catalogue, ModeSelectsCatalogue) {
    EXPECT_EQ(&catalogueFor(CommanderMode::General), &generalCatalogue());
    EXPECT_EQ(&catalogueFor(CommanderMode::Governor), &governorCatalogue());
}

struct LookupCase {
    const char* label;
    CommanderMode mode;
    const char16_t* name;
    int index;
};

class CatalogueLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(CatalogueLookup, FindsWholeNameIgnoringCase) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(findCatalogueName(catalogueFor(c.mode), QStringView(c.name)), c.index);
}

constexpr auto kGeneral = CommanderMode::General;
constexpr auto kGovernor = CommanderMode::Governor;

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

TEST(Catalogue, LatinLettersFoldToo) {
    const QStringList catalogue = {QStringLiteral("Alpha"), QStringLiteral("Straße"),
                                   QStringLiteral("alpha")};
    EXPECT_EQ(findCatalogueName(catalogue, u"ALPHA"), 0);
    EXPECT_EQ(findCatalogueName(catalogue, u"STRASSE"), -1) << "whole names, no expansion";
    EXPECT_EQ(findCatalogueName(catalogue, u"strasse"), -1);
}

}  // namespace
}  // namespace mekanor::calc
