// The controls of the main window, placed at the designer's pixel figures (left, top, width,
// height; controls inside a group relative to the group).

#include "ui/Unit1/Unit1.h"

#include "calc/catalogue.h"
#include "ui/Unit1/Unit1_rows.h"
#include "ui/Unit1/Unit1_text.h"
#include "ui/forms/control_description.h"
#include "ui/forms/form_controls.h"
#include "ui/forms/links.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/pictures/pictures.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <initializer_list>
#include <span>
#include <vector>

namespace look = mekanor::forms::look;
namespace pictures = mekanor::pictures;
using mekanor::forms::ClickableLabel;
using mekanor::forms::ExclusiveRadioButton;
using mekanor::forms::WrapButton;

namespace {

using mekanor::forms::ControlDescription;
using PictureEntry = ControlDescription<Form1Controls, ClickableLabel>;
using ButtonEntry = ControlDescription<Form1Controls, QPushButton>;
using LabelEntry = ControlDescription<Form1Controls, ClickableLabel>;

// What a screen reader calls a picture: what a click on it does.
const PictureEntry kPictures[] = {
    {.name = "Image4",
     .slot = &Form1Controls::Image4,
     .text = pictures::kGeneral,
     .place = {391, 8, 90, 212},
     .hint = "Генерал",
     .spokenName = "Генерал",
     .spokenDescription = "О программе"},
    {.name = "Image5",
     .slot = &Form1Controls::Image5,
     .text = pictures::kGovernor,
     .place = {391, 8, 90, 212},
     .hint = "Наместник",
     .spokenName = "Наместник",
     .spokenDescription = "О программе"},
    {.name = "Image7",
     .slot = &Form1Controls::Image7,
     .text = pictures::kMusicOn,
     .place = {303, 10, 32, 32},
     .hint = "Музыка",
     .spokenName = "Музыка",
     .spokenDescription = "Выключить музыку",
     .keyboard = true},
    {.name = "Image8",
     .slot = &Form1Controls::Image8,
     .text = pictures::kMusicOff,
     .place = {303, 10, 32, 32},
     .hint = "Музыка",
     .spokenName = "Музыка",
     .spokenDescription = "Включить музыку",
     .keyboard = true},
    {.name = "Image6",
     .slot = &Form1Controls::Image6,
     .text = pictures::kSettings,
     .place = {345, 10, 32, 32},
     .hint = "Настройки",
     .spokenName = "Настройки",
     .keyboard = true},
    {.name = "Image2",
     .slot = &Form1Controls::Image2,
     .text = pictures::kDonateBadge,
     .place = {10, 546, 65, 65},
     .hint = "Donate now :)",
     .spokenName = "Поддержать",
     .spokenDescription = "Показать или скрыть реквизиты для поддержки",
     .stretched = true,
     .keyboard = true},
    {.name = "Image3",
     .slot = &Form1Controls::Image3,
     .text = pictures::kInformation,
     .place = {89, 546, 65, 65},
     .hint = "Информация о программе",
     .spokenName = "О программе",
     .spokenDescription = "Информация о программе",
     .keyboard = true},
    {.name = "Image1",
     .slot = &Form1Controls::Image1,
     .text = pictures::kDonatePanel,
     .place = {8, 673, 467, 113},
     .spokenName = "Реквизиты для поддержки"},
};

// Buttons inside the gear group, inside the extra-bonus group, and on the window.
const ButtonEntry kGearButtons[] = {
    {.name = "Button2",
     .slot = &Form1Controls::Button2,
     .text = "Добавить данные в базу",
     .place = {8, 117, 138, 35},
     .hint = "Добавить данные в базу",
     .wrapped = true},
    {.name = "Button1",
     .slot = &Form1Controls::Button1,
     .text = "Посчитать шмотку",
     .place = {247, 117, 113, 35}},
};
const ButtonEntry kExtraButtons[] = {
    {.name = "Button4",
     .slot = &Form1Controls::Button4,
     .text = "Добавить данные в базу",
     .place = {42, 270, 193, 35},
     .hint = "Добавить данные в базу",
     .wrapped = true},
};
const ButtonEntry kBaseButtons[] = {
    {.name = "Button7",
     .slot = &Form1Controls::Button7,
     .text = "Сохранить данные в файл",
     .place = {165, 544, 107, 50},
     .wrapped = true},
    {.name = "Button3", .slot = &Form1Controls::Button3, .text = "Очистить", .place = {294, 544, 58, 50}},
    {.name = "Button6",
     .slot = &Form1Controls::Button6,
     .text = "Посчитать комплект полностью",
     .place = {362, 546, 118, 46},
     .hint = "Полный итоговый подсчёт всех бонусов",
     .wrapped = true},
    {.name = "Button8",
     .slot = &Form1Controls::Button8,
     .text = "Выход",
     .place = {410, 602, 70, 30},
     .hint = "Выход из программы"},
};

void addButtons(QWidget* parent, std::span<const ButtonEntry> entries, Form1Controls& ui) {
    for (const ButtonEntry& entry : entries) {
        QPushButton* button = entry.wrapped ? new WrapButton(parent) : new QPushButton(parent);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setText(QString::fromUtf8(entry.text));
        button->setToolTip(QString::fromUtf8(entry.hint));
        button->setGeometry(entry.place);
        mekanor::forms::fitCaptionToButton(button);
        mekanor::forms::pressWithEnter(button);
        ui.*entry.slot = button;
    }
}

QGroupBox* addGroup(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(place);
    return group;
}

void addPictures(QWidget* parent, Form1Controls& ui) {
    for (const PictureEntry& entry : kPictures) {
        auto* picture = new ClickableLabel(parent);
        picture->setObjectName(QString::fromLatin1(entry.name));
        picture->setPictureWhenPainted(QString::fromLatin1(entry.text), entry.place.size());
        picture->setScaledContents(entry.stretched);
        picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        picture->setToolTip(QString::fromUtf8(entry.hint));
        picture->setGeometry(entry.place);
        if (entry.keyboard) picture->takeFocusFromKeyboard();
        mekanor::forms::nameForScreenReaders(picture, QString::fromUtf8(entry.spokenName),
                                             QString::fromUtf8(entry.spokenDescription));
        ui.*entry.slot = picture;
    }
}

ClickableLabel* addLabel(QWidget* parent, const LabelEntry& entry, const QFont& font, const QColor& colour) {
    auto* label = new ClickableLabel(parent);
    label->setObjectName(QString::fromLatin1(entry.name));
    label->setText(QString::fromUtf8(entry.text));
    label->setFont(font);
    mekanor::forms::setTextColour(label, colour);
    label->setToolTip(QString::fromUtf8(entry.hint));
    label->move(entry.place.topLeft());
    if (entry.place.isEmpty()) {
        label->adjustSize();
    } else {
        label->resize(entry.place.size());
        mekanor::forms::fitTextToBox(label);
    }
    return label;
}

// The mode selector: two radio buttons without captions, each with a label lying over its
// area as its caption; the labels let clicks through to the buttons beneath.
void addModeSelector(QWidget* form, Form1Controls& ui) {
    auto* general = new ExclusiveRadioButton(form);
    general->setObjectName(QStringLiteral("RadioButton1"));
    general->setGeometry(8, 20, 105, 17);
    general->setChecked(true);
    QFont bold = form->font();
    bold.setBold(true);
    general->setFont(bold);
    QPalette red = general->palette();
    red.setColor(QPalette::Window, look::kRed);
    red.setColor(QPalette::Button, look::kRed);
    red.setColor(QPalette::WindowText, look::kRed);
    general->setPalette(red);
    general->setAutoFillBackground(true);
    ui.RadioButton1 = general;

    auto* governor = new ExclusiveRadioButton(form);
    governor->setObjectName(QStringLiteral("RadioButton2"));
    governor->setGeometry(129, 20, 138, 17);
    governor->setFont(bold);
    ui.RadioButton2 = governor;

    const QFont caption = look::font(QStringLiteral("MS Sans Serif"), 13, true);
    ui.Label5 = addLabel(form, {.name = "Label5", .text = "ГЕНЕРАЛ", .place = {28, 20, 0, 0}}, caption,
                         look::kWindow);
    ui.Label6 = addLabel(form, {.name = "Label6", .text = "НАМЕСТНИК", .place = {146, 20, 0, 0}}, caption,
                         look::kWindow);
    for (QLabel* label : {ui.Label5, ui.Label6}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    mekanor::forms::nameForScreenReaders(general, ui.Label5->text());
    mekanor::forms::nameForScreenReaders(governor, ui.Label6->text());
}

QListWidget* addCatalogueHolder(QWidget* form, const char* name, QRect place, const QStringList& items) {
    auto* list = new QListWidget(form);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->setGeometry(place);
    // Outside the client area: the keyboard never reaches it. Hidden as well, since nothing of it
    // can ever show (the window's width is fixed): Qt then neither lays out nor polishes its
    // items, which cost as much at start as a third of the pickers.
    list->setFocusPolicy(Qt::NoFocus);
    list->hide();
    return list;
}

QPlainTextEdit* addBaseBox(QWidget* form) {
    auto* base = mekanor::forms::newInParentFont<QPlainTextEdit>(form);
    base->setObjectName(QStringLiteral("Memo1"));
    base->setLineWrapMode(QPlainTextEdit::NoWrap);
    base->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    base->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    base->setGeometry(294, 226, 186, 303);
    // Tab moves on to the next control instead of entering a tab into the base.
    base->setTabChangesFocus(true);
    mekanor::forms::nameForScreenReaders(base, QStringLiteral("База бонусов"));
    mekanor::forms::nameForScreenReaders(base->horizontalScrollBar(),
                                         QStringLiteral("Прокрутка базы по горизонтали"));
    mekanor::forms::nameForScreenReaders(base->verticalScrollBar(),
                                         QStringLiteral("Прокрутка базы по вертикали"));
    return base;
}

void addShellLabels(QWidget* form, Form1Controls& ui) {
    const QFont font = look::font(QStringLiteral("MS Sans Serif"), 13, true);
    ui.Label1 =
        addLabel(form, {.name = "Label1", .text = "Закодил ", .place = {8, 620, 0, 0}}, font, look::kMenuBar);
    ui.Label2 = addLabel(form,
                         {.name = "Label2",
                          .text = ">>>ZORTAN<<<",
                          .place = {99, 620, 110, 16},
                          .hint = "Ссылка на форумный аккаунт"},
                         font, look::kMenuBar);
    ui.Label3 = addLabel(form, {.name = "Label3", .text = "Для форума:", .place = {8, 642, 0, 0}}, font,
                         look::kMenuBar);
    ui.Label4 = addLabel(form,
                         {.name = "Label4",
                          .text = mekanor::links::kForumRussian,
                          .place = {108, 642, 359, 16},
                          .hint = "Ссылка на русский форум"},
                         font, look::kMenuBar);
    ui.Label2->takeFocusFromKeyboard();
    ui.Label4->takeFocusFromKeyboard();
}

// Tab goes through the window as it reads, top to bottom and left to right: the mode selector
// and the icons beside it, the gear rows and their buttons, the extra-bonus rows and their
// button, the base, the row of badges and buttons under it, "Выход", the two links. Hidden and
// disabled controls are passed over.
void orderTabStops(const Form1Controls& ui) {
    std::vector<QWidget*> order;
    const auto add = [&order](std::initializer_list<QWidget*> controls) {
        order.insert(order.end(), controls);
    };
    add({ui.RadioButton1, ui.RadioButton2, ui.Image7, ui.Image8, ui.Image6});
    for (const GearRowControls& row : ui.gearRows) add({row.percent, row.level, row.bonusName, row.result});
    add({ui.Button2, ui.Button1});
    for (const ExtraRowControls& row : ui.extraRows) add({row.percent, row.bonusName});
    add({ui.Button4, ui.Memo1, ui.Image2, ui.Image3, ui.Button7, ui.Button3, ui.Button6, ui.Button8,
         ui.Label2, ui.Label4});
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

}  // namespace

void TForm1::createControls() {
    mekanor::pictures::registerPictures();
    addModeSelector(this, ui_);
    addPictures(this, ui_);

    ui_.GroupBox1 = addGroup(this, "GroupBox1", QStringLiteral(" Шмотки "), {8, 49, 369, 160});
    addGearRows(ui_.GroupBox1, ui_);
    addButtons(ui_.GroupBox1, kGearButtons, ui_);

    ui_.GroupBox2 =
        addGroup(this, "GroupBox2", QStringLiteral("Самоцветы, Герой, За комплект"), {8, 220, 280, 318});
    addExtraRows(ui_.GroupBox2, ui_);
    addButtons(ui_.GroupBox2, kExtraButtons, ui_);

    ui_.Memo1 = addBaseBox(this);
    addButtons(this, kBaseButtons, ui_);

    ui_.ListBox1 = addCatalogueHolder(this, "ListBox1", {505, 57, 177, 248},
                                      mekanor::windows::qtTexts(mekanor::calc::generalCatalogue()));
    ui_.ListBox2 = addCatalogueHolder(this, "ListBox2", {505, 321, 186, 232},
                                      mekanor::windows::qtTexts(mekanor::calc::governorCatalogue()));
    addShellLabels(this, ui_);
    ui_.Image8->hide();
    orderTabStops(ui_);
    // The first key typed goes into the first gear row's percent picker.
    ui_.gearRows[0].percent->setFocus();
}
