// The Settings window's controls. The language picker is disabled and read by nothing: the
// interface is Russian throughout.

#include "ui/Unit3/Unit3.h"

#include "ui/forms/bindings.h"
#include "ui/forms/control_description.h"
#include "ui/forms/form_controls.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/pictures/pictures.h"
#include "ui/platform/application.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace look = mekanor::forms::look;
using namespace mekanor::forms;

namespace {

const QSize kClientSize{347, 461};

const ControlDescription<Form3Controls, QLabel> kLanguageLabel{.name = "Label1",
                                                               .slot = &Form3Controls::Label1,
                                                               .text = "Язык:",
                                                               .place = {22, 19, 45, 23},
                                                               .pixelHeight = 16};
// Shows the one language of the interface; disabled, and read by nothing.
const ControlDescription<Form3Controls, QComboBox> kLanguagePicker{.name = "ComboBox1",
                                                                   .slot = &Form3Controls::ComboBox1,
                                                                   .text = "Russian",
                                                                   .place = {73, 22, 118, 21},
                                                                   .spokenName = "Язык"};
const ControlDescription<Form3Controls, QPushButton> kOkButton{
    .name = "BitBtn1", .slot = &Form3Controls::BitBtn1, .text = "Ок", .place = {272, 408, 59, 37}};

}  // namespace

TForm3::TForm3(QWidget* mainWindow, const mekanor::platform::Services& services)
    : SecondaryWindow(mainWindow, QStringLiteral("Form3"), QStringLiteral("Настройки"), kClientSize),
      services_(services) {
    mekanor::pictures::registerPictures();
    createControls();
    static const ButtonBinding<TForm3, Form3Controls> buttons[] = {
        {&Form3Controls::BitBtn1, &TForm3::BitBtn1Click},
    };
    connectBindings(this, ui_, {.buttons = buttons},
                    mekanor::platform::guardedHandlers<TForm3>(services_.boxes));
}

void TForm3::createControls() {
    QLabel* language = addTextLabel(this, QString::fromLatin1(kLanguageLabel.name),
                                    QString::fromUtf8(kLanguageLabel.text), kLanguageLabel.place);
    language->setFont(comicBold(kLanguageLabel.pixelHeight));
    fitTextToBoxWhenFirstPainted(language);
    setTextColour(language, look::kMoneyGreen);
    ui_.*kLanguageLabel.slot = language;

    auto* picker = new QComboBox(this);
    picker->setObjectName(QString::fromLatin1(kLanguagePicker.name));
    picker->setGeometry(kLanguagePicker.place);
    makeEditableWithoutCompletion(picker);
    picker->addItems({QStringLiteral("Russian"), QStringLiteral("English")});
    picker->setEditText(QString::fromUtf8(kLanguagePicker.text));
    picker->setFocusPolicy(Qt::NoFocus);
    picker->setEnabled(false);
    nameForScreenReaders(picker, QString::fromUtf8(kLanguagePicker.spokenName));
    ui_.*kLanguagePicker.slot = picker;

    ui_.*kOkButton.slot = addOkButton(this, QString::fromLatin1(kOkButton.name),
                                      QString::fromUtf8(kOkButton.text), kOkButton.place);
}

void TForm3::BitBtn1Click() {
    enableMainWindowAndClose();
}
