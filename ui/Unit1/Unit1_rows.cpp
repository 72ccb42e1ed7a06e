// The picker rows of the main window's two groups, made from their descriptions
// (Unit1_descriptions.h).

#include "ui/Unit1/Unit1_rows.h"

#include "ui/forms/kit_control.h"
#include "ui/forms/widgets.h"
#include "ui/windows_core/Unit1_descriptions.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

namespace form1 = mekanor::windows::form1;
using mekanor::forms::kitControl;

// Both ends are included: first 1 and last 3 give "1", "2", "3". A first above last gives an empty
// list.
QStringList numberItems(form1::NumberItems range) {
    QStringList items;
    for (int n = range.first; n <= range.last; ++n) {
        items << QString::number(n);
    }
    return items;
}

// An editable drop-down box used by its text, holding `items`.
mekanor::kit::Control* addPicker(QWidget* group, const form1::Description& entry, const QStringList& items) {
    auto* box = new QComboBox(group);
    box->setObjectName(QString::fromLatin1(entry.name));
    mekanor::forms::makeEditableWithoutCompletion(box);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setDuplicatesEnabled(true);
    box->addItems(items);
    const QString text = QString::fromUtf8(entry.text);
    // Adding items to an empty box selects the first one, so the choice is always set here. A text
    // not among the items gives -1, which clears both the selection and the shown text.
    box->setCurrentIndex(static_cast<int>(items.indexOf(text)));
    box->setToolTip(QString::fromUtf8(entry.hint));
    box->setGeometry(mekanor::forms::qtRect(entry.place));
    // The narrow number pickers show two digits beside the arrow, as the classic control does.
    box->lineEdit()->setTextMargins(-2, 0, -2, 0);
    // Puts back a starting text the list does not hold, and must follow setCurrentIndex, which
    // would clear it. With items 1 to 3, "2" selects index 1 and skips this, while "7" leaves
    // index -1 and is written as typed text.
    if (box->currentIndex() < 0 && !text.isEmpty()) box->setEditText(text);
    mekanor::forms::nameForScreenReaders(box, QString::fromUtf8(entry.spokenName),
                                         QString::fromUtf8(entry.spokenDescription));
    return kitControl(box);
}

mekanor::kit::Control* addField(QWidget* group, const form1::Description& entry) {
    auto* field = mekanor::forms::newInParentFont<QLineEdit>(group);
    field->setObjectName(QString::fromLatin1(entry.name));
    field->setGeometry(mekanor::forms::qtRect(entry.place));
    mekanor::forms::nameForScreenReaders(field, QString::fromUtf8(entry.spokenName));
    return kitControl(field);
}

}  // namespace

// Entry i of the four description arrays makes up row i, so they must stay parallel and cover
// every row. The bonus-name pickers start without items. Button1Click reads the three pickers and
// writes the result field.
void addGearRows(QWidget* group, Form1Controls& ui) {
    const QStringList percents = numberItems(form1::kGearPercentItems);
    const QStringList levels = numberItems(form1::kGearLevelItems);
    for (std::size_t i = 0; i < ui.gearRows.size(); ++i) {
        GearRowControls& row = ui.gearRows[i];
        row.percent = addPicker(group, form1::kGearPercents[i], percents);
        row.level = addPicker(group, form1::kGearLevels[i], levels);
        row.bonusName = addPicker(group, form1::kGearBonusNames[i], {});
        row.result = addField(group, form1::kGearResults[i]);
    }
}

// These rows have no level or result: Button4Click takes the percent as it stands in the picker.
void addExtraRows(QWidget* group, Form1Controls& ui) {
    const QStringList percents = numberItems(form1::kExtraPercentItems);
    for (std::size_t i = 0; i < ui.extraRows.size(); ++i) {
        ui.extraRows[i].percent = addPicker(group, form1::kExtraPercents[i], percents);
        ui.extraRows[i].bonusName = addPicker(group, form1::kExtraBonusNames[i], {});
    }
}
