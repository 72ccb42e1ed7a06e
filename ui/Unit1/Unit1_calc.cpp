// The calculator's handlers: each reads the controls' texts, calls the calculator and writes
// the result back. An error a calculator function throws ends the handler (see runGuarded).

#include "ui/Unit1/Unit1.h"

#include "calc/bonus_base.h"
#include "calc/errors.h"
#include "calc/save_file.h"
#include "calc/summary.h"
#include "calc/upgrade.h"
#include "ui/Unit1/Unit1_text.h"
#include "ui/forms/plain_text.h"
#include "ui/forms/widgets.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace calc = mekanor::calc;
using mekanor::windows::calcText;
using mekanor::windows::qtText;

namespace {

// The user's decimal separator: one source for writing numbers and reading them back.
std::u16string decimalSeparator() {
    return calcText(QLocale().decimalPoint());
}

}  // namespace

std::u16string TForm1::baseText() const {
    return calc::baseFromEditorText(calcText(mekanor::forms::exactPlainText(*ui_.Memo1)));
}

// The new text is shown with the caret at its end, so that appended lines come into view.
// When the handler only appended, just the new lines go into the box: the user's undo history
// and the box's layout of the lines already there stay, and a large base is not laid out anew.
void TForm1::setBaseText(std::u16string_view base) {
    QPlainTextEdit* box = ui_.Memo1;
    const QString shown = mekanor::forms::exactPlainText(*box);
    const QString wanted = qtText(calc::editorTextFromBase(base));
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
    services_.cues.playResource(mekanor::assets::kClickCue);
    calc::GearInputs inputs;
    for (int row = 0; row < calc::kGearRows; ++row) {
        const GearRowControls& controls = ui_.gearRows[row];
        inputs[row] = {calcText(controls.percent->currentText()), calcText(controls.level->currentText()),
                       calcText(controls.bonusName->currentText())};
    }
    const calc::GearOutcome outcome = calc::computeGear(inputs, decimalSeparator());
    if (outcome.missingData) {
        WarningNoData();
        return;
    }
    for (int row = 0; row < calc::kGearRows; ++row) {
        ui_.gearRows[row].result->setText(qtText(outcome.results[row]));
    }
}

void TForm1::Button2Click() {
    services_.cues.playResource(mekanor::assets::kClickCue);
    std::array<calc::RecordTexts, calc::kGearRows> rows;
    for (int row = 0; row < calc::kGearRows; ++row) {
        rows[row] = {calcText(ui_.gearRows[row].bonusName->currentText()),
                     calcText(ui_.gearRows[row].result->text())};
    }
    std::u16string base = baseText();
    if (!calc::appendGearBlock(base, rows)) {
        WarningNoData();
        return;
    }
    setBaseText(base);
}

void TForm1::Button4Click() {
    services_.cues.playResource(mekanor::assets::kClickCue);
    std::array<calc::RecordTexts, calc::kExtraRows> rows;
    for (int row = 0; row < calc::kExtraRows; ++row) {
        rows[row] = {calcText(ui_.extraRows[row].bonusName->currentText()),
                     calcText(ui_.extraRows[row].percent->currentText())};
    }
    std::u16string base = baseText();
    calc::appendExtraBonusBlock(base, rows);
    setBaseText(base);
}

void TForm1::Button3Click() {
    services_.cues.playResource(mekanor::assets::kClickCue);
    startFileCue();
    if (services_.boxes.askYesNo(this, u"Точно хочешь Очистить базу?", u"Прими решение :)")) {
        ui_.Memo1->clear();
    }
}

void TForm1::Button7Click() {
    services_.cues.playResource(mekanor::assets::kClickCue);
    const std::u16string base = baseText();
    if (base.empty()) {
        WarningNoData();
        return;
    }
    const std::u16string chosen =
        services_.saveDialog.chooseSaveFile(this, calcText(saveDialogFolder_), u"txt (.txt)");
    if (chosen.empty()) {
        return;
    }
    saveDialogFolder_ = QFileInfo(qtText(chosen)).absolutePath() + QLatin1Char('/');
    calc::saveBase(chosen, base, calc::userCodeset());
}

void TForm1::Button6Click() {
    std::u16string base = baseText();
    const bool general = ui_.RadioButton1->isChecked();
    if (!calc::appendSummaryBlock(base,
                                  general ? calc::CommanderMode::General : calc::CommanderMode::Governor,
                                  decimalSeparator())) {
        WarningNoData();
        return;
    }
    setBaseText(base);
}
