#pragma once
// The set summary: record lines of the whole base summed per entry of the catalogue in force.

#include "calc/catalogue.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace mekanor::calc {

struct ParsedLine {
    QString name;  // empty when the line has no "---"
    double value = 0;
};

// Name: the text before the first "---", trimmed of characters <= U+0020. Value: the text
// between the end of those hyphens and the first "%" of the line, trimmed likewise and read in
// the locale's format; 0 when it does not convert. Never fails.
ParsedLine parseBonusLine(QStringView line, const QString& decimalSeparator);

// One total per catalogue slot, every line of the base in line order (double additions).
std::vector<double> sumBySlot(QStringView base, const QStringList& catalogue,
                              const QString& decimalSeparator);

// "Посчитать комплект полностью": false (base unchanged) for an empty base; otherwise appends a
// blank line, the summary header, a blank line and one record line per slot whose total is
// above 0, in catalogue order with the catalogue's spelling of the name.
bool appendSummaryBlock(QString& base, CommanderMode mode, const QString& decimalSeparator);

}  // namespace mekanor::calc
