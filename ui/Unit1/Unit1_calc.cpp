// The calculator's handlers: each reads the controls' texts, calls the calculator and writes
// the result back. An error a calculator function throws ends the handler (see runGuarded).

#include "ui/Unit1/Unit1.h"

#include "calc/bonus_base.h"
#include "calc/errors.h"
#include "calc/save_file.h"
#include "calc/summary.h"
#include "calc/upgrade.h"
#include "ui/forms/plain_text.h"
#include "ui/platform/seams.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

namespace calc = mekanor::calc;
namespace platform = mekanor::platform;

namespace {

struct GearRowNames {
    const char* percent;
    const char* level;
    const char* bonusName;
    const char* result;
};

constexpr GearRowNames kGearRows[calc::kGearRows] = {
    {"ComboBox1", "ComboBox2", "ComboBox15", "Edit1"},
    {"ComboBox4", "ComboBox5", "ComboBox16", "Edit2"},
    {"ComboBox7", "ComboBox8", "ComboBox17", "Edit3"},
};

// Extra-bonus rows: bonus-name picker, percent picker.
constexpr std::pair<const char*, const char*> kExtraRows[8] = {
    {"ComboBox18", "ComboBox222"}, {"ComboBox19", "ComboBox240"}, {"ComboBox20", "ComboBox26"},
    {"ComboBox21", "ComboBox28"},  {"ComboBox22", "ComboBox30"},  {"ComboBox23", "ComboBox32"},
    {"ComboBox24", "ComboBox34"},  {"ComboBox25", "ComboBox36"},
};

// The user's decimal separator: one source for writing numbers and reading them back.
QString decimalSeparator() {
    return QLocale().decimalPoint();
}

}  // namespace

QString TForm1::baseText() const {
    return calc::baseFromEditorText(mekanor::forms::exactPlainText(*memo()));
}

// The new text is shown with the caret at its end, so that appended lines come into view.
// When the handler only appended, just the new lines go into the box: the user's undo history
// and the box's layout of the lines already there stay, and a large base is not laid out anew.
void TForm1::setBaseText(const QString& base) {
    QPlainTextEdit* box = memo();
    const QString shown = mekanor::forms::exactPlainText(*box);
    const QString wanted = calc::editorTextFromBase(base);
    if (wanted.startsWith(shown)) {
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        end.insertText(wanted.mid(shown.size()));
    } else {
        box->setPlainText(wanted);
    }
    box->moveCursor(QTextCursor::End);
    box->horizontalScrollBar()->setValue(0);
}

void TForm1::Button1Click() {
    platform::cues().playResource("SOUNDCLICK");
    calc::GearInputs inputs;
    for (int row = 0; row < calc::kGearRows; ++row) {
        inputs[row] = {comboBox(kGearRows[row].percent)->currentText(),
                       comboBox(kGearRows[row].level)->currentText(),
                       comboBox(kGearRows[row].bonusName)->currentText()};
    }
    const calc::GearOutcome outcome = calc::computeGear(inputs, decimalSeparator());
    if (outcome.missingData) {
        WarningNoData();
        return;
    }
    for (int row = 0; row < calc::kGearRows; ++row) {
        edit(kGearRows[row].result)->setText(outcome.results[row]);
    }
}

void TForm1::Button2Click() {
    platform::cues().playResource("SOUNDCLICK");
    std::array<calc::RecordTexts, calc::kGearRows> rows;
    for (int row = 0; row < calc::kGearRows; ++row) {
        rows[row] = {comboBox(kGearRows[row].bonusName)->currentText(), edit(kGearRows[row].result)->text()};
    }
    QString base = baseText();
    if (!calc::appendGearBlock(base, rows)) {
        WarningNoData();
        return;
    }
    setBaseText(base);
}

void TForm1::Button4Click() {
    platform::cues().playResource("SOUNDCLICK");
    std::array<calc::RecordTexts, std::size(kExtraRows)> rows;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = {comboBox(kExtraRows[row].first)->currentText(),
                     comboBox(kExtraRows[row].second)->currentText()};
    }
    QString base = baseText();
    calc::appendExtraBonusBlock(base, rows);
    setBaseText(base);
}

void TForm1::Button3Click() {
    platform::cues().playResource("SOUNDCLICK");
    startFileCue();
    if (platform::messageBoxes().askYesNo(this, QStringLiteral("Точно хочешь Очистить базу?"),
                                          QStringLiteral("Прими решение :)"))) {
        memo()->clear();
    }
}

void TForm1::Button7Click() {
    platform::cues().playResource("SOUNDCLICK");
    const QString base = baseText();
    if (base.isEmpty()) {
        WarningNoData();
        return;
    }
    const QString chosen =
        platform::saveDialog().chooseSaveFile(this, saveDialogFolder_, QStringLiteral("txt (.txt)"));
    if (chosen.isEmpty()) {
        return;
    }
    saveDialogFolder_ = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    calc::saveBase(chosen, base, calc::userCodeset());
}

void TForm1::Button6Click() {
    QString base = baseText();
    const bool general = findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->isChecked();
    if (!calc::appendSummaryBlock(base,
                                  general ? calc::CommanderMode::General : calc::CommanderMode::Governor,
                                  decimalSeparator())) {
        WarningNoData();
        return;
    }
    setBaseText(base);
}
