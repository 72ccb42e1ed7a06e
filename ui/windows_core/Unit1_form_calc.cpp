// The calculator's handlers: each reads the controls' texts, calls the calculator and writes
// the result back. An error a calculator function throws ends the handler (see runGuarded).

#include "calc/bonus_base.h"
#include "calc/errors.h"
#include "calc/save_file.h"
#include "calc/summary.h"
#include "calc/upgrade.h"
#include "ui/platform/user_folders.h"
#include "ui/windows_core/Unit1_form.h"

namespace calc = mekanor::calc;
namespace platform = mekanor::platform;

std::u16string Form1Handlers::baseText() const {
    return calc::baseFromEditorText(ui_.Memo1->text());
}

// The new text is shown with the caret at its end, so that appended lines come into view.
// When the handler only appended, just the new lines go into the box: the user's undo history
// and the box's layout of the lines already there stay, and a large base is not laid out anew.
void Form1Handlers::setBaseText(std::u16string_view base) {
    mekanor::kit::Control& box = *ui_.Memo1;
    const std::u16string shown = box.text();
    const std::u16string wanted = calc::editorTextFromBase(base);
    if (wanted.starts_with(shown)) {
        box.appendText(std::u16string_view(wanted).substr(shown.size()));
    } else {
        box.setText(wanted);
    }
    box.moveCaretToEnd();
}

void Form1Handlers::Button1Click() {
    services_.cues.playResource(mekanor::assets::kClickCue);
    calc::GearInputs inputs;
    for (int row = 0; row < calc::kGearRows; ++row) {
        const GearRowControls& controls = ui_.gearRows[row];
        inputs[row] = {controls.percent->text(), controls.level->text(), controls.bonusName->text()};
    }
    const calc::GearOutcome outcome = calc::computeGear(inputs, platform::decimalSeparator());
    if (outcome.missingData) {
        WarningNoData();
        return;
    }
    for (int row = 0; row < calc::kGearRows; ++row) {
        ui_.gearRows[row].result->setText(outcome.results[row]);
    }
}

void Form1Handlers::Button2Click() {
    services_.cues.playResource(mekanor::assets::kClickCue);
    std::array<calc::RecordTexts, calc::kGearRows> rows;
    for (int row = 0; row < calc::kGearRows; ++row) {
        rows[row] = {ui_.gearRows[row].bonusName->text(), ui_.gearRows[row].result->text()};
    }
    std::u16string base = baseText();
    if (!calc::appendGearBlock(base, rows)) {
        WarningNoData();
        return;
    }
    setBaseText(base);
}

void Form1Handlers::Button4Click() {
    services_.cues.playResource(mekanor::assets::kClickCue);
    std::array<calc::RecordTexts, calc::kExtraRows> rows;
    for (int row = 0; row < calc::kExtraRows; ++row) {
        rows[row] = {ui_.extraRows[row].bonusName->text(), ui_.extraRows[row].percent->text()};
    }
    std::u16string base = baseText();
    calc::appendExtraBonusBlock(base, rows);
    setBaseText(base);
}

void Form1Handlers::Button3Click() {
    services_.cues.playResource(mekanor::assets::kClickCue);
    startFileCue();
    if (services_.boxes.askYesNo(window_.owner(), u"Точно хочешь Очистить базу?", u"Прими решение :)")) {
        ui_.Memo1->setText(u"");
    }
}

void Form1Handlers::Button7Click() {
    services_.cues.playResource(mekanor::assets::kClickCue);
    const std::u16string base = baseText();
    if (base.empty()) {
        WarningNoData();
        return;
    }
    const std::u16string chosen =
        services_.saveDialog.chooseSaveFile(window_.owner(), saveDialogFolder_, u"txt (.txt)");
    if (chosen.empty()) {
        return;
    }
    saveDialogFolder_ = platform::folderOf(chosen);
    calc::saveBase(chosen, base, calc::userCodeset());
}

void Form1Handlers::Button6Click() {
    std::u16string base = baseText();
    const bool general = ui_.RadioButton1->checked();
    if (!calc::appendSummaryBlock(base,
                                  general ? calc::CommanderMode::General : calc::CommanderMode::Governor,
                                  platform::decimalSeparator())) {
        WarningNoData();
        return;
    }
    setBaseText(base);
}
