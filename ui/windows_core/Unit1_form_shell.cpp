// The main window's shell handlers: music icons, donate panel, About and Settings windows,
// the two forum links and "Выход"; and the binding tables of every control and key.

#include "ui/forms/links.h"
#include "ui/kit/bindings.h"
#include "ui/kit/colours.h"
#include "ui/windows_core/Unit1_form.h"

namespace colours = mekanor::kit::colours;
using mekanor::kit::Control;
using mekanor::kit::Event;
using Secondary = mekanor::kit::MainWindow::Secondary;

namespace {

// Hides `shown` and shows `hidden` in its place. The keyboard focus, if `shown` had it, goes to
// `hidden`, so that Enter toggles the music back.
void showInstead(Control& shown, Control& hidden) {
    const bool focused = shown.focused();
    shown.setVisible(false);
    hidden.setVisible(true);
    if (focused) hidden.setFocus();
}

}  // namespace

void Form1Handlers::Image7Click() {
    if (MusicPaused != 0) {
        return;
    }
    services_.cues.playResource(mekanor::assets::kPictureCue);
    services_.music.pause();
    showInstead(*ui_.Image7, *ui_.Image8);
    MusicPaused = 1;
}

void Form1Handlers::Image8Click() {
    if (MusicPaused != 1) {
        return;
    }
    services_.cues.playResource(mekanor::assets::kPictureCue);
    services_.music.resume();
    showInstead(*ui_.Image8, *ui_.Image7);
    MusicPaused = 0;
}

// The donate panel lies below the client area at the start height and shows at the taller one;
// any other height goes back to the start height.
void Form1Handlers::Image2Click() {
    services_.cues.playResource(mekanor::assets::kDonateCue);
    window_.setClientHeight(window_.clientHeight() == kPanelHiddenClientHeight ? kPanelShownClientHeight
                                                                               : kPanelHiddenClientHeight);
}

void Form1Handlers::Button8Click() {
    startFileCue();
    if (services_.boxes.askYesNo(window_.owner(), u"Точно хочешь выйти ?", u"Прими решение :)")) {
        services_.exit.exitNow(0);
    }
}

// The secondary windows are modeless; the disabled main window makes them act as dialogs
// until their OK button enables it again.
void Form1Handlers::openSecondaryWindow(Secondary which) {
    services_.cues.playResource(mekanor::assets::kPictureCue);
    window_.showSecondaryWindow(which);
}

void Form1Handlers::Image3Click() {
    openSecondaryWindow(Secondary::About);
}

void Form1Handlers::Image6Click() {
    openSecondaryWindow(Secondary::Settings);
}

void Form1Handlers::Label2Click() {
    services_.cues.playResource(mekanor::assets::kPictureCue);
    services_.links.open(mekanor::links::kForumProfile);
}

void Form1Handlers::Label4Click() {
    services_.cues.playResource(mekanor::assets::kPictureCue);
    services_.links.open(mekanor::links::kForumRussian);
}

void Form1Handlers::Label2MouseEnter() {
    ui_.Label2->setTextColour(colours::kRed);
}
void Form1Handlers::Label2MouseLeave() {
    ui_.Label2->setTextColour(colours::kBlue);
}
void Form1Handlers::Label4MouseEnter() {
    ui_.Label4->setTextColour(colours::kRed);
}
void Form1Handlers::Label4MouseLeave() {
    ui_.Label4->setTextColour(colours::kBlue);
}

namespace {

using Binding = mekanor::kit::EventBinding<Form1Handlers, Form1Controls>;

const Binding kEvents[] = {
    {&Form1Controls::Button1, Event::Click, &Form1Handlers::Button1Click},
    {&Form1Controls::Button2, Event::Click, &Form1Handlers::Button2Click},
    {&Form1Controls::Button4, Event::Click, &Form1Handlers::Button4Click},
    {&Form1Controls::Button3, Event::Click, &Form1Handlers::Button3Click},
    {&Form1Controls::Button7, Event::Click, &Form1Handlers::Button7Click},
    {&Form1Controls::Button6, Event::Click, &Form1Handlers::Button6Click},
    {&Form1Controls::Button8, Event::Click, &Form1Handlers::Button8Click},
    {&Form1Controls::Image2, Event::Click, &Form1Handlers::Image2Click},
    {&Form1Controls::Image3, Event::Click, &Form1Handlers::Image3Click},
    {&Form1Controls::Image4, Event::Click, &Form1Handlers::Image3Click},
    {&Form1Controls::Image5, Event::Click, &Form1Handlers::Image3Click},
    {&Form1Controls::Image6, Event::Click, &Form1Handlers::Image6Click},
    {&Form1Controls::Image7, Event::Click, &Form1Handlers::Image7Click},
    {&Form1Controls::Image8, Event::Click, &Form1Handlers::Image8Click},
    {&Form1Controls::Label2, Event::Click, &Form1Handlers::Label2Click},
    {&Form1Controls::Label2, Event::Enter, &Form1Handlers::Label2MouseEnter},
    {&Form1Controls::Label2, Event::Leave, &Form1Handlers::Label2MouseLeave},
    {&Form1Controls::Label4, Event::Click, &Form1Handlers::Label4Click},
    {&Form1Controls::Label4, Event::Enter, &Form1Handlers::Label4MouseEnter},
    {&Form1Controls::Label4, Event::Leave, &Form1Handlers::Label4MouseLeave},
    // The mode selector: "ГЕНЕРАЛ" and "НАМЕСТНИК".
    {&Form1Controls::RadioButton1, Event::Change, &Form1Handlers::RadioButton1Click},
    {&Form1Controls::RadioButton2, Event::Change, &Form1Handlers::RadioButton2Click},
};

const mekanor::kit::KeyBinding<Form1Handlers> kKeys[] = {
    {{.control = true, .letter = 'S'}, &Form1Handlers::Button7Click},  // "Сохранить данные в файл"
    {{.functionKey = 1}, &Form1Handlers::Image3Click},                 // the About badge
    {{.control = true, .letter = 'Q'}, &Form1Handlers::Button8Click},  // "Выход"
};

}  // namespace

void Form1Handlers::connectHandlers() {
    mekanor::kit::connectBindings(this, ui_, {.events = kEvents, .keys = kKeys}, window_, services_.boxes);
}
