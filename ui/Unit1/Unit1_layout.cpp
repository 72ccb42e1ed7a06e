// The main window's Qt widgets, made from the window's descriptions (Unit1_descriptions.h).

#include "ui/Unit1/Unit1.h"

#include "calc/catalogue.h"
#include "ui/Unit1/Unit1_rows.h"
#include "ui/forms/form_controls.h"
#include "ui/forms/kit_control.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/pictures/pictures.h"
#include "ui/windows_core/Unit1_descriptions.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <span>
#include <vector>

namespace form1 = mekanor::windows::form1;
namespace look = mekanor::forms::look;
using mekanor::forms::ClickableLabel;
using mekanor::forms::ExclusiveRadioButton;
using mekanor::forms::kitControl;
using mekanor::forms::qtRect;
using mekanor::forms::widgetOf;
using mekanor::forms::WrapButton;

namespace {

QString qtText(const char* text) {
    return QString::fromUtf8(text);
}

QStringList qtTexts(const std::vector<std::u16string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::u16string& text : texts) {
        list << QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    }
    return list;
}

// Makes one button per description, in the order given. The caption is fitted only after text and
// geometry are set, because that call receives nothing but the button.
void addButtons(QWidget* parent, std::span<const form1::Description> entries, Form1Controls& ui) {
    for (const form1::Description& entry : entries) {
        QPushButton* button = entry.wrapped ? new WrapButton(parent) : new QPushButton(parent);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setText(qtText(entry.text));
        button->setToolTip(qtText(entry.hint));
        button->setGeometry(qtRect(entry.place));
        mekanor::forms::fitCaptionToButton(button);
        mekanor::forms::pressWithEnter(button);
        // The slot is a pointer to member: the description itself says which field of ui receives
        // the control. Two entries with the same slot would leave only the later control reachable
        // through ui.
        ui.*entry.slot = kitControl(button);
    }
}

// The group is returned so that createControls can make it the parent of its rows and buttons,
// whose places then count from the group's corner, not the window's. The title set here is also
// the text overlayGroupCaptions later copies into its label.
QGroupBox* addGroup(QWidget* parent, const form1::Description& entry, Form1Controls& ui) {
    auto* group = new QGroupBox(qtText(entry.text), parent);
    group->setObjectName(QString::fromLatin1(entry.name));
    group->setGeometry(qtRect(entry.place));
    ui.*entry.slot = kitControl(group);
    return group;
}

void addPictures(QWidget* parent, Form1Controls& ui) {
    for (const form1::Description& entry : form1::kPictures) {
        auto* picture = new ClickableLabel(parent);
        const QRect place = qtRect(entry.place);
        picture->setObjectName(QString::fromLatin1(entry.name));
        picture->setPictureWhenPainted(mekanor::forms::pictureResource(entry.text), place.size());
        picture->setScaledContents(entry.stretched);
        // A label centres its content vertically by default; this keeps a picture that is not
        // stretched in the top left corner of its place.
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setToolTip(qtText(entry.hint));
        picture->setGeometry(place);
        if (entry.keyboard) picture->takeFocusFromKeyboard();
        mekanor::forms::nameForScreenReaders(picture, qtText(entry.spokenName),
                                             qtText(entry.spokenDescription));
        ui.*entry.slot = kitControl(picture);
    }
}

// Shared by the mode captions and the shell labels. The description must carry a text colour,
// since it is dereferenced without a check.
ClickableLabel* addLabel(QWidget* parent, const form1::Description& entry, const QFont& font,
                         Form1Controls& ui) {
    auto* label = new ClickableLabel(parent);
    label->setObjectName(QString::fromLatin1(entry.name));
    label->setText(qtText(entry.text));
    label->setFont(font);
    mekanor::forms::setTextColour(label, mekanor::forms::qtColour(*entry.textColour));
    label->setToolTip(qtText(entry.hint));
    label->move(entry.place.left, entry.place.top);
    // An empty place gives only a position, and the label takes the size its text needs. That size
    // depends on text and font, so both are set above. With a real size the box is fixed and the
    // text is fitted to it instead.
    if (entry.place.empty()) {
        label->adjustSize();
    } else {
        label->resize(entry.place.width, entry.place.height);
        mekanor::forms::fitTextToBox(label);
    }
    ui.*entry.slot = kitControl(label);
    return label;
}

