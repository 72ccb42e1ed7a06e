#pragma once
// The bonus base: the text of the base box, lines separated by CR LF. When the text ends with
// a line break the empty piece after it is not a line; an empty text has no lines.
// Record lines read name + " --- " + value + " %"; the user may edit any line by hand.

#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>

namespace mekanor::calc {

inline constexpr QStringView kLineBreak = u"\r\n";
inline constexpr QStringView kRecordSeparator = u" --- ";
inline constexpr QStringView kRecordEnd = u" %";
inline constexpr QStringView kGearHeader = u"------ Шмотки ------";
inline constexpr QStringView kHeroHeader = u"------ Бонусы героя ------";
inline constexpr QStringView kGemsHeader = u"------ Бонусы самоцветов ------";
inline constexpr QStringView kSetHeader = u"------ Бонусы за комплект ------";
inline constexpr QStringView kSummaryHeader = u"--- Итоговый подсчёт: ---";
// A line holding this anywhere is a zero line, removed after an extra-bonus block.
inline constexpr QStringView kZeroMark = u"--- 0";
// Reading a line yields at most this many characters of it.
inline constexpr int kMaxLineRead = 4096;

// --- Line operations, as the base box performs them -----------------------------------------

// Walks the lines of a base in order, in one linear pass:
//   for (LineReader line(base); line.next();) use(line.readText());
class LineReader {
  public:
    explicit LineReader(QStringView base) : base_(base) {}
    bool next();
    // The line's text without its break.
    QStringView text() const { return base_.sliced(start_, textLength_); }
    // What reading the line yields: its text cut to kMaxLineRead characters.
    QStringView readText() const { return text().first(std::min(textLength_, qsizetype{kMaxLineRead})); }
    // The text followed by the line's own CR LF, when it has one (every line but maybe the last).
    QStringView withBreak() const { return base_.sliced(start_, fullLength_); }
    qsizetype start() const { return start_; }

  private:
    QStringView base_;
    qsizetype start_ = 0;
    qsizetype textLength_ = 0;
    qsizetype fullLength_ = 0;
    bool started_ = false;
};

int lineCount(QStringView base);
// Line `index`'s text without its break, cut to kMaxLineRead; empty when out of range.
QString readLine(QStringView base, int index);
// The line becomes the new last line. When the text does not end with a break (the user typed
// at the very end), CR LF goes first, and an empty line gets a second CR LF.
void appendLine(QString& base, QStringView line);
// Removes the line and the break that ends it; a last line without a break loses its text
// only. Out of range: nothing happens.
void deleteLine(QString& base, int index);
void clearBase(QString& base);

// --- Blocks ------------------------------------------------------------------------------------

// name + " --- " + value + " %", both taken whole.
QString recordLine(QStringView bonusName, QStringView value);

struct RecordTexts {
    QString bonusName;
    QString value;
};

// "Добавить данные в базу" of the gear group: false (base unchanged) when any value is empty;
// otherwise a blank line, the gear header, a blank line and the three record lines.
bool appendGearBlock(QString& base, const std::array<RecordTexts, 3>& rows);

// Rows of the extra-bonus group (gems, hero and set bonuses).
inline constexpr int kExtraRows = 8;

// "Добавить данные в базу" of the extra-bonus group: a blank line, the hero, gems and set
// headers, a blank line, the eight record lines as given (nothing checked), then the zero-line
// purge over the whole base.
void appendExtraBonusBlock(QString& base, const std::array<RecordTexts, kExtraRows>& rows);

// Removes every line whose read text contains "--- 0", in one linear pass.
void purgeZeroLines(QString& base);

// --- The text box ------------------------------------------------------------------------------

// The editor widget separates lines with "\n"; the base uses CR LF.
QString baseFromEditorText(const QString& editorText);
QString editorTextFromBase(const QString& base);

}  // namespace mekanor::calc
