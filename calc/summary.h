#pragma once
// The set summary: record lines of the whole base summed per entry of the catalogue in force.

#include "calc/catalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace mekanor::calc {

struct ParsedLine {
    std::u16string name;  // empty when the line has no "---"
    double value = 0;
};

// Name: the text before the first "---", trimmed of characters <= U+0020. Value: the text
// between the end of those hyphens and the first "%" of the line, trimmed likewise and read in
// the locale's format; 0 when it does not convert. Never fails.
ParsedLine parseBonusLine(std::u16string_view line, std::u16string_view decimalSeparator);

// One total per catalogue slot, every line of the base in line order (double additions).
std::vector<double> sumBySlot(std::u16string_view base, const Catalogue& catalogue,
                              std::u16string_view decimalSeparator);

// "Посчитать комплект полностью": false (base unchanged) for an empty base; otherwise appends a
// blank line, the summary header, a blank line and one record line per slot whose total is
// above 0, in catalogue order with the catalogue's spelling of the name.
bool appendSummaryBlock(std::u16string& base, CommanderMode mode, std::u16string_view decimalSeparator);

}  // namespace mekanor::calc