// The mode selector: the first button red and checked; the captions let clicks through.
void addModeSelector(QWidget* form, Form1Controls& ui) {
    // Copied from the window, so the constructor has to set the window's font before it calls
    // createControls.
    QFont bold = form->font();
    bold.setBold(true);
    std::vector<ExclusiveRadioButton*> buttons;
    for (const form1::Description& entry : form1::kModeButtons) {
        auto* button = new ExclusiveRadioButton(form);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setGeometry(qtRect(entry.place));
        // The list is empty only on the first pass, so the first entry of kModeButtons becomes the
        // checked, red one. Reordering the descriptions changes which mode the program starts in.
        if (buttons.empty()) {
            button->setChecked(true);
            button->setFont(bold);
            QPalette red = button->palette();
            red.setColor(QPalette::Window, look::kRed);
            red.setColor(QPalette::Button, look::kRed);
            red.setColor(QPalette::WindowText, look::kRed);
            button->setPalette(red);
            // Without this the button would not fill its background with the palette's red Window
            // colour.
            button->setAutoFillBackground(true);
        } else {
            button->setFont(bold);
        }
        ui.*entry.slot = kitControl(button);
        buttons.push_back(button);
    }

    const QFont caption = look::font(QStringLiteral("MS Sans Serif"), 13, true);
    // The captions are made after all the buttons, so they lie above them where they overlap.
    // Caption i belongs to button i, so kModeCaptions needs an entry for each mode button, in the
    // same order.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ClickableLabel* label = addLabel(form, form1::kModeCaptions[i], caption, ui);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The buttons are given no text of their own, so a screen reader gets the caption's text
        // as the button's name.
        mekanor::forms::nameForScreenReaders(buttons[i], label->text());
    }
}

QListWidget* addCatalogueHolder(QWidget* form, const form1::Description& entry, const QStringList& items,
                                Form1Controls& ui) {
    auto* list = new QListWidget(form);
    list->setObjectName(QString::fromLatin1(entry.name));
    list->addItems(items);
    list->setGeometry(qtRect(entry.place));
    // Outside the client area: the keyboard never reaches it. Hidden as well, since nothing of it
    // can ever show (the window's width is fixed): Qt then neither lays out nor polishes its
    // items, which cost as much at start as a third of the pickers.
    list->setFocusPolicy(Qt::NoFocus);
    list->hide();
    ui.*entry.slot = kitControl(list);
    return list;
}

void addBaseBox(QWidget* form, Form1Controls& ui) {
    const form1::Description& entry = form1::kBase;
    auto* base = mekanor::forms::newInParentFont<QPlainTextEdit>(form);
    base->setObjectName(QString::fromLatin1(entry.name));
    // Each line of the base stays on one row however long it is. With both scroll bars shown all
    // the time, the visible text area keeps its size as the base grows.
    base->setLineWrapMode(QPlainTextEdit::NoWrap);
    base->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    base->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    base->setGeometry(qtRect(entry.place));
    // Tab moves on to the next control instead of entering a tab into the base.
    base->setTabChangesFocus(true);
    mekanor::forms::nameForScreenReaders(base, qtText(entry.spokenName));
    // The scroll bars are widgets of their own, so each gets a name besides that of the box.
    mekanor::forms::nameForScreenReaders(base->horizontalScrollBar(), qtText(form1::kBaseAcrossName));
    mekanor::forms::nameForScreenReaders(base->verticalScrollBar(), qtText(form1::kBaseDownName));
    ui.*entry.slot = kitControl(base);
}

// The two links show the pointing hand; the shared handlers colour them.
void addShellLabels(QWidget* form, Form1Controls& ui) {
    const QFont font = look::font(QStringLiteral("MS Sans Serif"), 13, true);
    for (const form1::Description& entry : form1::kShellLabels) {
        ClickableLabel* label = addLabel(form, entry, font, ui);
        if (entry.keyboard) {
            label->takeFocusFromKeyboard();
            label->setCursor(Qt::PointingHandCursor);
        }
    }
}

// Tab goes through the controls in the window's tab order.
void orderTabStops(const Form1Controls& ui) {
    // The order is read from the slots of ui, so this runs after every control in it has been
    // made. Neighbours are linked pair by pair from the front: for A, B, C the calls are (A, B),
    // then (B, C). Starting at 1 keeps i - 1 valid and makes a list of one or none do nothing.
    const std::vector<mekanor::kit::Control*> order = form1::tabOrder(ui);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(widgetOf(order[i - 1]), widgetOf(order[i]));
    }
}

}  // namespace

// Fills ui_ for the rest of the window: the constructor calls this before connectHandlers, and
// overlayGroupCaptions looks for the group boxes made here. Pictures are registered before
// addPictures asks for them by name, and each group exists before its rows and buttons. Tab order
// and first focus come last because they use the finished controls.
void TForm1::createControls() {
    mekanor::pictures::registerPictures();
    addModeSelector(this, ui_);
    addPictures(this, ui_);

    QGroupBox* gear = addGroup(this, form1::kGearGroup, ui_);
    addGearRows(gear, ui_);
    addButtons(gear, form1::kGearButtons, ui_);

    QGroupBox* extra = addGroup(this, form1::kExtraGroup, ui_);
    addExtraRows(extra, ui_);
    addButtons(extra, form1::kExtraButtons, ui_);

    addBaseBox(this, ui_);
    addButtons(this, form1::kBaseButtons, ui_);

    addCatalogueHolder(this, form1::kGeneralHolder, qtTexts(mekanor::calc::generalCatalogue()), ui_);
    addCatalogueHolder(this, form1::kGovernorHolder, qtTexts(mekanor::calc::governorCatalogue()), ui_);
    addShellLabels(this, ui_);
    // A child hidden explicitly stays hidden when its window is shown, so this one appears only
    // once code makes it visible.
    ui_.Image8->setVisible(false);
    orderTabStops(ui_);
    // The first key typed goes into the first gear row's percent picker.
    ui_.gearRows[0].percent->setFocus();
}
