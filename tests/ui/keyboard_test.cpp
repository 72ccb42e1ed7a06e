// The main window from the keyboard: what the pickers keep of what was typed, and where Tab
// goes.

#include "main_window_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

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

}  // namespace
}  // namespace mekanor::testing
