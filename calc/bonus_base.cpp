#include "calc/bonus_base.h"

#include "calc/text_search.h"

#include <algorithm>

namespace mekanor::calc {

bool LineReader::next() {
    if (started_) {
        start_ += fullLength_;
    }
    started_ = true;
    if (start_ >= base_.size()) {
        textLength_ = fullLength_ = 0;
        return false;
    }
    const qsizetype lineBreak = findText(base_, kLineBreak, start_);
    if (lineBreak < 0) {
        textLength_ = fullLength_ = base_.size() - start_;
    } else {
        textLength_ = lineBreak - start_;
        fullLength_ = textLength_ + kLineBreak.size();
    }
    return true;
}

int lineCount(QStringView base) {
    const qsizetype breaks = base.count(kLineBreak);
    const bool openLastLine = !base.isEmpty() && !base.endsWith(kLineBreak);
    return static_cast<int>(breaks + (openLastLine ? 1 : 0));
}

QString readLine(QStringView base, int index) {
    if (index < 0) {
        return {};
    }
    LineReader line(base);
    for (int i = 0; line.next(); ++i) {
        if (i == index) {
            return line.readText().toString();
        }
    }
    return {};
}

void appendLine(QString& base, QStringView line) {
    if (base.isEmpty() || base.endsWith(kLineBreak)) {
        base += line;
        base += kLineBreak;
        return;
    }
    // The user left the last line open: close it, and give an empty line its own break so
    // that it counts as a line.
    base += kLineBreak;
    base += line;
    if (line.isEmpty()) {
        base += kLineBreak;
    }
}

void deleteLine(QString& base, int index) {
    if (index < 0) {
        return;
    }
    LineReader line(base);
    for (int i = 0; line.next(); ++i) {
        if (i == index) {
            base.remove(line.start(), line.withBreak().size());
            return;
        }
    }
}

void clearBase(QString& base) {
    base.clear();
}

QString recordLine(QStringView bonusName, QStringView value) {
    QString line;
    line.reserve(bonusName.size() + kRecordSeparator.size() + value.size() + kRecordEnd.size());
    line += bonusName;
    line += kRecordSeparator;
    line += value;
    line += kRecordEnd;
    return line;
}

bool appendGearBlock(QString& base, const std::array<RecordTexts, 3>& rows) {
    for (const RecordTexts& row : rows) {
        if (row.value.isEmpty()) {
            return false;
        }
    }
    appendLine(base, {});
    appendLine(base, kGearHeader);
    appendLine(base, {});
    for (const RecordTexts& row : rows) {
        appendLine(base, recordLine(row.bonusName, row.value));
    }
    return true;
}

void appendExtraBonusBlock(QString& base, const std::array<RecordTexts, kExtraRows>& rows) {
    appendLine(base, {});
    appendLine(base, kHeroHeader);
    appendLine(base, kGemsHeader);
    appendLine(base, kSetHeader);
    appendLine(base, {});
    for (const RecordTexts& row : rows) {
        appendLine(base, recordLine(row.bonusName, row.value));
    }
    purgeZeroLines(base);
}

// Deleting lines one by one keeps every other line's text and break, and a deleted last line
// without a break leaves the break of the line before it; so moving the surviving lines, with
// their own breaks, towards the front in one pass gives the same text in linear time. The text
// is detached (copied) only when there is something to remove.
void purgeZeroLines(QString& base) {
    qsizetype firstZero = -1;
    for (LineReader line(base); line.next();) {
        if (containsText(line.readText(), kZeroMark)) {
            firstZero = line.start();
            break;
        }
    }
    if (firstZero < 0) {
        return;
    }
    QChar* chars = base.data();
    qsizetype write = firstZero;
    // Lines are read at or after the write position, so moving a kept line never touches text
    // still to be read.
    for (LineReader line(QStringView(chars, base.size()).sliced(firstZero)); line.next();) {
        if (containsText(line.readText(), kZeroMark)) {
            continue;
        }
        const QStringView kept = line.withBreak();
        if (firstZero + line.start() != write) {
            std::copy(kept.begin(), kept.end(), chars + write);  // leftwards: overlap is fine
        }
        write += kept.size();
    }
    base.truncate(write);
}

QString baseFromEditorText(const QString& editorText) {
    const QString lineBreak = kLineBreak.toString();
    QString base = editorText;
    base.replace(lineBreak, QStringLiteral("\n"));
    base.replace(u'\n', lineBreak);
    return base;
}

QString editorTextFromBase(const QString& base) {
    QString text = base;
    text.replace(kLineBreak.toString(), QStringLiteral("\n"));
    return text;
}

}  // namespace mekanor::calc
