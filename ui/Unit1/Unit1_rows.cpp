// The picker rows of the main window's two groups: one table of their designer names and
// tops, from which the rows are made and Form1Controls::gearRows and extraRows are filled.

#include "ui/Unit1/Unit1_rows.h"

#include "ui/forms/widgets.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>

namespace {

constexpr int kPickerHeight = 21;
const QString kPercentHint = QStringLiteral("Проценты указанные в описании снаряжения");
const QString kBonusHint = QStringLiteral("Бонус указанный в описании снаряжения");
const QString kFirstBonusText = QStringLiteral("Ближний бой");
const QString kLevelDescription = QStringLiteral("Уровень прокачки снаряжения");

// What a screen reader calls a row's control: its kind and the row's number in its group,
// e.g. "Результат, строка 1".
QString spokenName(const char* kind, std::size_t row) {
    return QStringLiteral("%1, строка %2").arg(QString::fromUtf8(kind)).arg(row + 1);
}

// The picker rows by designer name, in the order of Form1Controls::gearRows and extraRows.
struct GearRow {
    const char* percent;
    const char* level;
    const char* bonusName;
    const char* result;
    int top;
    const char* levelHint;
};

constexpr std::array<GearRow, mekanor::calc::kGearRows> kGearRows{{
    {"ComboBox1", "ComboBox2", "ComboBox15", "Edit1", 22, ""},
    {"ComboBox4", "ComboBox5", "ComboBox16", "Edit2", 54, ""},
    {"ComboBox7", "ComboBox8", "ComboBox17", "Edit3", 86, "Уровень прокачки снаряжения"},
}};

struct ExtraRow {
    const char* percent;
    const char* bonusName;
    int top;
};

constexpr std::array<ExtraRow, mekanor::calc::kExtraRows> kExtraRows{{
    {"ComboBox222", "ComboBox18", 22},
    {"ComboBox240", "ComboBox19", 54},
    {"ComboBox26", "ComboBox20", 86},
    {"ComboBox28", "ComboBox21", 115},
    {"ComboBox30", "ComboBox22", 147},
    {"ComboBox32", "ComboBox23", 179},
    {"ComboBox34", "ComboBox24", 211},
    {"ComboBox36", "ComboBox25", 243},
}};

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
    mekanor::forms::makeEditableWithoutCompletion(box);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setDuplicatesEnabled(true);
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

}  // namespace

void addGearRows(QWidget* group, Form1Controls& ui) {
    const QStringList percents = numberItems(1, 70);
    const QStringList levels = numberItems(0, 20);
    for (std::size_t i = 0; i < kGearRows.size(); ++i) {
        const GearRow& row = kGearRows[i];
        GearRowControls& controls = ui.gearRows[i];
        controls.percent =
            addPicker(group, row.percent, {8, row.top, 35, kPickerHeight}, percents, -1, kPercentHint);
        controls.level = addPicker(group, row.level, {53, row.top, 35, kPickerHeight}, levels, 20,
                                   QString::fromUtf8(row.levelHint));
        controls.bonusName = addBonusPicker(group, row.bonusName, 96, row.top);
        controls.result = mekanor::forms::newInParentFont<QLineEdit>(group);
        controls.result->setObjectName(QString::fromLatin1(row.result));
        controls.result->setGeometry(325, row.top, 35, kPickerHeight);
        using mekanor::forms::nameForScreenReaders;
        nameForScreenReaders(controls.percent, spokenName("Проценты", i));
        nameForScreenReaders(controls.level, spokenName("Уровень", i), kLevelDescription);
        nameForScreenReaders(controls.bonusName, spokenName("Бонус", i));
        nameForScreenReaders(controls.result, spokenName("Результат", i));
    }
}

void addExtraRows(QWidget* group, Form1Controls& ui) {
    const QStringList percents = numberItems(0, 70);
    for (std::size_t i = 0; i < kExtraRows.size(); ++i) {
        const ExtraRow& row = kExtraRows[i];
        ui.extraRows[i].percent =
            addPicker(group, row.percent, {8, row.top, 35, kPickerHeight}, percents, 0, kPercentHint);
        ui.extraRows[i].bonusName = addBonusPicker(group, row.bonusName, 49, row.top);
        mekanor::forms::nameForScreenReaders(ui.extraRows[i].percent, spokenName("Проценты", i));
        mekanor::forms::nameForScreenReaders(ui.extraRows[i].bonusName, spokenName("Бонус", i));
    }
}
