// What a screen reader is told about the three windows: every control it can reach has a name,
// and the controls whose look says nothing to it (pictures, captionless buttons, the result
// boxes of the rows) are named by what they are or do.

#include "fake_platform.h"
#include "ui/Unit1/Unit1.h"
#include "ui/Unit2/Unit2.h"
#include "ui/Unit3/Unit3.h"

#include <QAccessible>
#include <QWidget>

#include <gtest/gtest.h>

namespace mekanor::testing {
namespace {

class ScreenReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MusicPaused = 0;
        form1.setSecondaryWindows(&form2, &form3);
        form1.show();
    }

    // What the screen reader hears as the name of `window`'s control `name`.
    static QString spokenName(QWidget& window, const char* name, QAccessible::Text text = QAccessible::Name) {
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
        if (control == nullptr) {
            ADD_FAILURE() << "no control " << name;
            return {};
        }
        return QAccessible::queryAccessibleInterface(control)->text(text);
    }

    FakePlatform fake;
    TForm1 form1{fake.services()};
    TForm2 form2{&form1, fake.services()};
    TForm3 form3{&form1, fake.services()};
};

// Where `node` sits, for the failure message: the chain of class and object names.
std::string pathOf(QAccessibleInterface* node) {
    std::string path;
    for (QAccessibleInterface* at = node; at != nullptr; at = at->parent()) {
        const QObject* object = at->object();
        const std::string step = object == nullptr ? "item"
                                                   : std::string(object->metaObject()->className()) + "(" +
                                                         object->objectName().toStdString() + ")";
        path = path.empty() ? step : step + " / " + path;
    }
    return path;
}

// Walks every visible node under `node`. The scroll areas' inner panes (role Client) are not
// controls and need no name; what they hold does.
void expectEveryVisibleControlNamed(QAccessibleInterface* node, int& controls) {
    if (node->state().invisible) return;
    if (node->role() != QAccessible::Client || node->parent() == nullptr) {
        ++controls;
        EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty()) << pathOf(node);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) expectEveryVisibleControlNamed(child, controls);
    }
}

TEST_F(ScreenReaderTest, EveryVisibleControlOfTheThreeWindowsHasAName) {
    form2.show();
    form3.show();
    // Both music pictures and both portraits in turn.
    for (int state = 0; state < 2; ++state) {
        for (QWidget* window :
             {static_cast<QWidget*>(&form1), static_cast<QWidget*>(&form2), static_cast<QWidget*>(&form3)}) {
            SCOPED_TRACE(window->objectName().toStdString());
            int controls = 0;
            expectEveryVisibleControlNamed(QAccessible::queryAccessibleInterface(window), controls);
            EXPECT_GT(controls, 3);
        }
        form1.setEnabled(true);
        form1.Image7Click();
        form1.RadioButton2Click();
    }
}

struct SpokenCase {
    const char* control;
    const char* name;
};

// In the main window, at start (the first percent picker is still empty: a drop-down box with
// text is called by its text).
const SpokenCase kMainWindowNames[] = {
    {"RadioButton1", "ГЕНЕРАЛ"},
    {"RadioButton2", "НАМЕСТНИК"},
    {"Image7", "Музыка"},
    {"Image8", "Музыка"},
    {"Image6", "Настройки"},
    {"Image4", "Генерал"},
    {"Image5", "Наместник"},
    {"ComboBox1", "Проценты, строка 1"},
    {"Edit1", "Результат, строка 1"},
    {"Edit2", "Результат, строка 2"},
    {"Edit3", "Результат, строка 3"},
    {"Memo1", "База бонусов"},
    {"Image2", "Поддержать"},
    {"Image3", "О программе"},
    {"Button7", "Сохранить данные в файл"},
    {"Label2", ">>>ZORTAN<<<"},
};

TEST_F(ScreenReaderTest, ControlsAreNamedByWhatTheyAreOrDo) {
    for (const SpokenCase& c : kMainWindowNames) {
        EXPECT_EQ(spokenName(form1, c.control), QString::fromUtf8(c.name)) << c.control;
    }
    EXPECT_EQ(spokenName(form2, "Image1"), QStringLiteral("Калькулятор"));
    EXPECT_EQ(spokenName(form3, "ComboBox1"), QStringLiteral("Russian"));
}

// The description tells what the name does not: the hint where there is one, what a music
// picture's click does, the kind of picker a level picker is.
TEST_F(ScreenReaderTest, DescriptionsSayWhatTheNameDoesNot) {
    const SpokenCase descriptions[] = {
        {"Image7", "Выключить музыку"},
        {"Image8", "Включить музыку"},
        {"ComboBox2", "Уровень прокачки снаряжения"},
        {"ComboBox1", "Проценты указанные в описании снаряжения"},
        {"Button6", "Полный итоговый подсчёт всех бонусов"},
    };
    for (const SpokenCase& c : descriptions) {
        EXPECT_EQ(spokenName(form1, c.control, QAccessible::Description), QString::fromUtf8(c.name))
            << c.control;
    }
}

// The pictures and links that Tab reaches are buttons and links to a screen reader, which may
// press them as Enter does; the pictures that only show something stay pictures.
TEST_F(ScreenReaderTest, PicturesAndLinksThatActArePressableButtonsAndLinks) {
    const struct {
        const char* control;
        QAccessible::Role role;
        const char* request;
    } cases[] = {
        {"Image6", QAccessible::Button, "cue CAPSND"},
        {"Image2", QAccessible::Button, "cue baks"},
        {"Label2", QAccessible::Link, "open https://forum.vornhold.net/vornhold/ru/profile/ZORTAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(form1.findChild<QWidget*>(QString::fromLatin1(c.control)));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->role(), c.role);
        QAccessibleActionInterface* actions = control->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        fake.log.clear();
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(fake.log.contains(QString::fromUtf8(c.request))) << fake.log.join(u';').toStdString();
        form1.setEnabled(true);
    }
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(form1.findChild<QWidget*>(QStringLiteral("Image4")))->role(),
        QAccessible::StaticText);
}

}  // namespace
}  // namespace mekanor::testing
