// The main window's shell handlers: music icons, donate panel, About and Settings windows,
// the two forum links and "Выход"; and the wiring of every control to its handler.

#include "ui/Unit1/Unit1.h"

#include "ui/forms/links.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/platform/application.h"
#include "ui/platform/seams.h"

#include <QPushButton>
#include <QUrl>

namespace look = mekanor::forms::look;
namespace platform = mekanor::platform;
using mekanor::forms::ClickableLabel;
using mekanor::forms::ExclusiveRadioButton;

namespace {

void setTextColour(QWidget* label, const QColor& colour) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

template <typename Control>
Control* named(const QWidget* form, const char* name) {
    return form->findChild<Control*>(QString::fromLatin1(name));
}

}  // namespace

void TForm1::Image7Click() {
    if (MusicPaused != 0) {
        return;
    }
    platform::cues().playResource("CAPSND");
    platform::music().pause();
    named<QWidget>(this, "Image7")->hide();
    named<QWidget>(this, "Image8")->show();
    MusicPaused = 1;
}

void TForm1::Image8Click() {
    if (MusicPaused != 1) {
        return;
    }
    platform::cues().playResource("CAPSND");
    platform::music().resume();
    named<QWidget>(this, "Image8")->hide();
    named<QWidget>(this, "Image7")->show();
    MusicPaused = 0;
}

// The donate panel lies below the client area at the start height and shows at the taller one;
// any other height goes back to the start height.
void TForm1::Image2Click() {
    platform::cues().playResource("baks");
    setClientHeight(height() == kPanelHiddenClientHeight ? kPanelShownClientHeight
                                                         : kPanelHiddenClientHeight);
}

void TForm1::Button8Click() {
    startFileCue();
    if (platform::messageBoxes().askYesNo(this, QStringLiteral("Точно хочешь выйти ?"),
                                          QStringLiteral("Прими решение :)"))) {
        platform::processExit().exitNow(0);
    }
}

// The secondary windows are modeless; the disabled main window makes them act as dialogs
// until their OK button enables it again.
void TForm1::showSecondaryWindow(QWidget* window) {
    platform::cues().playResource("CAPSND");
    setEnabled(false);
    if (window != nullptr) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void TForm1::Image3Click() {
    showSecondaryWindow(about_);
}

void TForm1::Image6Click() {
    showSecondaryWindow(settings_);
}

void TForm1::Label2Click() {
    platform::cues().playResource("CAPSND");
    platform::links().open(QUrl(QString::fromLatin1(mekanor::links::kForumProfile)));
}

void TForm1::Label4Click() {
    platform::cues().playResource("CAPSND");
    platform::links().open(QUrl(QString::fromLatin1(mekanor::links::kForumRussian)));
}

void TForm1::Label2MouseEnter() {
    setTextColour(named<QWidget>(this, "Label2"), look::red);
}
void TForm1::Label2MouseLeave() {
    setTextColour(named<QWidget>(this, "Label2"), look::blue);
}
void TForm1::Label4MouseEnter() {
    setTextColour(named<QWidget>(this, "Label4"), look::red);
}
void TForm1::Label4MouseLeave() {
    setTextColour(named<QWidget>(this, "Label4"), look::blue);
}

namespace {

using Handler = void (TForm1::*)();

struct ButtonBinding {
    const char* control;
    Handler click;
};

const ButtonBinding kButtons[] = {
    {"Button1", &TForm1::Button1Click}, {"Button2", &TForm1::Button2Click},
    {"Button4", &TForm1::Button4Click}, {"Button3", &TForm1::Button3Click},
    {"Button7", &TForm1::Button7Click}, {"Button6", &TForm1::Button6Click},
    {"Button8", &TForm1::Button8Click},
};

struct LabelBinding {
    const char* control;
    Handler click;
    Handler enter;
    Handler leave;
};

const LabelBinding kLabels[] = {
    {"Image2", &TForm1::Image2Click, nullptr, nullptr},
    {"Image3", &TForm1::Image3Click, nullptr, nullptr},
    {"Image4", &TForm1::Image3Click, nullptr, nullptr},
    {"Image5", &TForm1::Image3Click, nullptr, nullptr},
    {"Image6", &TForm1::Image6Click, nullptr, nullptr},
    {"Image7", &TForm1::Image7Click, nullptr, nullptr},
    {"Image8", &TForm1::Image8Click, nullptr, nullptr},
    {"Label2", &TForm1::Label2Click, &TForm1::Label2MouseEnter, &TForm1::Label2MouseLeave},
    {"Label4", &TForm1::Label4Click, &TForm1::Label4MouseEnter, &TForm1::Label4MouseLeave},
};

}  // namespace

// Every handler runs guarded: an error ends it and shows the standard error box.
void TForm1::connectHandlers() {
    const auto guarded = [this](Handler handler) {
        return [this, handler] { platform::runGuarded(this, [this, handler] { (this->*handler)(); }); };
    };
    for (const ButtonBinding& binding : kButtons) {
        connect(named<QPushButton>(this, binding.control), &QPushButton::clicked, this,
                guarded(binding.click));
    }
    for (const LabelBinding& binding : kLabels) {
        auto* label = named<ClickableLabel>(this, binding.control);
        connect(label, &ClickableLabel::clicked, this, guarded(binding.click));
        if (binding.enter != nullptr) {
            connect(label, &ClickableLabel::entered, this, guarded(binding.enter));
            connect(label, &ClickableLabel::left, this, guarded(binding.leave));
        }
    }
    connect(named<ExclusiveRadioButton>(this, "RadioButton1"), &ExclusiveRadioButton::checkedByUser, this,
            guarded(&TForm1::RadioButton1Click));
    connect(named<ExclusiveRadioButton>(this, "RadioButton2"), &ExclusiveRadioButton::checkedByUser, this,
            guarded(&TForm1::RadioButton2Click));
}
