#pragma once
// Whole numbers typed into the percent and level pickers.

#include <string_view>

namespace mekanor::calc {

// Decimal integer with an optional sign; leading blanks (spaces) are skipped, anything after
// the digits, an empty text or a value outside 32 bits throws ConversionError naming `text`.
int toWholeNumber(std::u16string_view text);

}  // namespace mekanor::calc
