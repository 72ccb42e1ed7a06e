// The main window's start-up, commander modes and missing-input warning.

#include "ui/windows_core/Unit1_form.h"

#include "calc/catalogue.h"
#include "ui/kit/colours.h"
#include "ui/platform/carried_music.h"
#include "ui/platform/file_cue_path.h"
#include "ui/platform/user_folders.h"

namespace platform = mekanor::platform;

std::int32_t MusicPaused = 0;

Form1Handlers::Form1Handlers(const platform::Services& services, mekanor::kit::MainWindow& window)
    : services_(services), window_(window) {}

void Form1Handlers::FormCreate() {
    window_.setClientHeight(kPanelHiddenClientHeight);
    for (mekanor::kit::Control* link : {ui_.Label2, ui_.Label4}) {
        link->setTextColour(mekanor::kit::colours::kBlue);
    }
    saveDialogFolder_ = platform::firstSaveFolder();
    GenBonusLoad();
    platform::startCarriedMusic(services_.music);
}

void Form1Handlers::GenBonusLoad() {
    ui_.RadioButton2->setChecked(false);
    ui_.Image5->setVisible(false);
    ui_.Image4->setVisible(true);
    refillBonusPickers(mekanor::calc::generalCatalogue());
}

void Form1Handlers::RadioButton1Click() {
    GenBonusLoad();
    services_.cues.playResource(mekanor::assets::kPictureCue);
}

void Form1Handlers::RadioButton2Click() {
    ui_.RadioButton1->setChecked(false);
    ui_.Image4->setVisible(false);
    ui_.Image5->setVisible(true);
    services_.cues.playResource(mekanor::assets::kPictureCue);
    refillBonusPickers(mekanor::calc::governorCatalogue());
}

// Each bonus-name picker, "ComboBox15" to "ComboBox25" in turn, gets a copy of the catalogue
// (duplicates included) as its list, and keeps the text it showed, whether or not that is a
// name of the catalogue.
void Form1Handlers::refillBonusPickers(const std::vector<std::u16string>& catalogue) {
    for (mekanor::kit::Control* box : ui_.bonusPickers()) {
        const std::u16string text = box->text();
        box->setItems(catalogue);
        box->setText(text);
    }
}

// The user's "mywav.wav", whatever the user put there; played in the background.
void Form1Handlers::startFileCue() {
    services_.cues.playFile(platform::fileCuePath());
}

void Form1Handlers::WarningNoData() {
    startFileCue();
    services_.boxes.warning(window_.owner(), u"Вы забыли ввести данные!", u"Где данные?");
}

void Form1Handlers::FormClose() {
    services_.music.stop();
}
