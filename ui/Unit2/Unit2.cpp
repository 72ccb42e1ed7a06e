// The About window's controls and handlers. Link clicks silence any cue still sounding and open
// the page at once; hovering turns a link blue and leaving it turns it money green again.

#include "ui/Unit2/Unit2.h"

#include "ui/forms/bindings.h"
#include "ui/forms/control_description.h"
#include "ui/forms/form_controls.h"
#include "ui/forms/links.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/pictures/pictures.h"
#include "ui/platform/application.h"

#include <QPushButton>

namespace look = mekanor::forms::look;
namespace platform = mekanor::platform;
using mekanor::forms::ClickableLabel;
using namespace mekanor::forms;

namespace {

const QSize kClientSize{368, 540};
constexpr int kComicPixels = 16;

using TextEntry = ControlDescription<Form2Controls, QLabel>;
using LinkEntry = ControlDescription<Form2Controls, ClickableLabel>;

const TextEntry kTextLabels[] = {
    {.name = "Label1",
     .slot = &Form2Controls::Label1,
     .text = "Mekanor calculator  Vornhold  v.1.3 Beta",
     .place = {98, 8, 213, 87},
     .pixelHeight = 20},
    {.name = "Label2",
     .slot = &Form2Controls::Label2,
     .text = "Программа для подсчёта процентов бонусов при прокачке у меканора.",
     .place = {104, 127, 211, 69},
     .pixelHeight = kComicPixels},
    {.name = "Label4",
     .slot = &Form2Controls::Label4,
     .text = "Надеюсь программа Вам пригодится",
     .place = {118, 274, 132, 69},
     .pixelHeight = kComicPixels},
    {.name = "Label3",
     .slot = &Form2Controls::Label3,
     .text = "Закодил ZORTAN",
     .place = {25, 434, 140, 23},
     .pixelHeight = kComicPixels},
};

// A picture's place is its top-left corner; what a screen reader calls it is what it shows.
const TextEntry kPictures[] = {
    {.name = "Image1",
     .slot = &Form2Controls::Image1,
     .text = mekanor::pictures::kCalculator,
     .place = {12, 16, 0, 0},
     .spokenName = "Калькулятор"},
    {.name = "Image2",
     .slot = &Form2Controls::Image2,
     .text = mekanor::pictures::kGovernor,
     .place = {18, 206, 0, 0},
     .hint = "Аз есмъ Царь!!!",
     .spokenName = "Наместник"},
    {.name = "Image3",
     .slot = &Form2Controls::Image3,
     .text = mekanor::pictures::kGeneral,
     .place = {261, 206, 0, 0},
     .hint = "«Пришёл, увидел, победил.» Гай Юлий Цезарь, 47 г. до н. э.",
     .spokenName = "Генерал"},
};

const LinkEntry kLinks[] = {
    {.name = "Label5", .slot = &Form2Controls::Label5, .text = "Я на Yutube", .place = {25, 463, 95, 23}},
    {.name = "Label6", .slot = &Form2Controls::Label6, .text = "Я в VKонтакте", .place = {25, 489, 113, 23}},
};

const ControlDescription<Form2Controls, QPushButton> kOkButton{
    .name = "Button1", .slot = &Form2Controls::Button1, .text = "ОК", .place = {276, 491, 75, 25}};

}  // namespace

TForm2::TForm2(QWidget* mainWindow, const platform::Services& services)
    : SecondaryWindow(mainWindow, QStringLiteral("Form2"),
                      QStringLiteral("О программе Меканор калькулятор Vornhold"), kClientSize),
      services_(services) {
    mekanor::pictures::registerPictures();
    createControls();
    connectHandlers();
}

void TForm2::createControls() {
    for (const TextEntry& entry : kTextLabels) {
        QLabel* label = addTextLabel(this, entry.name, QString::fromUtf8(entry.text), entry.place);
        label->setFont(comicBold(entry.pixelHeight));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        fitTextToBoxWhenFirstPainted(label);
        setTextColour(label, look::kRed);
        ui_.*entry.slot = label;
    }
    for (const TextEntry& entry : kPictures) {
        QLabel* picture =
            addPicture(this, entry.name, QString::fromLatin1(entry.text), entry.place.topLeft());
        picture->setToolTip(QString::fromUtf8(entry.hint));
        nameForScreenReaders(picture, QString::fromUtf8(entry.spokenName));
        ui_.*entry.slot = picture;
    }
    for (const LinkEntry& entry : kLinks) {
        auto* link = new ClickableLabel(this);
        link->setObjectName(QString::fromLatin1(entry.name));
        link->setText(QString::fromUtf8(entry.text));
        link->setGeometry(entry.place);
        link->setFont(comicBold(kComicPixels));
        fitTextToBoxWhenFirstPainted(link);
        setTextColour(link, look::kMoneyGreen);
        ui_.*entry.slot = link;
    }
    ui_.*kOkButton.slot = addOkButton(this, QString::fromLatin1(kOkButton.name),
                                      QString::fromUtf8(kOkButton.text), kOkButton.place);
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
    connectBindings(this, ui_, {.buttons = buttons, .labels = links},
                    platform::guardedHandlers<TForm2>(services_.boxes));
}

void TForm2::Button1Click() {
    enableMainWindowAndClose();
}

void TForm2::Label5Click() {
    services_.cues.purge();
    services_.links.open(mekanor::links::kVideoChannel);
}

void TForm2::Label6Click() {
    services_.cues.purge();
    services_.links.open(mekanor::links::kSocialPage);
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
