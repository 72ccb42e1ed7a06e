// The controls of the main window, placed at the designer's pixel figures (left, top, width,
// height; controls inside a group relative to the group).

#include "ui/Unit1/Unit1.h"

#include "calc/catalogue.h"
#include "ui/forms/links.h"
#include "ui/forms/look.h"
#include "ui/forms/widgets.h"
#include "ui/pictures/pictures.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>

// Q_INIT_RESOURCE names a function of the global namespace.
static void registerPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace look = mekanor::forms::look;
using mekanor::forms::ClickableLabel;
using mekanor::forms::ExclusiveRadioButton;
using mekanor::forms::WrapButton;

namespace {

constexpr int kPickerHeight = 21;
const QString kPercentHint = QStringLiteral("Проценты указанные в описании снаряжения");
const QString kBonusHint = QStringLiteral("Бонус указанный в описании снаряжения");
const QString kFirstBonusText = QStringLiteral("Ближний бой");

struct GearRow {
    const char* percent;
    const char* level;
    const char* bonusName;
    const char* result;
    int top;
};

constexpr GearRow kGearRows[] = {
    {"ComboBox1", "ComboBox2", "ComboBox15", "Edit1", 22},
    {"ComboBox4", "ComboBox5", "ComboBox16", "Edit2", 54},
    {"ComboBox7", "ComboBox8", "ComboBox17", "Edit3", 86},
};

struct ExtraRow {
    const char* percent;
    const char* bonusName;
    int top;
};

constexpr ExtraRow kExtraRows[] = {
    {"ComboBox222", "ComboBox18", 22}, {"ComboBox240", "ComboBox19", 54}, {"ComboBox26", "ComboBox20", 86},
    {"ComboBox28", "ComboBox21", 115}, {"ComboBox30", "ComboBox22", 147}, {"ComboBox32", "ComboBox23", 179},
    {"ComboBox34", "ComboBox24", 211}, {"ComboBox36", "ComboBox25", 243},
};

struct PictureSpec {
    const char* name;
    const char* resource;
    QRect place;
    const char* hint;
    bool stretched;
};

const PictureSpec kPictures[] = {
    {"Image4", mekanor::pictures::kGeneral, {391, 8, 90, 212}, "Генерал", false},
    {"Image5", mekanor::pictures::kGovernor, {391, 8, 90, 212}, "Наместник", false},
    {"Image7", mekanor::pictures::kMusicOn, {303, 10, 32, 32}, "Музыка", false},
    {"Image8", mekanor::pictures::kMusicOff, {303, 10, 32, 32}, "Музыка", false},
    {"Image6", mekanor::pictures::kSettings, {345, 10, 32, 32}, "Настройки", false},
    {"Image2", mekanor::pictures::kDonateBadge, {10, 546, 65, 65}, "Donate now :)", true},
    {"Image3", mekanor::pictures::kInformation, {89, 546, 65, 65}, "Информация о программе", false},
    {"Image1", mekanor::pictures::kDonatePanel, {8, 673, 467, 113}, "", false},
};

struct ButtonSpec {
    const char* name;
    const char* caption;
    QRect place;
    const char* hint;
};

struct LabelSpec {
    const char* name;
    QString text;
    QRect place;  // an empty size: the label sizes itself to its text
    const char* hint;
};

QStringList numberItems(int first, int last) {
    QStringList items;
    for (int n = first; n <= last; ++n) {
        items << QString::number(n);
    }
    return items;
}

// An editable drop-down box used by its text; `selected` -1 leaves the text empty.
QComboBox* addPicker(QWidget* parent, const char* name, QRect place, const QStringList& items, int selected,
                     const QString& hint) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setCurrentIndex(selected);
    box->setToolTip(hint);
    box->setGeometry(place);
    // The narrow number pickers show two digits beside the arrow, as the classic control does.
    box->lineEdit()->setTextMargins(-2, 0, -2, 0);
    return box;
}

QComboBox* addBonusPicker(QWidget* parent, const char* name, int left, int top) {
    QComboBox* box = addPicker(parent, name, {left, top, 220, kPickerHeight}, {}, -1, kBonusHint);
    box->setEditText(kFirstBonusText);
    return box;
}

void addGearRows(QWidget* group) {
    const QStringList percents = numberItems(1, 70);
    const QStringList levels = numberItems(0, 20);
    for (const GearRow& row : kGearRows) {
        addPicker(group, row.percent, {8, row.top, 35, kPickerHeight}, percents, -1, kPercentHint);
        const bool hinted = QByteArray(row.level) == "ComboBox8";
        addPicker(group, row.level, {53, row.top, 35, kPickerHeight}, levels, 20,
                  hinted ? QStringLiteral("Уровень прокачки снаряжения") : QString());
        addBonusPicker(group, row.bonusName, 96, row.top);
        auto* result = new QLineEdit(group);
        result->setObjectName(QString::fromLatin1(row.result));
        result->setGeometry(325, row.top, 35, kPickerHeight);
    }
}

void addExtraRows(QWidget* group) {
    const QStringList percents = numberItems(0, 70);
    for (const ExtraRow& row : kExtraRows) {
        addPicker(group, row.percent, {8, row.top, 35, kPickerHeight}, percents, 0, kPercentHint);
        addBonusPicker(group, row.bonusName, 49, row.top);
    }
}

QPushButton* addButton(QWidget* parent, const ButtonSpec& spec, bool wrapped) {
    QPushButton* button = wrapped ? new WrapButton(parent) : new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(spec.name));
    button->setText(QString::fromUtf8(spec.caption));
    button->setToolTip(QString::fromUtf8(spec.hint));
    button->setGeometry(spec.place);
    return button;
}

QGroupBox* addGroup(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(place);
    return group;
}

