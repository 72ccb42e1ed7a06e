// The main window's start-up, commander modes, missing-input warning and event wiring.

#include "ui/Unit1/Unit1.h"

#include "calc/catalogue.h"
#include "calc/save_file.h"
#include "ui/Unit1/Unit1_text.h"
#include "ui/forms/form_controls.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/platform/application.h"
#include "ui/platform/carried_music.h"
#include "ui/platform/file_cue.h"
#include "ui/platform/work_area.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>

namespace look = mekanor::forms::look;
namespace platform = mekanor::platform;

std::int32_t MusicPaused = 0;

namespace {

const QSize kDesignedClientSize{754, 813};
constexpr double kOpacity = 240 / 255.0;

// The group boxes remember in this property that their caption has been overlaid.
constexpr char kTag[] = "tag";

// Where the save dialog first opens: the program's folder when the user may write there; an
// installed program lives in a system folder, so then the documents folder, else home.
QString firstSaveFolder() {
    using mekanor::windows::calcText;
    const QString folder = mekanor::windows::qtText(mekanor::calc::firstSaveFolder(
        calcText(QCoreApplication::applicationDirPath()),
        calcText(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
        calcText(QDir::homePath())));
    return QDir::toNativeSeparators(folder + QLatin1Char('/'));
}

}  // namespace

TForm1::TForm1(const platform::Services& services, QWidget* parent) : QWidget(parent), services_(services) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Mekanor calculator  Vornhold  v.1.3 Beta"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowOpacity(kOpacity);
    setFont(look::font(QStringLiteral("MS Sans Serif"), 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, look::kInactiveCaptionText);
    colours.setColor(QPalette::WindowText, look::kWindowText);
    setPalette(colours);
    setAutoFillBackground(true);
    resize(kDesignedClientSize);

    createControls();
    connectHandlers();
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

void TForm1::FormCreate() {
    setClientHeight(kPanelHiddenClientHeight);
    overlayGroupCaptions();
    for (QLabel* link : {ui_.Label2, ui_.Label4}) {
        link->setCursor(Qt::PointingHandCursor);
        mekanor::forms::setTextColour(link, look::kBlue);
    }
    saveDialogFolder_ = firstSaveFolder();
    GenBonusLoad();
    platform::startCarriedMusic(services_.music);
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

void TForm1::GenBonusLoad() {
    ui_.RadioButton2->setChecked(false);
    ui_.Image5->hide();
    ui_.Image4->show();
    refillBonusPickers(mekanor::windows::qtTexts(mekanor::calc::generalCatalogue()));
}

void TForm1::RadioButton1Click() {
    GenBonusLoad();
    services_.cues.playResource(mekanor::assets::kPictureCue);
}

void TForm1::RadioButton2Click() {
    ui_.RadioButton1->setChecked(false);
    ui_.Image4->hide();
    ui_.Image5->show();
    services_.cues.playResource(mekanor::assets::kPictureCue);
    refillBonusPickers(mekanor::windows::qtTexts(mekanor::calc::governorCatalogue()));
}

// Each bonus-name picker, "ComboBox15" to "ComboBox25" in turn, gets a copy of the catalogue
// (duplicates included) as its list, and keeps the text it showed, whether or not that is a
// name of the catalogue.
void TForm1::refillBonusPickers(const QStringList& catalogue) {
    for (QComboBox* box : ui_.bonusPickers()) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(catalogue);
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
}

// The user's "mywav.wav", whatever the user put there; played in the background.
void TForm1::startFileCue() {
    services_.cues.playFile(platform::fileCuePath());
}

void TForm1::WarningNoData() {
    startFileCue();
    services_.boxes.warning(this, u"Вы забыли ввести данные!", u"Где данные?");
}

QSize TForm1::outerSize() const {
    return frameGeometry().size();
}

// The client area's height decides what shows, whatever frame a window manager adds: the
// donate panel's top edge is at the start height, its bottom edge above the taller one. The
// width keeps every visible control and leaves the catalogue holders beyond the right edge.
void TForm1::setClientHeight(int height) {
    setFixedSize(kClientWidth, height);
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
    platform::runGuarded(services_.boxes, this, [this] { FormClose(); });
    event->accept();
    QCoreApplication::quit();
}

void TForm1::FormClose() {
    services_.music.stop();
}
