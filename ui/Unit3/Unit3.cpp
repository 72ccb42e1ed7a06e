// The Settings window's controls. The language picker is disabled and read by nothing: the
// interface is Russian throughout.

#include "ui/Unit3/Unit3.h"

#include "ui/forms/bindings.h"
#include "ui/forms/form_controls.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/pictures/pictures.h"
#include "ui/platform/application.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <span>

namespace look = mekanor::forms::look;
using namespace mekanor::forms;

namespace {

const QSize kClientSize{347, 461};

}  // namespace

TForm3::TForm3(QWidget* mainWindow)
    : SecondaryWindow(mainWindow, QStringLiteral("Form3"), QStringLiteral("Настройки"), kClientSize) {
    mekanor::pictures::registerPictures();
    createControls();
    static const ButtonBinding<TForm3, Form3Controls> buttons[] = {
        {&Form3Controls::BitBtn1, &TForm3::BitBtn1Click},
    };
    connectBindings(this, ui_, buttons, std::span<const LabelBinding<TForm3, Form3Controls>>(),
                    &mekanor::platform::guardedHandler<TForm3>);
}

void TForm3::createControls() {
    QLabel* language =
        addTextLabel(this, QStringLiteral("Label1"), QStringLiteral("Язык:"), QRect(22, 19, 45, 23));
    language->setFont(comicBold(16));
    fitTextToBoxWhenFirstPainted(language);
    setTextColour(language, look::kMoneyGreen);
    ui_.Label1 = language;

    auto* picker = new QComboBox(this);
    picker->setObjectName(QStringLiteral("ComboBox1"));
    picker->setGeometry(73, 22, 118, 21);
    makeEditableWithoutCompletion(picker);
    picker->addItems({QStringLiteral("Russian"), QStringLiteral("English")});
    picker->setEditText(QStringLiteral("Russian"));
    picker->setFocusPolicy(Qt::NoFocus);
    picker->setEnabled(false);
    nameForScreenReaders(picker, QStringLiteral("Язык"));
    ui_.ComboBox1 = picker;

    ui_.BitBtn1 = addOkButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Ок"), QRect(272, 408, 59, 37));
}

void TForm3::BitBtn1Click() {
    enableMainWindowAndClose();
}
