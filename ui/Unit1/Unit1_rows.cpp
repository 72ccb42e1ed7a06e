// The picker rows of the main window's two groups, described control by control: one table per
// column, whose entry i is the control of row i, kept in Form1Controls::gearRows and extraRows.
// A picker's text is what it shows at start: the item of that text, selected, or where no item
// has it, the text alone.

#include "ui/Unit1/Unit1_rows.h"

#include "ui/forms/control_description.h"
#include "ui/forms/widgets.h"

#include <QComboBox>
#include <QLineEdit>

#include <iterator>

namespace {

using mekanor::forms::ControlDescription;
using Picker = ControlDescription<Form1Controls, QComboBox>;
using Field = ControlDescription<Form1Controls, QLineEdit>;

constexpr char kPercentHint[] = "Проценты указанные в описании снаряжения";
constexpr char kBonusHint[] = "Бонус указанный в описании снаряжения";
constexpr char kUpgradeLevel[] = "Уровень прокачки снаряжения";
constexpr char kFirstBonus[] = "Ближний бой";

// The gear rows' percent pickers: 1 to 70, empty at start.
const Picker kGearPercents[] = {
    {.name = "ComboBox1", .place = {8, 22, 35, 21}, .hint = kPercentHint, .spokenName = "Проценты, строка 1"},
    {.name = "ComboBox4", .place = {8, 54, 35, 21}, .hint = kPercentHint, .spokenName = "Проценты, строка 2"},
    {.name = "ComboBox7", .place = {8, 86, 35, 21}, .hint = kPercentHint, .spokenName = "Проценты, строка 3"},
};

// Their upgrade level pickers: 0 to 20, at 20. Only the last row's has a tool tip.
const Picker kGearLevels[] = {
    {.name = "ComboBox2",
     .text = "20",
     .place = {53, 22, 35, 21},
     .spokenName = "Уровень, строка 1",
     .spokenDescription = kUpgradeLevel},
    {.name = "ComboBox5",
     .text = "20",
     .place = {53, 54, 35, 21},
     .spokenName = "Уровень, строка 2",
     .spokenDescription = kUpgradeLevel},
    {.name = "ComboBox8",
     .text = "20",
     .place = {53, 86, 35, 21},
     .hint = kUpgradeLevel,
     .spokenName = "Уровень, строка 3",
     .spokenDescription = kUpgradeLevel},
};

// Their bonus-name pickers, which get the mode's catalogue once the window is made.
const Picker kGearBonusNames[] = {
    {.name = "ComboBox15",
     .text = kFirstBonus,
     .place = {96, 22, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 1"},
    {.name = "ComboBox16",
     .text = kFirstBonus,
     .place = {96, 54, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 2"},
    {.name = "ComboBox17",
     .text = kFirstBonus,
     .place = {96, 86, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 3"},
};

// Their result fields: the upgraded percentages.
const Field kGearResults[] = {
    {.name = "Edit1", .place = {325, 22, 35, 21}, .spokenName = "Результат, строка 1"},
    {.name = "Edit2", .place = {325, 54, 35, 21}, .spokenName = "Результат, строка 2"},
    {.name = "Edit3", .place = {325, 86, 35, 21}, .spokenName = "Результат, строка 3"},
};

// The extra-bonus rows' percent pickers: 0 to 70, at 0.
const Picker kExtraPercents[] = {
    {.name = "ComboBox222",
     .text = "0",
     .place = {8, 22, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 1"},
    {.name = "ComboBox240",
     .text = "0",
     .place = {8, 54, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 2"},
    {.name = "ComboBox26",
     .text = "0",
     .place = {8, 86, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 3"},
    {.name = "ComboBox28",
     .text = "0",
     .place = {8, 115, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 4"},
    {.name = "ComboBox30",
     .text = "0",
     .place = {8, 147, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 5"},
    {.name = "ComboBox32",
     .text = "0",
     .place = {8, 179, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 6"},
    {.name = "ComboBox34",
     .text = "0",
     .place = {8, 211, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 7"},
    {.name = "ComboBox36",
     .text = "0",
     .place = {8, 243, 35, 21},
     .hint = kPercentHint,
     .spokenName = "Проценты, строка 8"},
};

// Their bonus-name pickers.
const Picker kExtraBonusNames[] = {
    {.name = "ComboBox18",
     .text = kFirstBonus,
     .place = {49, 22, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 1"},
    {.name = "ComboBox19",
     .text = kFirstBonus,
     .place = {49, 54, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 2"},
    {.name = "ComboBox20",
     .text = kFirstBonus,
     .place = {49, 86, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 3"},
    {.name = "ComboBox21",
     .text = kFirstBonus,
     .place = {49, 115, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 4"},
    {.name = "ComboBox22",
     .text = kFirstBonus,
     .place = {49, 147, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 5"},
    {.name = "ComboBox23",
     .text = kFirstBonus,
     .place = {49, 179, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 6"},
    {.name = "ComboBox24",
     .text = kFirstBonus,
     .place = {49, 211, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 7"},
    {.name = "ComboBox25",
     .text = kFirstBonus,
     .place = {49, 243, 220, 21},
     .hint = kBonusHint,
     .spokenName = "Бонус, строка 8"},
};

static_assert(std::size(kGearPercents) == mekanor::calc::kGearRows &&
              std::size(kGearLevels) == mekanor::calc::kGearRows &&
              std::size(kGearBonusNames) == mekanor::calc::kGearRows &&
              std::size(kGearResults) == mekanor::calc::kGearRows);
static_assert(std::size(kExtraPercents) == mekanor::calc::kExtraRows &&
              std::size(kExtraBonusNames) == mekanor::calc::kExtraRows);

QStringList numberItems(int first, int last) {
    QStringList items;
    for (int n = first; n <= last; ++n) {
        items << QString::number(n);
    }
    return items;
}

// An editable drop-down box used by its text, holding `items`.
QComboBox* addPicker(QWidget* group, const Picker& entry, const QStringList& items) {
    auto* box = new QComboBox(group);
    box->setObjectName(QString::fromLatin1(entry.name));
    mekanor::forms::makeEditableWithoutCompletion(box);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setDuplicatesEnabled(true);
    box->addItems(items);
    const QString text = QString::fromUtf8(entry.text);
    box->setCurrentIndex(static_cast<int>(items.indexOf(text)));
    box->setToolTip(QString::fromUtf8(entry.hint));
    box->setGeometry(entry.place);
    // The narrow number pickers show two digits beside the arrow, as the classic control does.
    box->lineEdit()->setTextMargins(-2, 0, -2, 0);
    if (box->currentIndex() < 0 && !text.isEmpty()) box->setEditText(text);
    mekanor::forms::nameForScreenReaders(box, QString::fromUtf8(entry.spokenName),
                                         QString::fromUtf8(entry.spokenDescription));
    return box;
}

QLineEdit* addField(QWidget* group, const Field& entry) {
    auto* field = mekanor::forms::newInParentFont<QLineEdit>(group);
    field->setObjectName(QString::fromLatin1(entry.name));
    field->setGeometry(entry.place);
    mekanor::forms::nameForScreenReaders(field, QString::fromUtf8(entry.spokenName));
    return field;
}

}  // namespace

void addGearRows(QWidget* group, Form1Controls& ui) {
    const QStringList percents = numberItems(1, 70);
    const QStringList levels = numberItems(0, 20);
    for (std::size_t i = 0; i < ui.gearRows.size(); ++i) {
        GearRowControls& row = ui.gearRows[i];
        row.percent = addPicker(group, kGearPercents[i], percents);
        row.level = addPicker(group, kGearLevels[i], levels);
        row.bonusName = addPicker(group, kGearBonusNames[i], {});
        row.result = addField(group, kGearResults[i]);
    }
}

void addExtraRows(QWidget* group, Form1Controls& ui) {
    const QStringList percents = numberItems(0, 70);
    for (std::size_t i = 0; i < ui.extraRows.size(); ++i) {
        ui.extraRows[i].percent = addPicker(group, kExtraPercents[i], percents);
        ui.extraRows[i].bonusName = addPicker(group, kExtraBonusNames[i], {});
    }
}
