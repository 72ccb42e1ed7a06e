#include "calc/bonus_base.h"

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
    const std::size_t lineBreak = base_.find(kLineBreak, start_);
    if (lineBreak == std::u16string_view::npos) {
        textLength_ = fullLength_ = base_.size() - start_;
    } else {
        textLength_ = lineBreak - start_;
        fullLength_ = textLength_ + kLineBreak.size();
    }
    return true;
}

int lineCount(std::u16string_view base) {
    int breaks = 0;
    for (std::size_t at = base.find(kLineBreak); at != std::u16string_view::npos;
         at = base.find(kLineBreak, at + kLineBreak.size())) {
        ++breaks;
    }
    const bool openLastLine = !base.empty() && !base.ends_with(kLineBreak);
    return breaks + (openLastLine ? 1 : 0);
}

std::u16string readLine(std::u16string_view base, int index) {
    if (index < 0) {
        return {};
    }
    LineReader line(base);
    for (int i = 0; line.next(); ++i) {
        if (i == index) {
            return std::u16string(line.readText());
        }
    }
    return {};
}

void appendLine(std::u16string& base, std::u16string_view line) {
    if (base.empty() || std::u16string_view(base).ends_with(kLineBreak)) {
        base += line;
        base += kLineBreak;
        return;
    }
    // The user left the last line open: close it, and give an empty line its own break so
    // that it counts as a line.
    base += kLineBreak;
    base += line;
    if (line.empty()) {
        base += kLineBreak;
    }
}

void deleteLine(std::u16string& base, int index) {
    if (index < 0) {
        return;
    }
    LineReader line(base);
    for (int i = 0; line.next(); ++i) {
        if (i == index) {
            base.erase(line.start(), line.withBreak().size());
            return;
        }
    }
}

void clearBase(std::u16string& base) {
    base.clear();
}

std::u16string recordLine(std::u16string_view bonusName, std::u16string_view value) {
    std::u16string line;
    line.reserve(bonusName.size() + kRecordSeparator.size() + value.size() + kRecordEnd.size());
    line += bonusName;
    line += kRecordSeparator;
    line += value;
    line += kRecordEnd;
    return line;
}

bool appendGearBlock(std::u16string& base, const std::array<RecordTexts, 3>& rows) {
    for (const RecordTexts& row : rows) {
        if (row.value.empty()) {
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

void appendExtraBonusBlock(std::u16string& base, const std::array<RecordTexts, kExtraRows>& rows) {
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

namespace {

bool isZeroLine(const LineReader& line) {
    return line.readText().find(kZeroMark) != std::u16string_view::npos;
}

}  // namespace

// Deleting lines one by one keeps every other line's text and break, and a deleted last line
// without a break leaves the break of the line before it; so moving the surviving lines, with
// their own breaks, towards the front in one pass gives the same text in linear time. Nothing
// moves before the first zero line.
void purgeZeroLines(std::u16string& base) {
    std::size_t firstZero = std::u16string::npos;
    for (LineReader line(base); line.next();) {
        if (isZeroLine(line)) {
            firstZero = line.start();
            break;
        }
    }
    if (firstZero == std::u16string::npos) {
        return;
    }
    char16_t* chars = base.data();
    std::size_t write = firstZero;
    // Lines are read at or after the write position, so moving a kept line never touches text
    // still to be read.
    for (LineReader line(std::u16string_view(base).substr(firstZero)); line.next();) {
        if (isZeroLine(line)) {
            continue;
        }
        const std::u16string_view kept = line.withBreak();
        if (firstZero + line.start() != write) {
            std::copy(kept.begin(), kept.end(), chars + write);  // leftwards: overlap is fine
        }
        write += kept.size();
    }
    base.resize(write);
}

// The editor's lines end in a line feed; a CR LF it kept stays one break.
std::u16string baseFromEditorText(std::u16string_view editorText) {
    std::u16string base;
    base.reserve(editorText.size() + editorText.size() / 16);
    std::size_t start = 0;
    for (std::size_t feed = editorText.find(u'\n'); feed != std::u16string_view::npos;
         start = feed + 1, feed = editorText.find(u'\n', start)) {
        const std::size_t end = feed > start && editorText[feed - 1] == u'\r' ? feed - 1 : feed;
        base += editorText.substr(start, end - start);
        base += kLineBreak;
    }
    base += editorText.substr(start);
    return base;
}

std::u16string editorTextFromBase(std::u16string_view base) {
    std::u16string text;
    text.reserve(base.size());
    std::size_t start = 0;
    for (std::size_t lineBreak = base.find(kLineBreak); lineBreak != std::u16string_view::npos;
         start = lineBreak + kLineBreak.size(), lineBreak = base.find(kLineBreak, start)) {
        text += base.substr(start, lineBreak - start);
        text += u'\n';
    }
    text += base.substr(start);
    return text;
}

}  // namespace mekanor::calc
