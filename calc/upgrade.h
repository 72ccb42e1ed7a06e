#pragma once
// Upgraded percentages of the three gear rows: percent + level x factor, where the factor
// depends on the exact bonus-name text and on the row (row 1 has its own table, rows 2 and 3
// share another).

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mekanor::calc {

inline constexpr int kGearRows = 3;

// Factor for a bonus name in gear row 1, 2 or 3; nullopt for any other text (names compare
// exactly: letter case and blanks count) or another row number.
std::optional<long double> upgradeFactor(int row, std::u16string_view bonusName);

// percent + level x factor with the factor as the extended-precision value nearest its
// decimal, the product rounded to double and the sum formed in extended precision.
long double upgradedPercent(int percent, int level, long double factor);

// The texts of one gear row's percent picker, level picker and bonus-name picker.
struct GearRowInput {
    std::u16string percent;
    std::u16string level;
    std::u16string bonusName;
};
using GearInputs = std::array<GearRowInput, kGearRows>;

struct GearOutcome {
    bool missingData = false;                       // a percent picker was empty: warn, change nothing
    std::array<std::u16string, kGearRows> results;  // result field texts; empty where no factor applies
};

// The whole "Посчитать шмотку" rule: any empty percent gives missingData; otherwise the six
// numbers convert in row order (percent, level), the first bad text throwing ConversionError
// before any result is produced.
GearOutcome computeGear(const GearInputs& rows, std::u16string_view decimalSeparator);

}  // namespace mekanor::calc
