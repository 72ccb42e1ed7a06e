// The main window's frame: its look, first place, client height, the secondary windows shown over
// it, and closing.

#include "ui/Unit1/Unit1.h"

#include "ui/forms/form_controls.h"
#include "ui/forms/kit_control.h"
#include "ui/forms/look.h"
#include "ui/platform/application.h"
#include "ui/platform/work_area.h"
#include "ui/windows_core/Unit1_descriptions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>

namespace look = mekanor::forms::look;
namespace platform = mekanor::platform;

namespace {

// The group boxes remember in this property that their caption has been overlaid.
constexpr char kTag[] = "tag";

QString qtText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TForm1::TForm1(const platform::Services& services, QWidget* parent)
    : QWidget(parent), Form1Handlers(services, *this) {
    setObjectName(QString::fromLatin1(mekanor::windows::form1::kName));
    setWindowTitle(QString::fromUtf8(mekanor::windows::form1::kCaption));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowOpacity(mekanor::windows::form1::kOpacity / 255.0);
    setFont(look::font(QStringLiteral("MS Sans Serif"), 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, look::kInactiveCaptionText);
    colours.setColor(QPalette::WindowText, look::kWindowText);
    setPalette(colours);
    setAutoFillBackground(true);
    resize(mekanor::forms::qtSize(mekanor::windows::form1::kDesignedClientSize));

    createControls();
    connectHandlers();
    overlayGroupCaptions();
    FormCreate();
    firstPlace_.assume(outerSize());
    centreOnDesktop();
}

// Where the window first shows: the middle of the desktop's work area. Placed before the window
// exists on screen, so the frame's corner goes where asked; the frame's size is known only once
// the window manager has framed the window, and then the window is centred again by it.
void TForm1::centreOnDesktop() {
    const QScreen* desktop = screen();
    if (desktop == nullptr) {
        return;
    }
    move(platform::centredInWorkArea(outerSize(), desktop->availableGeometry()));
}

void TForm1::setSecondaryWindows(QWidget* about, QWidget* settings) {
    about_ = about;
    settings_ = settings;
}

QString TForm1::saveDialogFolder() const {
    return qtText(saveDialogFolderText());
}

void TForm1::onKeys(mekanor::kit::Keys keys, std::function<void()> handler) {
    mekanor::forms::addShortcut(this, keys, std::move(handler));
}

// An opaque label in the window's colour, bold white 10 point, over each group box's own
// caption; the tag keeps a group box from being overlaid twice.
void TForm1::overlayGroupCaptions() {
    const QList<QGroupBox*> groups = findChildren<QGroupBox*>();
    for (QGroupBox* group : groups) {
        if (group->property(kTag).toInt() == 1) {
            continue;
        }
        auto* caption = new QLabel(group);
        QFont font = group->font();
        caption->setText(group->title());
        caption->setAutoFillBackground(true);
        QPalette colours = caption->palette();
        colours.setColor(QPalette::Window, group->palette().color(QPalette::Window));
        caption->setPalette(colours);
        mekanor::forms::setTextColour(caption, look::kWindow);
        font.setBold(true);
        font.setPixelSize(13);
        caption->setFont(font);
        caption->move(8, 0);
        caption->adjustSize();
        caption->show();
        group->setProperty(kTag, 1);
    }
}

QSize TForm1::outerSize() const {
    return frameGeometry().size();
}

// The width keeps every visible control and leaves the catalogue holders beyond the right edge.
void TForm1::setClientHeight(int height) {
    setFixedSize(kClientWidth, height);
}

// The secondary windows are modeless; the disabled main window makes them act as dialogs
// until their OK button enables it again.
void TForm1::showSecondaryWindow(Secondary which) {
    QWidget* window = which == Secondary::About ? about_ : settings_;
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

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (firstPlace_.needsPlacingAgain(*this)) {
        centreOnDesktop();
    }
}

// While the About or Settings window is open the main window is disabled, its title-bar
// buttons included. Closing the main window ends the program, whatever else is shown.
void TForm1::closeEvent(QCloseEvent* event) {
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    platform::runGuarded(errorBoxes(), this, [this] { FormClose(); });
    event->accept();
    QCoreApplication::quit();
}
