#include "calc/summary.h"

#include "calc/bonus_base.h"
#include "calc/number_format.h"
#include "calc/text_search.h"

namespace mekanor::calc {

namespace {

constexpr QStringView kNameEnd = u"---";
constexpr QChar kValueEnd = u'%';

// Characters with a code of 32 or less (blanks and control characters) go from both ends.
QStringView trimControl(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32) {
        ++begin;
    }
    while (end > begin && text[end - 1].unicode() <= 32) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

struct LineParts {
    QStringView name;
    double value = 0;
};

LineParts splitRecord(QStringView line, const QString& decimalSeparator) {
    LineParts parts;
    const qsizetype hyphens = findText(line, kNameEnd);
    if (hyphens < 0) {
        return parts;
    }
    parts.name = trimControl(line.first(hyphens));
    const qsizetype valueStart = hyphens + kNameEnd.size();
    const qsizetype percent = line.indexOf(kValueEnd);
    if (percent < valueStart) {  // no "%", or one before the hyphens end: empty value text
        return parts;
    }
    const QStringView valueText = trimControl(line.sliced(valueStart, percent - valueStart));
    parts.value = parseLocaleNumber(valueText, decimalSeparator).value_or(0.0);
    return parts;
}

}  // namespace

ParsedLine parseBonusLine(QStringView line, const QString& decimalSeparator) {
    const LineParts parts = splitRecord(line, decimalSeparator);
    return ParsedLine{parts.name.toString(), parts.value};
}

std::vector<double> sumBySlot(QStringView base, const QStringList& catalogue,
                              const QString& decimalSeparator) {
    std::vector<double> totals(static_cast<std::size_t>(catalogue.size()), 0.0);
    for (LineReader line(base); line.next();) {
        const LineParts parts = splitRecord(line.readText(), decimalSeparator);
        if (parts.name.isEmpty()) {
            continue;
        }
        const int slot = findCatalogueName(catalogue, parts.name);
        if (slot >= 0) {
            totals[static_cast<std::size_t>(slot)] += parts.value;
        }
    }
    return totals;
}

bool appendSummaryBlock(QString& base, CommanderMode mode, const QString& decimalSeparator) {
    if (base.isEmpty()) {
        return false;
    }
    const QStringList& catalogue = catalogueFor(mode);
    const std::vector<double> totals = sumBySlot(base, catalogue, decimalSeparator);
    appendLine(base, {});
    appendLine(base, kSummaryHeader);
    appendLine(base, {});
    for (std::size_t slot = 0; slot < totals.size(); ++slot) {
        if (totals[slot] > 0) {
            const QString& name = catalogue[static_cast<qsizetype>(slot)];
            appendLine(base, recordLine(name, formatNumber(totals[slot], decimalSeparator)));
        }
    }
    return true;
}

}  // namespace mekanor::calc
