// The Settings window's Qt widgets, made from the window's descriptions.

#include "ui/Unit3/Unit3.h"

#include "ui/forms/form_controls.h"
#include "ui/forms/kit_control.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/pictures/pictures.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace form3 = mekanor::windows::form3;
namespace look = mekanor::forms::look;
using namespace mekanor::forms;

// The order in the body matters: pictures are registered, then the controls are made, and only
// then are handlers connected to the pointers stored in ui_.
TForm3::TForm3(QWidget* mainWindow, const mekanor::platform::Services& services)
    : SecondaryWindow(mainWindow, QString::fromLatin1(form3::kName), QString::fromUtf8(form3::kCaption),
                      qtSize(form3::kClientSize)),
      Form3Handlers(services, *this) {
    mekanor::pictures::registerPictures();
    createControls();
    connectHandlers();
}

// Builds the caption, the language picker and the OK button from one description each, all as
// children of this window.
void TForm3::createControls() {
    const form3::Description& caption = form3::kLanguageLabel;
    QLabel* language = addTextLabel(this, QString::fromLatin1(caption.name), QString::fromUtf8(caption.text),
                                    qtRect(caption.place));
    language->setFont(comicBold(caption.pixelHeight));
    fitTextToBoxWhenFirstPainted(language);
    setTextColour(language, qtColour(*caption.textColour));
    ui_.*caption.slot = kitControl(language);

    const form3::Description& languages = form3::kLanguagePicker;
    auto* picker = new QComboBox(this);
    picker->setObjectName(QString::fromLatin1(languages.name));
    picker->setGeometry(qtRect(languages.place));
    // This has to come before setEditText, which does nothing on a combo box without an edit
    // field.
    makeEditableWithoutCompletion(picker);
    for (const char* item : form3::kLanguages) picker->addItem(QString::fromUtf8(item));
    // Adding the first item to an empty combo box selects it and fills the edit field, so the
    // described text is set after the items.
    picker->setEditText(QString::fromUtf8(languages.text));
    if (!languages.enabled) {
        // With no focus policy the disabled picker takes focus neither from Tab nor from a click.
        picker->setFocusPolicy(Qt::NoFocus);
        picker->setEnabled(false);
    }
    nameForScreenReaders(picker, QString::fromUtf8(languages.spokenName));
    ui_.*languages.slot = kitControl(picker);

    const form3::Description& ok = form3::kOkButton;
    // addOkButton also makes this button the window's focus proxy, so focus given to the window
    // lands here.
    ui_.*ok.slot = kitControl(
        addOkButton(this, QString::fromLatin1(ok.name), QString::fromUtf8(ok.text), qtRect(ok.place)));
}
