// The main window's shell handlers: music icons, donate panel, About and Settings windows,
// the two forum links and "Выход"; and the binding tables of every control and shortcut.

#include "ui/Unit1/Unit1.h"

#include "ui/forms/bindings.h"
#include "ui/forms/form_controls.h"
#include "ui/forms/links.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/platform/application.h"

#include <QPushButton>

namespace look = mekanor::forms::look;
namespace platform = mekanor::platform;
using mekanor::forms::ClickableLabel;
using mekanor::forms::setTextColour;

namespace {

// Hides `shown` and shows `hidden` in its place. The keyboard focus, if `shown` had it, goes to
// `hidden`, so that Enter toggles the music back.
void showInstead(QWidget* shown, QWidget* hidden) {
    const bool focused = shown->window()->focusWidget() == shown;
    shown->hide();
    hidden->show();
    if (focused) hidden->setFocus();
}

}  // namespace

void TForm1::Image7Click() {
    if (MusicPaused != 0) {
        return;
    }
    services_.cues.playResource(mekanor::assets::kPictureCue);
    services_.music.pause();
    showInstead(ui_.Image7, ui_.Image8);
    MusicPaused = 1;
}

void TForm1::Image8Click() {
    if (MusicPaused != 1) {
        return;
    }
    services_.cues.playResource(mekanor::assets::kPictureCue);
    services_.music.resume();
    showInstead(ui_.Image8, ui_.Image7);
    MusicPaused = 0;
}

// The donate panel lies below the client area at the start height and shows at the taller one;
// any other height goes back to the start height.
void TForm1::Image2Click() {
    services_.cues.playResource(mekanor::assets::kDonateCue);
    setClientHeight(height() == kPanelHiddenClientHeight ? kPanelShownClientHeight
                                                         : kPanelHiddenClientHeight);
}

void TForm1::Button8Click() {
    startFileCue();
    if (services_.boxes.askYesNo(this, u"Точно хочешь выйти ?", u"Прими решение :)")) {
        services_.exit.exitNow(0);
    }
}

// The secondary windows are modeless; the disabled main window makes them act as dialogs
// until their OK button enables it again.
void TForm1::showSecondaryWindow(QWidget* window) {
    services_.cues.playResource(mekanor::assets::kPictureCue);
    focusBeforeDisabled_ = focusWidget();
    setEnabled(false);
    if (window != nullptr) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

// Disabling the window took the focus from its control; enabled again, the window gives it back,
// so that a keyboard user goes on where the About or Settings window was opened.
void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled() && focusBeforeDisabled_ != nullptr) {
        focusBeforeDisabled_->setFocus();
        focusBeforeDisabled_ = nullptr;
    }
}

void TForm1::Image3Click() {
    showSecondaryWindow(about_);
}

void TForm1::Image6Click() {
    showSecondaryWindow(settings_);
}

void TForm1::Label2Click() {
    services_.cues.playResource(mekanor::assets::kPictureCue);
    services_.links.open(mekanor::links::kForumProfile);
}

void TForm1::Label4Click() {
    services_.cues.playResource(mekanor::assets::kPictureCue);
    services_.links.open(mekanor::links::kForumRussian);
}

void TForm1::Label2MouseEnter() {
    setTextColour(ui_.Label2, look::kRed);
}
void TForm1::Label2MouseLeave() {
    setTextColour(ui_.Label2, look::kBlue);
}
void TForm1::Label4MouseEnter() {
    setTextColour(ui_.Label4, look::kRed);
}
void TForm1::Label4MouseLeave() {
    setTextColour(ui_.Label4, look::kBlue);
}

namespace {

const mekanor::forms::ButtonBinding<TForm1, Form1Controls> kButtons[] = {
    {&Form1Controls::Button1, &TForm1::Button1Click}, {&Form1Controls::Button2, &TForm1::Button2Click},
    {&Form1Controls::Button4, &TForm1::Button4Click}, {&Form1Controls::Button3, &TForm1::Button3Click},
    {&Form1Controls::Button7, &TForm1::Button7Click}, {&Form1Controls::Button6, &TForm1::Button6Click},
    {&Form1Controls::Button8, &TForm1::Button8Click},
};

const mekanor::forms::LabelBinding<TForm1, Form1Controls> kLabels[] = {
    {&Form1Controls::Image2, &TForm1::Image2Click},
    {&Form1Controls::Image3, &TForm1::Image3Click},
    {&Form1Controls::Image4, &TForm1::Image3Click},
    {&Form1Controls::Image5, &TForm1::Image3Click},
    {&Form1Controls::Image6, &TForm1::Image6Click},
    {&Form1Controls::Image7, &TForm1::Image7Click},
    {&Form1Controls::Image8, &TForm1::Image8Click},
    {&Form1Controls::Label2, &TForm1::Label2Click, &TForm1::Label2MouseEnter, &TForm1::Label2MouseLeave},
    {&Form1Controls::Label4, &TForm1::Label4Click, &TForm1::Label4MouseEnter, &TForm1::Label4MouseLeave},
};

// The mode selector: "ГЕНЕРАЛ" and "НАМЕСТНИК".
const mekanor::forms::ChoiceBinding<TForm1, Form1Controls> kModes[] = {
    {&Form1Controls::RadioButton1, &TForm1::RadioButton1Click},
    {&Form1Controls::RadioButton2, &TForm1::RadioButton2Click},
};

const mekanor::forms::ShortcutBinding<TForm1> kShortcuts[] = {
    {Qt::CTRL | Qt::Key_S, &TForm1::Button7Click},        // "Сохранить данные в файл"
    {QKeyCombination(Qt::Key_F1), &TForm1::Image3Click},  // the About badge
    {Qt::CTRL | Qt::Key_Q, &TForm1::Button8Click},        // "Выход"
};

}  // namespace

// Every handler runs guarded: an error ends it and shows the standard error box.
void TForm1::connectHandlers() {
    mekanor::forms::connectBindings(
        this, ui_, {.buttons = kButtons, .labels = kLabels, .choices = kModes, .shortcuts = kShortcuts},
        platform::guardedHandlers<TForm1>(services_.boxes));
}
