// The main window from the keyboard: what the pickers keep of what was typed, where the focus
// starts and where Tab takes it, which keys press the focused control, and the shortcuts.

#include "main_window_fixture.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace mekanor::testing {
namespace {

// Key presses carrying the characters of `typed`, Cyrillic included, one by one.
void typeCharacters(QWidget* receiver, const QString& typed) {
    for (const QChar character : typed) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(receiver, &press);
        QApplication::sendEvent(receiver, &release);
    }
}

// Types `typed` into the picker's box, replacing its text, and presses Enter.
void typeAndEnter(QComboBox* box, const QString& typed) {
    box->lineEdit()->selectAll();
    typeCharacters(box->lineEdit(), typed);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

TEST_F(MainWindowTest, PickersKeepExactlyWhatWasTyped) {
    const QString typed[] = {QStringLiteral("ближний бой"), QStringLiteral("Бл"), QStringLiteral("Стена "),
                             QStringLiteral("5"), QStringLiteral("Ближний бой")};
    for (const QString& text : typed) {
        SCOPED_TRACE(text.toStdString());
        typeAndEnter(control<QComboBox>("ComboBox15"), text);
        EXPECT_EQ(control<QComboBox>("ComboBox15")->currentText(), text);
        EXPECT_EQ(control<QComboBox>("ComboBox15")->count(), 18) << "nothing typed joins the list";
    }
}

// A name typed in other letter case is not the catalogue's name, so its row gets no result.
TEST_F(MainWindowTest, ANameTypedInOtherCaseGetsNoResult) {
    for (const char* percent : {"ComboBox1", "ComboBox4", "ComboBox7"}) {
        setText(percent, QStringLiteral("10"));
    }
    typeAndEnter(control<QComboBox>("ComboBox15"), QStringLiteral("ближний бой"));
    click("Button1");
    EXPECT_EQ(text("Edit1"), QString());
    EXPECT_FALSE(text("Edit2").isEmpty());
}

TEST_F(MainWindowTest, TabLeavesTheBaseAndNeverReachesTheCatalogueHolders) {
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* base = control<QPlainTextEdit>("Memo1");
    base->setFocus();
    setBase(QStringLiteral("Стена --- 9 %"));
    QTest::keyClick(base, Qt::Key_Tab);
    EXPECT_FALSE(base->hasFocus());
    EXPECT_EQ(base->toPlainText(), QStringLiteral("Стена --- 9 %"));

    // Once round the whole chain: every control the keyboard reaches, none of them a holder.
    QList<QWidget*> reached;
    for (int step = 0; step < 100; ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (reached.contains(focused)) break;
        reached << focused;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_TRUE(reached.contains(control("Button6")));
    for (const char* holder : {"ListBox1", "ListBox2"}) {
        EXPECT_FALSE(reached.contains(control(holder))) << holder;
        EXPECT_EQ(control(holder)->focusPolicy(), Qt::NoFocus) << holder;
    }
}

class KeyboardTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Gives `name` the focus as Tab does, then presses `key` on it.
    void focusAndPress(const char* name, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        control(name)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control(name)->hasFocus()) << name;
        QTest::keyClick(control(name), key, modifiers);
    }

    // A key with modifiers pressed wherever the focus is, as a shortcut is typed.
    static void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

TEST_F(KeyboardTest, StartsInTheFirstGearRowsPercentPicker) {
    EXPECT_EQ(QApplication::focusWidget(), control("ComboBox1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
    EXPECT_EQ(text("ComboBox1"), QStringLiteral("25"));
}

// Tab goes through the window as it reads, top to bottom and left to right, and comes round.
// Of the mode selector it reaches the checked button only; the arrow keys go to the other one.
TEST_F(KeyboardTest, TabFollowsTheWindowTopToBottomLeftToRight) {
    const QStringList expected = {
        QStringLiteral("ComboBox1"),  QStringLiteral("ComboBox2"),    QStringLiteral("ComboBox15"),
        QStringLiteral("Edit1"),      QStringLiteral("ComboBox4"),    QStringLiteral("ComboBox5"),
        QStringLiteral("ComboBox16"), QStringLiteral("Edit2"),        QStringLiteral("ComboBox7"),
        QStringLiteral("ComboBox8"),  QStringLiteral("ComboBox17"),   QStringLiteral("Edit3"),
        QStringLiteral("Button2"),    QStringLiteral("Button1"),      QStringLiteral("ComboBox222"),
        QStringLiteral("ComboBox18"), QStringLiteral("ComboBox240"),  QStringLiteral("ComboBox19"),
        QStringLiteral("ComboBox26"), QStringLiteral("ComboBox20"),   QStringLiteral("ComboBox28"),
        QStringLiteral("ComboBox21"), QStringLiteral("ComboBox30"),   QStringLiteral("ComboBox22"),
        QStringLiteral("ComboBox32"), QStringLiteral("ComboBox23"),   QStringLiteral("ComboBox34"),
        QStringLiteral("ComboBox24"), QStringLiteral("ComboBox36"),   QStringLiteral("ComboBox25"),
        QStringLiteral("Button4"),    QStringLiteral("Memo1"),        QStringLiteral("Image2"),
        QStringLiteral("Image3"),     QStringLiteral("Button7"),      QStringLiteral("Button3"),
        QStringLiteral("Button6"),    QStringLiteral("Button8"),      QStringLiteral("Label2"),
        QStringLiteral("Label4"),     QStringLiteral("RadioButton1"), QStringLiteral("Image7"),
        QStringLiteral("Image6"),     QStringLiteral("ComboBox1"),
    };
    QStringList reached{QApplication::focusWidget()->objectName()};
    for (qsizetype step = 1; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(reached.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());

    focusAndPress("RadioButton1", Qt::Key_Right);
    EXPECT_TRUE(control<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_TRUE(control("RadioButton2")->hasFocus());
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("cue CAPSND")}));
}

struct PressCase {
    const char* control;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* firstRequest;  // empty: the key presses nothing
};

const PressCase kPresses[] = {
    {"Button3", Qt::Key_Return, Qt::NoModifier, "cue SOUNDCLICK"},
    {"Button3", Qt::Key_Enter, Qt::KeypadModifier, "cue SOUNDCLICK"},
    {"Button3", Qt::Key_Space, Qt::NoModifier, "cue SOUNDCLICK"},
    {"Button3", Qt::Key_Return, Qt::ShiftModifier, ""},
    {"Button8", Qt::Key_Return, Qt::NoModifier, "file mywav.wav"},
    {"Image7", Qt::Key_Return, Qt::NoModifier, "cue CAPSND"},
    {"Image7", Qt::Key_Space, Qt::NoModifier, "cue CAPSND"},
    {"Image6", Qt::Key_Return, Qt::NoModifier, "cue CAPSND"},
    {"Image3", Qt::Key_Space, Qt::NoModifier, "cue CAPSND"},
    {"Image2", Qt::Key_Enter, Qt::KeypadModifier, "cue baks"},
    {"Image2", Qt::Key_A, Qt::NoModifier, ""},
    {"Label2", Qt::Key_Return, Qt::NoModifier, "cue CAPSND"},
    {"Label4", Qt::Key_Space, Qt::NoModifier, "cue CAPSND"},
    {"Label4", Qt::Key_Space, Qt::ControlModifier, ""},
};

TEST_F(KeyboardTest, EnterAndSpacePressTheFocusedControl) {
    for (const PressCase& c : kPresses) {
        SCOPED_TRACE(std::string(c.control) + " key " + std::to_string(c.key));
        fake.log.clear();
        focusAndPress(c.control, c.key, c.modifiers);
        EXPECT_EQ(fake.log.value(0), QString::fromUtf8(c.firstRequest))
            << fake.log.join(QLatin1Char(';')).toStdString();
        form->setEnabled(true);  // as the About and Settings windows' OK does
        if (!control("Image7")->isVisible()) focusAndPress("Image8", Qt::Key_Space);
    }
}

TEST_F(KeyboardTest, LinksOpenTheirAddressFromTheKeyboard) {
    focusAndPress("Label2", Qt::Key_Return);
    focusAndPress("Label4", Qt::Key_Space);
    EXPECT_EQ(fake.log.filter(QStringLiteral("open ")),
              QStringList({QStringLiteral("open https://forum.vornhold.net/vornhold/ru/profile/ZORTAN"),
                           QStringLiteral("open https://forum.vornhold.net/vornhold/ru/")}));
}

// Enter on the music picture swaps it for the other one, which takes the focus, so that Enter
// again swaps them back.
TEST_F(KeyboardTest, TheMusicPictureKeepsTheFocusAcrossItsTwoStates) {
    focusAndPress("Image7", Qt::Key_Return);
    EXPECT_TRUE(control("Image8")->hasFocus());
    QTest::keyClick(control("Image8"), Qt::Key_Return);
    EXPECT_TRUE(control("Image7")->hasFocus());
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("cue CAPSND"), QStringLiteral("music pause"),
                                     QStringLiteral("cue CAPSND"), QStringLiteral("music resume")}));
}

