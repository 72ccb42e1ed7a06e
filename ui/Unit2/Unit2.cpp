// The About window's Qt widgets, made from the window's descriptions.

#include "ui/Unit2/Unit2.h"

#include "ui/forms/form_controls.h"
#include "ui/forms/kit_control.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/pictures/pictures.h"

#include <QPushButton>

namespace form2 = mekanor::windows::form2;
namespace look = mekanor::forms::look;
using namespace mekanor::forms;

// The window base is declared before Form2Handlers, so it is already built when the handlers
// receive *this.
TForm2::TForm2(QWidget* mainWindow, const mekanor::platform::Services& services)
    : SecondaryWindow(mainWindow, QString::fromLatin1(form2::kName), QString::fromUtf8(form2::kCaption),
                      qtSize(form2::kClientSize)),
      Form2Handlers(services, *this) {
    // The pictures must be registered before createControls, which looks up their resources, and
    // the controls must exist before connectHandlers can bind them.
    mekanor::pictures::registerPictures();
    createControls();
    connectHandlers();
}

// Turns each description row into a child widget of this window and stores it through the row's
// member pointer in ui_.
void TForm2::createControls() {
    for (const form2::Description& entry : form2::kTextLabels) {
        QLabel* label = addTextLabel(this, entry.name, QString::fromUtf8(entry.text), qtRect(entry.place));
        label->setFont(comicBold(entry.pixelHeight));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        fitTextToBoxWhenFirstPainted(label);
        // The colour is held by pointer and dereferenced unchecked, so every row of the text
        // labels and links must set one.
        setTextColour(label, qtColour(*entry.textColour));
        ui_.*entry.slot = kitControl(label);
    }
    for (const form2::Description& entry : form2::kPictures) {
        // For a picture, the row's text is a resource path, and only the left and top of its place
        // are used because the size comes from the picture itself.
        QLabel* picture = addPicture(this, entry.name, pictureResource(entry.text),
                                     QPoint(entry.place.left, entry.place.top));
        picture->setToolTip(QString::fromUtf8(entry.hint));
        nameForScreenReaders(picture, QString::fromUtf8(entry.spokenName));
        ui_.*entry.slot = kitControl(picture);
    }
    for (const form2::Description& entry : form2::kLinks) {
        auto* link = new ClickableLabel(this);
        link->setObjectName(QString::fromLatin1(entry.name));
        link->setText(QString::fromUtf8(entry.text));
        link->setGeometry(qtRect(entry.place));
        // Links take one shared font height, so a pixelHeight in their rows has no effect.
        link->setFont(comicBold(form2::kComicPixels));
        fitTextToBoxWhenFirstPainted(link);
        setTextColour(link, qtColour(*entry.textColour));
        ui_.*entry.slot = kitControl(link);
    }
    const form2::Description& ok = form2::kOkButton;
    ui_.*ok.slot = kitControl(
        addOkButton(this, QString::fromLatin1(ok.name), QString::fromUtf8(ok.text), qtRect(ok.place)));
}
