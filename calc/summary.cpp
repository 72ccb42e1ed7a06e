/*
 * Reads record lines of a base into a name and a number and adds the numbers up per catalogue
 * slot. Both parseBonusLine and sumBySlot rely on splitRecord, so a single line and a whole base
 * are read by the same rules. appendSummaryBlock sums the base before it appends to that same
 * string; lines added by an earlier call are then read like the others.
 */
#include "calc/summary.h"

#include "calc/bonus_base.h"
#include "calc/number_format.h"

namespace mekanor::calc {

namespace {

constexpr std::u16string_view kNameEnd = u"---";
constexpr char16_t kValueEnd = u'%';

// Characters with a code of 32 or less (blanks and control characters) go from both ends.
std::u16string_view trimControl(std::u16string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] <= 32) {
        ++begin;
    }
    // For text of blanks alone begin has already reached end, so this stops at once and the result
    // is empty.
    while (end > begin && text[end - 1] <= 32) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// The name is a view into the line given to splitRecord and must not outlive it, hence the copy in
// parseBonusLine.
struct LineParts {
    std::u16string_view name;
    double value = 0;
};

LineParts splitRecord(std::u16string_view line, std::u16string_view decimalSeparator) {
    LineParts parts;
    const std::size_t hyphens = line.find(kNameEnd);
    if (hyphens == std::u16string_view::npos) {
        return parts;
    }
    parts.name = trimControl(line.substr(0, hyphens));
    // Only the first three hyphens are skipped: "A----5%" gives hyphens 1, valueStart 4 and the
    // value text "-5".
    const std::size_t valueStart = hyphens + kNameEnd.size();
    const std::size_t percent = line.find(kValueEnd);
    // No "%" (npos), or one before the hyphens end: an empty value text.
    if (percent == std::u16string_view::npos || percent < valueStart) {
        return parts;
    }
    const std::u16string_view valueText = trimControl(line.substr(valueStart, percent - valueStart));
    parts.value = parseLocaleNumber(valueText, decimalSeparator).value_or(0.0);
    return parts;
}

}  // namespace

ParsedLine parseBonusLine(std::u16string_view line, std::u16string_view decimalSeparator) {
    const LineParts parts = splitRecord(line, decimalSeparator);
    return ParsedLine{std::u16string(parts.name), parts.value};
}

std::vector<double> sumBySlot(std::u16string_view base, const Catalogue& catalogue,
                              std::u16string_view decimalSeparator) {
    std::vector<double> totals(catalogue.size(), 0.0);
    for (LineReader line(base); line.next();) {
        const LineParts parts = splitRecord(line.readText(), decimalSeparator);
        // Skips lines without "---" and those with only blanks before it.
        if (parts.name.empty()) {
            continue;
        }
        const int slot = findCatalogueName(catalogue, parts.name);
        if (slot >= 0) {
            totals[static_cast<std::size_t>(slot)] += parts.value;
        }
    }
    return totals;
}

bool appendSummaryBlock(std::u16string& base, CommanderMode mode, std::u16string_view decimalSeparator) {
    if (base.empty()) {
        return false;
    }
    const Catalogue& catalogue = catalogueFor(mode);
    // The totals hold no view into base, which the appends below may reallocate.
    const std::vector<double> totals = sumBySlot(base, catalogue, decimalSeparator);
    appendLine(base, {});
    appendLine(base, kSummaryHeader);
    appendLine(base, {});
    for (std::size_t slot = 0; slot < totals.size(); ++slot) {
        if (totals[slot] > 0) {
            appendLine(base, recordLine(catalogue[slot], formatNumber(totals[slot], decimalSeparator)));
        }
    }
    // True even when no total was above 0 and only the header went in.
    return true;
}

}  // namespace mekanor::calc
