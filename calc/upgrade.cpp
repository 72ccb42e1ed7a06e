#include "calc/upgrade.h"

#include "calc/number_format.h"
#include "calc/whole_number.h"

namespace mekanor::calc {

namespace {

// Per-level growth of each bonus name: row 1 has its own factors, rows 2 and 3 share the
// second column. The literals are long double so each factor is the extended-precision
// value nearest its decimal. Names not listed (several catalogue names among them) get none.
struct FactorRow {
    std::u16string_view name;
    long double firstRow;
    long double otherRows;
};

constexpr FactorRow kFactors[] = {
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

}  // namespace

std::optional<long double> upgradeFactor(int row, std::u16string_view bonusName) {
    if (row < 1 || row > kGearRows) {
        return std::nullopt;
    }
    for (const FactorRow& factor : kFactors) {
        if (factor.name == bonusName) {  // exact: letter case and blanks count
            return row == 1 ? factor.firstRow : factor.otherRows;
        }
    }
    return std::nullopt;
}

long double upgradedPercent(int percent, int level, long double factor) {
    const auto product = static_cast<double>(static_cast<long double>(level) * factor);
    return static_cast<long double>(percent) + static_cast<long double>(product);
}

GearOutcome computeGear(const GearInputs& rows, std::u16string_view decimalSeparator) {
    GearOutcome outcome;
    for (const GearRowInput& row : rows) {
        if (row.percent.empty()) {
            outcome.missingData = true;
            return outcome;
        }
    }
    // All six conversions come first, so a bad text leaves every result field as it was.
    std::array<int, kGearRows> percents{};
    std::array<int, kGearRows> levels{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        percents[i] = toWholeNumber(rows[i].percent);
        levels[i] = toWholeNumber(rows[i].level);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto factor = upgradeFactor(static_cast<int>(i) + 1, rows[i].bonusName);
        if (factor) {
            outcome.results[i] =
                formatNumber(upgradedPercent(percents[i], levels[i], *factor), decimalSeparator);
        }
    }
    return outcome;
}

}  // namespace mekanor::calc
