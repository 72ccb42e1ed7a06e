#include "calc/upgrade.h"
#include "calc/catalogue.h"
#include "calc/errors.h"

#include <gtest/gtest.h>

namespace mekanor::calc {
namespace {

const QString kComma = QStringLiteral(",");
const QString kPoint = QStringLiteral(".");

struct FactorCase {
    const char16_t* name;
    long double firstRow;
    long double otherRows;
};

// Every name of the table, grouped as the rows test them.
const FactorCase kFactorCases[] = {
    {u"Разрушение зданий противника", 0.1L, 0.1L},
    {u"Слава при нападении", 0.6L, 0.3L},
    {u"Урон от огня", 0.6L, 0.3L},
    {u"Время осады при завоеваниях", 0.6L, 0.3L},
    {u"Слава получаемая при обороне", 0.6L, 0.3L},
    {u"Урон от огня при обороне", 0.6L, 0.3L},
    {u"Ближний бой", 0.7L, 0.4L},
    {u"Стрелки", 0.7L, 0.4L},
    {u"Скорость при нападении", 0.7L, 0.4L},
    {u"Скорость при завоеваниях", 0.7L, 0.4L},
    {u"Ров", 0.7L, 0.3L},
    {u"Грабёж", 0.7L, 0.3L},
    {u"Стоимость передвижения", 0.7L, 0.3L},
    {u"Потеря ресурсов после грабежа", 0.7L, 0.3L},
    {u"Стена", 0.8L, 0.4L},
    {u"Ворота", 0.8L, 0.4L},
    {u"Скрытность", 0.8L, 0.4L},
    {u"Поиск снаряжения", 0.8L, 0.4L},
    {u"Предупреждение о нападении", 0.8L, 0.4L},
    {u"Честь", 0.9L, 0.5L},
};

TEST(UpgradeFactor, EveryNameInEveryRow) {
    for (const FactorCase& c : kFactorCases) {
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(upgradeFactor(1, name), c.firstRow);
        EXPECT_EQ(upgradeFactor(2, name), c.otherRows);
        EXPECT_EQ(upgradeFactor(3, name), c.otherRows);
    }
}

TEST(UpgradeFactor, NamesMustMatchExactly) {
    for (const FactorCase& c : kFactorCases) {
        const QString name = QString::fromUtf16(c.name);
        const QString variants[] = {name.toLower(), name.toUpper(), name + u' ', u' ' + name,
                                    QString(name).replace(u' ', QStringLiteral("  "))};
        for (const QString& variant : variants) {
            if (variant == name) {
                continue;  // a one-word name already in lower case, or one without a blank
            }
            SCOPED_TRACE(variant.toStdString());
            for (int row = 1; row <= kGearRows; ++row) {
                EXPECT_EQ(upgradeFactor(row, variant), std::nullopt) << "row " << row;
            }
        }
    }
}

TEST(UpgradeFactor, CatalogueNamesWithoutFactor) {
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
        const QString name = QString::fromUtf16(raw);
        SCOPED_TRACE(name.toStdString());
        for (int row = 1; row <= kGearRows; ++row) {
            EXPECT_EQ(upgradeFactor(row, name), std::nullopt) << "row " << row;
        }
    }
    EXPECT_EQ(upgradeFactor(0, QStringLiteral("Честь")), std::nullopt);
    EXPECT_EQ(upgradeFactor(4, QStringLiteral("Честь")), std::nullopt);
}

TEST(UpgradeFactor, EveryCatalogueNameWithAFactorIsInTheTable) {
    int withFactor = 0;
    for (const QStringList* catalogue : {&generalCatalogue(), &governorCatalogue()}) {
        for (const QString& name : *catalogue) {
            withFactor += upgradeFactor(1, name).has_value() ? 1 : 0;
        }
    }
    EXPECT_EQ(withFactor, 14 + 12);  // 18 - 4 General names, 17 - 5 Governor entries
}

GearInputs gearInputs(const QString& percent, const QString& level, const QString& name) {
    return {GearRowInput{percent, level, name}, GearRowInput{percent, level, name},
            GearRowInput{percent, level, name}};
}

struct GearCase {
    const char* label;
    const char16_t* name;
    const char16_t* percent;
    const char16_t* level;
    std::array<const char*, 3> comma;  // row results with "," as the separator
};

TEST(ComputeGear, RowsUseTheirOwnFactors) {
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
        const GearInputs inputs = gearInputs(QString::fromUtf16(c.percent), QString::fromUtf16(c.level),
                                             QString::fromUtf16(c.name));
        const GearOutcome comma = computeGear(inputs, kComma);
        const GearOutcome point = computeGear(inputs, kPoint);
        ASSERT_FALSE(comma.missingData);
        for (std::size_t row = 0; row < 3; ++row) {
            EXPECT_EQ(comma.results[row].toStdString(), c.comma[row]) << "row " << row + 1;
            EXPECT_EQ(point.results[row], QString::fromLatin1(c.comma[row]).replace(u',', u'.'))
                << "row " << row + 1;
        }
    }
}

TEST(ComputeGear, MixedRowsAreIndependent) {
    const GearInputs inputs = {GearRowInput{"5", "7", QStringLiteral("Ближний бой")},
                               GearRowInput{"3", "20", QStringLiteral("Расширение центра")},
                               GearRowInput{"10", "20", QStringLiteral("Честь")}};
    const GearOutcome outcome = computeGear(inputs, kComma);
    EXPECT_EQ(outcome.results[0], "9,9");
    EXPECT_EQ(outcome.results[1], "");
    EXPECT_EQ(outcome.results[2], "20");
    EXPECT_EQ(computeGear(inputs, kComma).results, outcome.results) << "same inputs, same texts";
}

TEST(ComputeGear, EmptyPercentIsMissingDataBeforeAnyConversion) {
    for (std::size_t emptyRow = 0; emptyRow < 3; ++emptyRow) {
        SCOPED_TRACE(emptyRow);
        GearInputs inputs = gearInputs("5", "not a number", QStringLiteral("Честь"));
        inputs[emptyRow].percent.clear();
        const GearOutcome outcome = computeGear(inputs, kComma);
        EXPECT_TRUE(outcome.missingData);
        EXPECT_EQ(outcome.results, (std::array<QString, 3>{}));
    }
}

TEST(ComputeGear, FirstBadTextInReadingOrderIsNamed) {
    struct BadCase {
        const char* label;
        GearInputs inputs;
        const char* offending;
    };
    const QString honour = QStringLiteral("Честь");
    const BadCase cases[] = {
        {"empty_level",
         {GearRowInput{"5", "", honour}, GearRowInput{"x", "20", honour}, GearRowInput{"5", "20", honour}},
         ""},
        {"percent_before_level",
         {GearRowInput{"5a", "2b", honour}, GearRowInput{"5", "20", honour}, GearRowInput{"5", "20", honour}},
         "5a"},
        {"row_order",
         {GearRowInput{"5", "20", honour}, GearRowInput{"5", "20 ", honour},
          GearRowInput{"1.5", "20", honour}},
         "20 "},
        {"last_level",
         {GearRowInput{"5", "20", honour}, GearRowInput{"5", "20", honour}, GearRowInput{"5", "21%", honour}},
         "21%"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            computeGear(c.inputs, kComma);
            ADD_FAILURE() << "no conversion error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.text(), QString::fromLatin1(c.offending));
        }
    }
}

}  // namespace
}  // namespace mekanor::calc
