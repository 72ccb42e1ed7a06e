// The About window's controls and handlers. Link clicks silence any cue still sounding and open
// the page at once; hovering turns a link blue and leaving it turns it money green again.

#include "ui/Unit2/Unit2.h"

#include "ui/forms/bindings.h"
#include "ui/forms/form_controls.h"
#include "ui/forms/links.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/pictures/pictures.h"
#include "ui/platform/application.h"
#include "ui/platform/seams.h"

#include <QPushButton>
#include <QUrl>

#include <array>

namespace look = mekanor::forms::look;
namespace platform = mekanor::platform;
using mekanor::forms::ClickableLabel;
using namespace mekanor::forms;

namespace {

const QSize kClientSize{368, 540};
constexpr int kComicPixels = 16;

using Label = QLabel* Form2Controls::*;

struct TextLabel {
    const char* name;
    Label slot;
    const char* text;
    QRect place;
    int pixelHeight;
};

constexpr std::array<TextLabel, 4> kTextLabels{{
    {"Label1", &Form2Controls::Label1, "Mekanor calculator  Vornhold  v.1.3 Beta", {98, 8, 213, 87}, 20},
    {"Label2",
     &Form2Controls::Label2,
     "Программа для подсчёта процентов бонусов при прокачке у меканора.",
     {104, 127, 211, 69},
     kComicPixels},
    {"Label4", &Form2Controls::Label4, "Надеюсь программа Вам пригодится", {118, 274, 132, 69}, kComicPixels},
    {"Label3", &Form2Controls::Label3, "Закодил ZORTAN", {25, 434, 140, 23}, kComicPixels},
}};

struct Picture {
    const char* name;
    Label slot;
    const char* resource;
    QPoint place;
    const char* hint;
    const char* spokenName;  // what a screen reader calls it: what it shows
};

constexpr std::array<Picture, 3> kPictures{{
    {"Image1", &Form2Controls::Image1, mekanor::pictures::kCalculator, {12, 16}, "", "Калькулятор"},
    {"Image2",
     &Form2Controls::Image2,
     mekanor::pictures::kGovernor,
     {18, 206},
     "Аз есмъ Царь!!!",
     "Наместник"},
    {"Image3",
     &Form2Controls::Image3,
     mekanor::pictures::kGeneral,
     {261, 206},
     "«Пришёл, увидел, победил.» Гай Юлий Цезарь, 47 г. до н. э.",
     "Генерал"},
}};

struct LinkLabel {
    const char* name;
    mekanor::forms::ClickableLabel* Form2Controls::*slot;
    const char* text;
    QRect place;
};

constexpr std::array<LinkLabel, 2> kLinks{{
    {"Label5", &Form2Controls::Label5, "Я на Yutube", {25, 463, 95, 23}},
    {"Label6", &Form2Controls::Label6, "Я в VKонтакте", {25, 489, 113, 23}},
}};

// The link's address goes to the default browser; nothing waits for it or looks at the result.
void openAddress(const char* address) {
    platform::links().open(QUrl(QString::fromLatin1(address)));
}

}  // namespace

TForm2::TForm2(QWidget* mainWindow)
    : SecondaryWindow(mainWindow, QStringLiteral("Form2"),
                      QStringLiteral("О программе Меканор калькулятор Vornhold"), kClientSize) {
    mekanor::pictures::registerPictures();
    createControls();
    connectHandlers();
}

void TForm2::createControls() {
    for (const TextLabel& entry : kTextLabels) {
        QLabel* label = addTextLabel(this, entry.name, QString::fromUtf8(entry.text), entry.place);
        label->setFont(comicBold(entry.pixelHeight));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        fitTextToBoxWhenFirstPainted(label);
        setTextColour(label, look::kRed);
        ui_.*entry.slot = label;
    }
    for (const Picture& entry : kPictures) {
        QLabel* picture = addPicture(this, entry.name, QString::fromLatin1(entry.resource), entry.place);
        picture->setToolTip(QString::fromUtf8(entry.hint));
        nameForScreenReaders(picture, QString::fromUtf8(entry.spokenName));
        ui_.*entry.slot = picture;
    }
    for (const LinkLabel& entry : kLinks) {
        auto* link = new ClickableLabel(this);
        link->setObjectName(QString::fromLatin1(entry.name));
        link->setText(QString::fromUtf8(entry.text));
        link->setGeometry(entry.place);
        link->setFont(comicBold(kComicPixels));
        fitTextToBoxWhenFirstPainted(link);
        setTextColour(link, look::kMoneyGreen);
        ui_.*entry.slot = link;
    }
    ui_.Button1 = addOkButton(this, QStringLiteral("Button1"), QStringLiteral("ОК"), QRect(276, 491, 75, 25));
}

// Every handler runs guarded, as the main window's do: an error ends it and shows the error box.
void TForm2::connectHandlers() {
    static const ButtonBinding<TForm2, Form2Controls> buttons[] = {
        {&Form2Controls::Button1, &TForm2::Button1Click},
    };
    static const LabelBinding<TForm2, Form2Controls> links[] = {
        {&Form2Controls::Label5, &TForm2::Label5Click, &TForm2::Label5MouseEnter, &TForm2::Label5MouseLeave},
        {&Form2Controls::Label6, &TForm2::Label6Click, &TForm2::Label6MouseEnter, &TForm2::Label6MouseLeave},
    };
    connectBindings(this, ui_, buttons, links, &platform::guardedHandler<TForm2>);
}

void TForm2::Button1Click() {
    enableMainWindowAndClose();
}

void TForm2::Label5Click() {
    platform::cues().purge();
    openAddress(mekanor::links::kVideoChannel);
}

void TForm2::Label6Click() {
    platform::cues().purge();
    openAddress(mekanor::links::kSocialPage);
}

void TForm2::Label5MouseEnter() {
    setTextColour(ui_.Label5, look::kBlue);
}
void TForm2::Label5MouseLeave() {
    setTextColour(ui_.Label5, look::kMoneyGreen);
}
void TForm2::Label6MouseEnter() {
    setTextColour(ui_.Label6, look::kBlue);
}
void TForm2::Label6MouseLeave() {
    setTextColour(ui_.Label6, look::kMoneyGreen);
}
