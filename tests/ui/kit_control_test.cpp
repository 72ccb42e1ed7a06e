// The kit's Qt side: the shared handlers see each kind of widget through the same calls.

#include "ui/forms/kit_control.h"
#include "ui/forms/plain_text.h"
#include "ui/forms/widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mekanor::testing {
namespace {

using forms::kitControl;

// Text goes in and comes out unchanged, whatever the widget: no-break spaces and line separators
// included, and lines separated by "\n" in a multi-line box.
TEST(KitControl, TextComesBackAsWrittenFromEveryTextWidget) {
    QWidget window;
    const std::u16string oneLine = u"12,5\u00a0%\u2028Ближний бой";
    const std::u16string lines = u"Ближний бой 12\nЗащита\u00a0 7\n";
    struct Case {
        QWidget* widget;
        std::u16string text;
    };
    auto* picker = new QComboBox(&window);
    picker->setEditable(true);
    const Case cases[] = {
        {picker, oneLine},
        {new QLineEdit(&window), oneLine},
        {new QPushButton(&window), oneLine},
        {new QLabel(&window), oneLine},
        {new QPlainTextEdit(&window), lines},
    };
    for (const Case& c : cases) {
        kit::Control* control = kitControl(c.widget);
        control->setText(c.text);
        EXPECT_EQ(control->text(), c.text) << c.widget->metaObject()->className();
    }
}

// Appending keeps what the box holds and adds exactly the new text; setting an empty text
// empties it.
TEST(KitControl, MultiLineBoxAppendsAndEmpties) {
    QPlainTextEdit box;
    kit::Control* control = kitControl(&box);
    control->setText(u"a\n");
    control->appendText(u"b\u00a0\nc");
    EXPECT_EQ(forms::exactPlainText(box), QStringLiteral("a\nb\u00a0\nc"));
    control->moveCaretToEnd();
    EXPECT_TRUE(box.textCursor().atEnd());
    control->setText(u"");
    EXPECT_TRUE(box.document()->isEmpty());
}

// New items leave the picker with nothing selected and no text; the caller writes the text back.
TEST(KitControl, PickerItemsReplacedLeaveNothingSelected) {
    QComboBox picker;
    picker.setEditable(true);
    kit::Control* control = kitControl(&picker);
    const std::vector<std::u16string> first{u"1", u"2", u"2"};
    control->setItems(first);
    control->setSelection(2);
    EXPECT_EQ(control->selection(), 2);
    const std::vector<std::u16string> second{u"Ближний бой", u"Защита"};
    control->setItems(second);
    EXPECT_EQ(picker.count(), 2);
    EXPECT_EQ(control->selection(), -1);
    EXPECT_EQ(control->text(), u"");
}

// A click reaches the handlers of a button and of a clickable label; a choice reports a change
// only when the user checks it, never when code does.
TEST(KitControl, EventsReachTheirHandlers) {
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton(&window);
    auto* label = new forms::ClickableLabel(&window);
    auto* choice = new forms::ExclusiveRadioButton(&window);
    for (QWidget* widget : std::initializer_list<QWidget*>{button, label, choice}) widget->resize(40, 20);
    label->move(50, 0);
    choice->move(100, 0);
    window.show();
    int clicks = 0;
    int changes = 0;
    kitControl(button)->on(kit::Event::Click, [&clicks] { ++clicks; });
    kitControl(label)->on(kit::Event::Click, [&clicks] { ++clicks; });
    kit::Control* choiceControl = kitControl(choice);
    choiceControl->on(kit::Event::Change, [&changes] { ++changes; });

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    choiceControl->setChecked(true);
    choiceControl->setChecked(false);
    EXPECT_EQ(changes, 0);
    QTest::mouseClick(choice, Qt::LeftButton);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(choiceControl->checked());
}

}  // namespace
}  // namespace mekanor::testing