// A plain grey box with a frame in place of a picture the resources lack.
QPixmap placeholderPicture(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(128, 128, 128));
    QPainter painter(&pixmap);
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return pixmap;
}

void addPicture(QWidget* parent, const PictureSpec& spec) {
    auto* picture = new ClickableLabel(parent);
    picture->setObjectName(QString::fromLatin1(spec.name));
    QPixmap pixmap(QString::fromLatin1(spec.resource));
    if (pixmap.isNull()) {
        pixmap = placeholderPicture(spec.place.size());
    }
    picture->setPixmap(pixmap);
    picture->setScaledContents(spec.stretched);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setToolTip(QString::fromUtf8(spec.hint));
    picture->setGeometry(spec.place);
}

QLabel* addLabel(QWidget* parent, const LabelSpec& spec, const QFont& font, const QColor& colour) {
    QLabel* label = new ClickableLabel(parent);
    label->setObjectName(QString::fromLatin1(spec.name));
    label->setText(spec.text);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setToolTip(QString::fromUtf8(spec.hint));
    label->move(spec.place.topLeft());
    if (spec.place.isEmpty()) {
        label->adjustSize();
    } else {
        label->resize(spec.place.size());
    }
    return label;
}

// The mode selector: two radio buttons without captions, each with a label lying over its
// area as its caption; the labels let clicks through to the buttons beneath.
void addModeSelector(QWidget* form) {
    auto* general = new ExclusiveRadioButton(form);
    general->setObjectName(QStringLiteral("RadioButton1"));
    general->setGeometry(8, 20, 105, 17);
    general->setChecked(true);
    QFont bold = form->font();
    bold.setBold(true);
    general->setFont(bold);
    QPalette red = general->palette();
    red.setColor(QPalette::Window, look::red);
    red.setColor(QPalette::Button, look::red);
    red.setColor(QPalette::WindowText, look::red);
    general->setPalette(red);
    general->setAutoFillBackground(true);

    auto* governor = new ExclusiveRadioButton(form);
    governor->setObjectName(QStringLiteral("RadioButton2"));
    governor->setGeometry(129, 20, 138, 17);
    governor->setFont(bold);

    const QFont caption = look::font(QStringLiteral("MS Sans Serif"), 13, true);
    const LabelSpec captions[] = {
        {"Label5", QStringLiteral("ГЕНЕРАЛ"), {28, 20, 0, 0}, ""},
        {"Label6", QStringLiteral("НАМЕСТНИК"), {146, 20, 0, 0}, ""},
    };
    for (const LabelSpec& spec : captions) {
        addLabel(form, spec, caption, look::window)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void addCatalogueHolder(QWidget* form, const char* name, QRect place, const QStringList& items) {
    auto* list = new QListWidget(form);
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(items);
    list->setGeometry(place);
}

void addBaseBox(QWidget* form) {
    auto* base = new QPlainTextEdit(form);
    base->setObjectName(QStringLiteral("Memo1"));
    base->setLineWrapMode(QPlainTextEdit::NoWrap);
    base->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    base->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    base->setGeometry(294, 226, 186, 303);
}

void addShellLabels(QWidget* form) {
    const QFont font = look::font(QStringLiteral("MS Sans Serif"), 13, true);
    const LabelSpec labels[] = {
        {"Label1", QStringLiteral("Закодил "), {8, 620, 0, 0}, ""},
        {"Label2", QStringLiteral(">>>ZORTAN<<<"), {99, 620, 110, 16}, "Ссылка на форумный аккаунт"},
        {"Label3", QStringLiteral("Для форума:"), {8, 642, 0, 0}, ""},
        {"Label4",
         QString::fromLatin1(mekanor::links::kForumRussian),
         {108, 642, 359, 16},
         "Ссылка на русский форум"},
    };
    for (const LabelSpec& spec : labels) {
        addLabel(form, spec, font, look::menuBar);
    }
}

}  // namespace

void TForm1::createControls() {
    registerPictures();
    addModeSelector(this);
    for (const PictureSpec& spec : kPictures) {
        addPicture(this, spec);
    }

    QGroupBox* gear = addGroup(this, "GroupBox1", QStringLiteral(" Шмотки "), {8, 49, 369, 160});
    addGearRows(gear);
    addButton(gear, {"Button2", "Добавить данные в базу", {8, 117, 138, 35}, "Добавить данные в базу"}, true);
    addButton(gear, {"Button1", "Посчитать шмотку", {247, 117, 113, 35}, ""}, false);

    QGroupBox* extra =
        addGroup(this, "GroupBox2", QStringLiteral("Самоцветы, Герой, За комплект"), {8, 220, 280, 318});
    addExtraRows(extra);
    addButton(extra, {"Button4", "Добавить данные в базу", {42, 270, 193, 35}, "Добавить данные в базу"},
              true);

    addBaseBox(this);
    addButton(this, {"Button7", "Сохранить данные в файл", {165, 544, 107, 50}, ""}, true);
    addButton(this, {"Button3", "Очистить", {294, 544, 58, 50}, ""}, false);
    addButton(this,
              {"Button6",
               "Посчитать комплект полностью",
               {362, 546, 118, 46},
               "Полный итоговый подсчёт всех бонусов"},
              true);
    addButton(this, {"Button8", "Выход", {410, 602, 70, 30}, "Выход из программы"}, false);

    addCatalogueHolder(this, "ListBox1", {505, 57, 177, 248}, mekanor::calc::generalCatalogue());
    addCatalogueHolder(this, "ListBox2", {505, 321, 186, 232}, mekanor::calc::governorCatalogue());
    addShellLabels(this);
    findChild<QWidget*>(QStringLiteral("Image8"))->hide();
}
