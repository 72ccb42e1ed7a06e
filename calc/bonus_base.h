#pragma once
// The bonus base: the text of the base box, lines separated by CR LF. When the text ends with
// a line break the empty piece after it is not a line; an empty text has no lines.
// Record lines read name + " --- " + value + " %"; the user may edit any line by hand.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace mekanor::calc {

inline constexpr std::u16string_view kLineBreak = u"\r\n";
inline constexpr std::u16string_view kRecordSeparator = u" --- ";
inline constexpr std::u16string_view kRecordEnd = u" %";
inline constexpr std::u16string_view kGearHeader = u"------ Шмотки ------";
inline constexpr std::u16string_view kHeroHeader = u"------ Бонусы героя ------";
inline constexpr std::u16string_view kGemsHeader = u"------ Бонусы самоцветов ------";
inline constexpr std::u16string_view kSetHeader = u"------ Бонусы за комплект ------";
inline constexpr std::u16string_view kSummaryHeader = u"--- Итоговый подсчёт: ---";
// A line holding this anywhere is a zero line, removed after an extra-bonus block.
inline constexpr std::u16string_view kZeroMark = u"--- 0";
// Reading a line yields at most this many characters of it.
inline constexpr std::size_t kMaxLineRead = 4096;

// --- Line operations, as the base box performs them -----------------------------------------

// Walks the lines of a base in order, in one linear pass:
//   for (LineReader line(base); line.next();) use(line.readText());
class LineReader {
  public:
    explicit LineReader(std::u16string_view base) : base_(base) {}
    bool next();
    // The line's text without its break.
    std::u16string_view text() const { return base_.substr(start_, textLength_); }
    // What reading the line yields: its text cut to kMaxLineRead characters.
    std::u16string_view readText() const { return base_.substr(start_, std::min(textLength_, kMaxLineRead)); }
    // The text followed by the line's own CR LF, when it has one (every line but maybe the last).
    std::u16string_view withBreak() const { return base_.substr(start_, fullLength_); }
    std::size_t start() const { return start_; }

  private:
    std::u16string_view base_;
    std::size_t start_ = 0;
    std::size_t textLength_ = 0;
    std::size_t fullLength_ = 0;
    bool started_ = false;
};

int lineCount(std::u16string_view base);
// Line `index`'s text without its break, cut to kMaxLineRead; empty when out of range.
std::u16string readLine(std::u16string_view base, int index);
// The line becomes the new last line. When the text does not end with a break (the user typed
// at the very end), CR LF goes first, and an empty line gets a second CR LF.
void appendLine(std::u16string& base, std::u16string_view line);
// Removes the line and the break that ends it; a last line without a break loses its text
// only. Out of range: nothing happens.
void deleteLine(std::u16string& base, int index);
void clearBase(std::u16string& base);

// --- Blocks ------------------------------------------------------------------------------------

// name + " --- " + value + " %", both taken whole.
std::u16string recordLine(std::u16string_view bonusName, std::u16string_view value);

struct RecordTexts {
    std::u16string bonusName;
    std::u16string value;
};

// "Добавить данные в базу" of the gear group: false (base unchanged) when any value is empty;
// otherwise a blank line, the gear header, a blank line and the three record lines.
bool appendGearBlock(std::u16string& base, const std::array<RecordTexts, 3>& rows);

// Rows of the extra-bonus group (gems, hero and set bonuses).
inline constexpr int kExtraRows = 8;

// "Добавить данные в базу" of the extra-bonus group: a blank line, the hero, gems and set
// headers, a blank line, the eight record lines as given (nothing checked), then the zero-line
// purge over the whole base.
void appendExtraBonusBlock(std::u16string& base, const std::array<RecordTexts, kExtraRows>& rows);

// Removes every line whose read text contains "--- 0", in one linear pass.
void purgeZeroLines(std::u16string& base);

// --- The text box ------------------------------------------------------------------------------

// The editor widget separates lines with "\n"; the base uses CR LF.
std::u16string baseFromEditorText(std::u16string_view editorText);
std::u16string editorTextFromBase(std::u16string_view base);

}  // namespace mekanor::calc
