// Switching between General and Governor mode through the radio buttons.

#include "main_window_fixture.h"

#include <QRadioButton>

namespace mekanor::testing {
namespace {

const QString kTwice = QStringLiteral("Потеря ресурсов после грабежа");

class ModesTest : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Each cue records how many names the first bonus picker offered at that moment.
        fake.stateAtCue = [this] { return QString::number(control<QComboBox>("ComboBox15")->count()); };
    }

    // The radio buttons have no caption; a click anywhere on one (or on its label) is a click on it.
    void clickMode(const char* radio) {
        QTest::mouseClick(control(radio), Qt::LeftButton, {}, QPoint(70, 8));
    }
};

TEST_F(ModesTest, GovernorModeOffersTheGovernorNamesAndKeepsEveryText) {
    setText("ComboBox15", QStringLiteral("Честь"));
    setText("ComboBox20", QStringLiteral("typed text"));
    setText("ComboBox1", QStringLiteral("12"));
    setBase(QStringLiteral("line"));

    clickMode("RadioButton2");

    // The cue plays after the portraits swap and before the refill (18 General names still).
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("cue CAPSND @18")}));
    EXPECT_FALSE(control<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_FALSE(control("Image4")->isVisible());
    EXPECT_TRUE(control("Image5")->isVisible());
    for (int n = 15; n <= 25; ++n) {
        SCOPED_TRACE(n);
        auto* box = control<QComboBox>(QStringLiteral("ComboBox%1").arg(n).toLatin1().constData());
        EXPECT_EQ(box->count(), 17);
        EXPECT_EQ(box->itemText(9), kTwice);   // position 10, counting from 1
        EXPECT_EQ(box->itemText(14), kTwice);  // position 15
        EXPECT_EQ(box->currentIndex(), -1);
    }
    EXPECT_EQ(text("ComboBox15"), QStringLiteral("Честь"));
    EXPECT_EQ(text("ComboBox20"), QStringLiteral("typed text"));
    EXPECT_EQ(text("ComboBox16"), QStringLiteral("Ближний бой"));
    EXPECT_EQ(text("ComboBox1"), QStringLiteral("12"));
    EXPECT_EQ(text("ComboBox2"), QStringLiteral("20"));
    EXPECT_EQ(base(), QStringLiteral("line"));
}

TEST_F(ModesTest, BackToGeneralRefillsFirstAndCuesLast) {
    clickMode("RadioButton2");
    setText("ComboBox18", QStringLiteral("Вместимость надёжного хранилища"));
    fake.log.clear();

    clickMode("RadioButton1");

    EXPECT_EQ(fake.log, QStringList({QStringLiteral("cue CAPSND @18")}));
    EXPECT_TRUE(control<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_TRUE(control("Image4")->isVisible());
    EXPECT_FALSE(control("Image5")->isVisible());
    EXPECT_EQ(control<QComboBox>("ComboBox25")->count(), 18);
    EXPECT_EQ(text("ComboBox18"), QStringLiteral("Вместимость надёжного хранилища"));
}

TEST_F(ModesTest, ClickingTheCheckedModeAgainDoesNothing) {
    clickMode("RadioButton1");
    EXPECT_TRUE(fake.log.isEmpty());

    clickMode("RadioButton2");
    control<QComboBox>("ComboBox17")->addItem(QStringLiteral("marker"));
    fake.log.clear();
    clickMode("RadioButton2");
    EXPECT_TRUE(fake.log.isEmpty());
    EXPECT_EQ(control<QComboBox>("ComboBox17")->count(), 18);  // 17 names + the marker, untouched
}

// The captions lie over the buttons and let the click through.
TEST_F(ModesTest, ClickOnTheCaptionSwitchesTheMode) {
    QWidget* caption = control("Label6");
    QWidget* beneath = form->childAt(caption->geometry().center());
    ASSERT_NE(beneath, nullptr);
    EXPECT_EQ(beneath->objectName(), QStringLiteral("RadioButton2"));
}

}  // namespace
}  // namespace mekanor::testing
