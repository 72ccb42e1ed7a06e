// The controls of the main window, placed at the designer's pixel figures (left, top, width,
// height; controls inside a group relative to the group).

#include "ui/Unit1/Unit1.h"

#include "calc/catalogue.h"
#include "ui/Unit1/Unit1_rows.h"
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

using Picture = ClickableLabel* Form1Controls::*;
using Button = QPushButton* Form1Controls::*;

struct PictureEntry {
    const char* name;
    Picture slot;
    const char* resource;
    QRect place;
    const char* hint;
    bool stretched;
    // What a screen reader calls the picture: what a click on it does.
    const char* spokenName;
    const char* spokenDescription;
    bool keyboard;  // Tab reaches it, Enter and Space click it
};

const PictureEntry kPictures[] = {
    {"Image4",
     &Form1Controls::Image4,
     pictures::kGeneral,
     {391, 8, 90, 212},
     "Генерал",
     false,
     "Генерал",
     "О программе",
     false},
    {"Image5",
     &Form1Controls::Image5,
     pictures::kGovernor,
     {391, 8, 90, 212},
     "Наместник",
     false,
     "Наместник",
     "О программе",
     false},
    {"Image7",
     &Form1Controls::Image7,
     pictures::kMusicOn,
     {303, 10, 32, 32},
     "Музыка",
     false,
     "Музыка",
     "Выключить музыку",
     true},
    {"Image8",
     &Form1Controls::Image8,
     pictures::kMusicOff,
     {303, 10, 32, 32},
     "Музыка",
     false,
     "Музыка",
     "Включить музыку",
     true},
    {"Image6",
     &Form1Controls::Image6,
     pictures::kSettings,
     {345, 10, 32, 32},
     "Настройки",
     false,
     "Настройки",
     "",
     true},
    {"Image2",
     &Form1Controls::Image2,
     pictures::kDonateBadge,
     {10, 546, 65, 65},
     "Donate now :)",
     true,
     "Поддержать",
     "Показать или скрыть реквизиты для поддержки",
     true},
    {"Image3",
     &Form1Controls::Image3,
     pictures::kInformation,
     {89, 546, 65, 65},
     "Информация о программе",
     false,
     "О программе",
     "Информация о программе",
     true},
    {"Image1",
     &Form1Controls::Image1,
     pictures::kDonatePanel,
     {8, 673, 467, 113},
     "",
     false,
     "Реквизиты для поддержки",
     "",
     false},
};

struct ButtonEntry {
    const char* name;
    Button slot;
    const char* caption;
    QRect place;
    const char* hint;
    bool wrapped;
};

// Buttons inside the gear group, inside the extra-bonus group, and on the window.
const ButtonEntry kGearButtons[] = {
    {"Button2",
     &Form1Controls::Button2,
     "Добавить данные в базу",
     {8, 117, 138, 35},
     "Добавить данные в базу",
     true},
    {"Button1", &Form1Controls::Button1, "Посчитать шмотку", {247, 117, 113, 35}, "", false},
};
const ButtonEntry kExtraButtons[] = {
    {"Button4",
     &Form1Controls::Button4,
     "Добавить данные в базу",
     {42, 270, 193, 35},
     "Добавить данные в базу",
     true},
};
const ButtonEntry kBaseButtons[] = {
    {"Button7", &Form1Controls::Button7, "Сохранить данные в файл", {165, 544, 107, 50}, "", true},
    {"Button3", &Form1Controls::Button3, "Очистить", {294, 544, 58, 50}, "", false},
    {"Button6",
     &Form1Controls::Button6,
     "Посчитать комплект полностью",
     {362, 546, 118, 46},
     "Полный итоговый подсчёт всех бонусов",
     true},
    {"Button8", &Form1Controls::Button8, "Выход", {410, 602, 70, 30}, "Выход из программы", false},
};

struct LabelEntry {
    const char* name;
    QString text;
    QRect place;  // an empty size: the label sizes itself to its text
    const char* hint;
};

void addButtons(QWidget* parent, std::span<const ButtonEntry> entries, Form1Controls& ui) {
    for (const ButtonEntry& entry : entries) {
        QPushButton* button = entry.wrapped ? new WrapButton(parent) : new QPushButton(parent);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setText(QString::fromUtf8(entry.caption));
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
        picture->setPictureWhenPainted(QString::fromLatin1(entry.resource), entry.place.size());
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
    label->setText(entry.text);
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
    ui.Label5 =
        addLabel(form, {"Label5", QStringLiteral("ГЕНЕРАЛ"), {28, 20, 0, 0}, ""}, caption, look::kWindow);
    ui.Label6 =
        addLabel(form, {"Label6", QStringLiteral("НАМЕСТНИК"), {146, 20, 0, 0}, ""}, caption, look::kWindow);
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
        addLabel(form, {"Label1", QStringLiteral("Закодил "), {8, 620, 0, 0}, ""}, font, look::kMenuBar);
    ui.Label2 = addLabel(
        form, {"Label2", QStringLiteral(">>>ZORTAN<<<"), {99, 620, 110, 16}, "Ссылка на форумный аккаунт"},
        font, look::kMenuBar);
    ui.Label3 =
        addLabel(form, {"Label3", QStringLiteral("Для форума:"), {8, 642, 0, 0}, ""}, font, look::kMenuBar);
    ui.Label4 = addLabel(form,
                         {"Label4",
                          QString::fromLatin1(mekanor::links::kForumRussian),
                          {108, 642, 359, 16},
                          "Ссылка на русский форум"},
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

    ui_.ListBox1 =
        addCatalogueHolder(this, "ListBox1", {505, 57, 177, 248}, mekanor::calc::generalCatalogue());
    ui_.ListBox2 =
        addCatalogueHolder(this, "ListBox2", {505, 321, 186, 232}, mekanor::calc::governorCatalogue());
    addShellLabels(this, ui_);
    ui_.Image8->hide();
    orderTabStops(ui_);
    // The first key typed goes into the first gear row's percent picker.
    ui_.gearRows[0].percent->setFocus();
}