// The About window opened from the keyboard disables the main window; enabled again by the
// window's OK, the main window gives the focus back to the control that opened it.
TEST_F(KeyboardTest, TheFocusComesBackAfterTheAboutWindow) {
    focusAndPress("Image3", Qt::Key_Return);
    ASSERT_FALSE(form->isEnabled());
    form->setEnabled(true);
    EXPECT_EQ(form->focusWidget(), control("Image3"));
}

struct ShortcutCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QStringList requests;
};

TEST_F(KeyboardTest, ShortcutsDoWhatTheirControlsDo) {
    setBase(QStringLiteral("Стена --- 9 %"));
    const ShortcutCase cases[] = {
        {Qt::Key_S, Qt::ControlModifier, {QStringLiteral("cue SOUNDCLICK"), QStringLiteral("save dialog")}},
        {Qt::Key_Q,
         Qt::ControlModifier,
         {QStringLiteral("file mywav.wav"),
          QStringLiteral("question Прими решение :) | Точно хочешь выйти ?")}},
        {Qt::Key_F1, Qt::NoModifier, {QStringLiteral("cue CAPSND")}},
    };
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.key);
        fake.log.clear();
        type(c.key, c.modifiers);
        EXPECT_EQ(fake.log, c.requests);
    }
    EXPECT_FALSE(form->isEnabled()) << "F1 opened the About window over the disabled main window";
    EXPECT_TRUE(about.isVisible());

    // While the About window is open, the main window's shortcuts do nothing.
    fake.log.clear();
    for (const ShortcutCase& c : cases) QTest::keyClick(form.get(), c.key, c.modifiers);
    EXPECT_TRUE(fake.log.isEmpty());
}

// A picture or link that Tab reaches shows a focus frame while it has the focus, and looks as
// before once the focus has gone.
TEST_F(KeyboardTest, FocusedPicturesAndLinksShowAFocusFrame) {
    for (const char* name : {"Image7", "Image6", "Image2", "Image3", "Label2", "Label4"}) {
        SCOPED_TRACE(name);
        QWidget* picture = control(name);
        const QImage unfocused = picture->grab().toImage();
        picture->setFocus(Qt::TabFocusReason);
        EXPECT_NE(picture->grab().toImage(), unfocused);
        control("ComboBox1")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(picture->grab().toImage(), unfocused);
    }
}

}  // namespace
}  // namespace mekanor::testing
