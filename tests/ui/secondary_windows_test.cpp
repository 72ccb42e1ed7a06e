// Showing and hiding the About and Settings windows over the main window: who enables the main
// window again, where the windows appear, and what they hold.

#include "secondary_windows_fixture.h"
#include "ui/forms/form_controls.h"
#include "ui/forms/widgets.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace mekanor::testing {
namespace {

// One case per secondary window: how to reach it from the fixture and its OK button's name.
struct WindowCase {
    const char* name;
    // A function rather than a pointer to the window, because the table is built before any
    // fixture exists and each test makes its own windows in SetUp.
    QWidget* (*window)(AboutAndSettingsTest&);
    const char* okButton;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SecondaryWindowTest : public AboutAndSettingsTest, public ::testing::WithParamInterface<WindowCase> {
  protected:
    QWidget& window() { return *GetParam().window(*this); }
    QPushButton* okButton() {
        return window().findChild<QPushButton*>(QString::fromLatin1(GetParam().okButton));
    }
};

const WindowCase kWindows[] = {
    {"About", &AboutAndSettingsTest::aboutOf, "Button1"},
    {"Settings", &AboutAndSettingsTest::settingsOf, "BitBtn1"},
};

TEST_P(SecondaryWindowTest, StartsHiddenAsAToolWindowWithoutTitleBarButtons) {
    EXPECT_FALSE(window().isVisible());
    const Qt::WindowFlags flags = window().windowFlags();
    // The window type is a value of several bits, not a single flag: Qt::Tool shares bits with
    // Qt::Dialog. Masking and comparing tells them apart, where a plain AND with Qt::Tool would
    // accept a dialog too.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
}

TEST_P(SecondaryWindowTest, OkHidesTheWindowAndEnablesTheMainWindow) {
    // The second round shows that hiding leaves the window reusable and that the main window is
    // enabled again on every closing, not just the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        openOverMainWindow(window());
        ASSERT_TRUE(window().isVisible());
        EXPECT_FALSE(mainWindow->isEnabled());
        // The window is a child of the main window, but Qt does not pass the disabled state on to
        // children that are windows themselves. If it were an embedded widget, the OK button would
        // be dead and the main window could not be enabled again.
        EXPECT_TRUE(window().isEnabled()) << "the shown window must not be disabled with the main window";
        QTest::mouseClick(okButton(), Qt::LeftButton);
        EXPECT_FALSE(window().isVisible());
        EXPECT_TRUE(mainWindow->isEnabled());
    }
}

TEST_P(SecondaryWindowTest, EscapeAndOtherClosesAlsoEnableTheMainWindow) {
    openOverMainWindow(window());
    QTest::keyClick(&window(), Qt::Key_Escape);
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(mainWindow->isEnabled());

    // Opening again disables the main window once more, so the checks below prove what close()
    // does and not what Escape left behind.
    openOverMainWindow(window());
    window().close();
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(mainWindow->isEnabled());
}

TEST_P(SecondaryWindowTest, OkButtonIsTheOnlyControlTakingTheFocus) {
    for (QWidget* child : window().findChildren<QWidget*>()) {
        SCOPED_TRACE(child->objectName().toStdString());
        // A disabled control cannot take the focus whatever its policy, which is how the Settings
        // window's language picker passes. The comparison below works both ways: another focusable
        // control fails, and so does an OK button that is not focusable.
        const bool focusable = child->isEnabled() && child->focusPolicy() != Qt::NoFocus;
        EXPECT_EQ(focusable, child == okButton());
    }
}

TEST_P(SecondaryWindowTest, FirstShowingCentresOnTheMainWindow) {
    openOverMainWindow(window());
    // Frames are used on both sides, since pos() also counts from the outer frame. For the About
    // window, if frames added nothing, x would be 200 + (494 - 368) / 2 = 263 and y would be 150 +
    // (700 - 540) / 2 = 230.
    const QRect main = mainWindow->frameGeometry();
    const QSize own = window().frameGeometry().size();
    EXPECT_EQ(window().pos(), QPoint(main.left() + (main.width() - own.width()) / 2,
                                     main.top() + (main.height() - own.height()) / 2));
}

TEST_P(SecondaryWindowTest, LaterShowingsReturnWhereTheWindowWasLeft) {
    openOverMainWindow(window());
    const QPoint dragged(37, 41);
    // The move stands in for the user dragging the window; it must come while the window is open,
    // after the first showing has centred it.
    window().move(dragged);
    QTest::mouseClick(okButton(), Qt::LeftButton);
    mainWindow->move(400, 300);  // the rule is dropped: the main window's place no longer counts

    openOverMainWindow(window());
    EXPECT_EQ(window().pos(), dragged);
    // Closing by Escape must keep the place just as the OK button does.
    QTest::keyClick(&window(), Qt::Key_Escape);
    openOverMainWindow(window());
    EXPECT_EQ(window().pos(), dragged);
}

// The row names go into the test names unchanged, so they may hold only letters, digits and
// underscores, and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Windows, SecondaryWindowTest, ::testing::ValuesIn(kWindows),
                         [](const auto& row) { return std::string(row.param.name); });

struct PlaceCase {
    const char* name;
    // Both outer values include the window frames; the expected point is the top left corner of
    // the secondary window's frame.
    QRect mainOuter;
    QSize ownOuter;
    QPoint expected;
};

// The desktop starts at 0, 0, so a place clamped to its left or top edge gets the coordinate 0.
const QRect kDesktop(0, 0, 1920, 1080);

// The first row gives x = 100 + (494 - 374) / 2 = 160 and y = 50 + (700 - 568) / 2 = 116. One
// pixel more each way makes the differences 121 and 133, whose halves truncate to the same 60 and
// 66. In the third row -75 / 2 is -37, so x is 63, where rounding down would give 62; -1 / 2 is 0,
// so y stays 50. The fourth row's x would be -300 + 60 = -240 and the fifth row's y -400 + 66 =
// -334; both become 0.
const PlaceCase kPlaces[] = {
    {"centred", {100, 50, 494, 700}, {374, 568}, {160, 116}},
    {"odd difference truncates", {100, 50, 495, 701}, {374, 568}, {160, 116}},
    {"wider window truncates toward zero", {100, 50, 300, 400}, {375, 401}, {63, 50}},
    {"left edge clamped to the desktop", {-300, 50, 494, 700}, {374, 568}, {0, 116}},
    {"top edge clamped to the desktop", {100, -400, 494, 700}, {374, 568}, {160, 0}},
};

// Needs no windows: centredPlace is called without an object and works on the rectangles alone.
class PlacementTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlacementTest, CentredPlace) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(forms::SecondaryWindow::centredPlace(c.mainOuter, c.ownOuter, kDesktop), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, ::testing::ValuesIn(kPlaces), [](const auto& row) {
    // Test names cannot hold spaces, so "odd difference truncates" becomes
    // "odd_difference_truncates". The cast to unsigned char is needed because isalnum is undefined
    // for negative char values.
    std::string name = row.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// The designed controls: designer name, place and size, caption.
struct ControlCase {
    const char* window;
    const char* name;
    // Compared with geometry(), so the position is relative to the control's parent, not to the
    // screen.
    QRect place;
    // UTF-8 text, compared in full; for the pictures it is empty.
    const char* text;
};

const ControlCase kControls[] = {
    {"Form2", "Label1", {98, 8, 213, 87}, "Mekanor calculator  Vornhold  v.1.3 Beta"},
    {"Form2",
     "Label2",
     {104, 127, 211, 69},
     "Программа для подсчёта процентов бонусов при прокачке у меканора."},
    {"Form2", "Label4", {118, 274, 132, 69}, "Надеюсь программа Вам пригодится"},
    {"Form2", "Label3", {25, 434, 140, 23}, "Закодил ZORTAN"},
    {"Form2", "Label5", {25, 463, 95, 23}, "Я на Yutube"},
    {"Form2", "Label6", {25, 489, 113, 23}, "Я в VKонтакте"},
    {"Form2", "Image1", {12, 16, 80, 106}, ""},
    {"Form2", "Image2", {18, 206, 90, 212}, ""},
    {"Form2", "Image3", {261, 206, 90, 212}, ""},
    {"Form2", "Button1", {276, 491, 75, 25}, "ОК"},
    {"Form3", "Label1", {22, 19, 45, 23}, "Язык:"},
    {"Form3", "ComboBox1", {73, 22, 118, 21}, "Russian"},
    {"Form3", "BitBtn1", {272, 408, 59, 37}, "Ок"},
};

// Reads the visible text of whichever kind of control it is given. Any other kind gives a null
// QString, which compares equal to the empty text of a table row.
QString textOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<QPushButton*>(control)) return button->text();
    if (auto* box = qobject_cast<QComboBox*>(control)) return box->currentText();
    return {};
}

TEST_F(AboutAndSettingsTest, WindowsHaveTheirCaptionsSizesAndControls) {
    EXPECT_EQ(about->windowTitle(), QStringLiteral("О программе Меканор калькулятор Vornhold"));
    EXPECT_EQ(about->size(), QSize(368, 540));
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("Настройки"));
    EXPECT_EQ(settings->size(), QSize(347, 461));
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(std::string(c.window) + "." + c.name);
        // The window is chosen first because both use some of the same names, such as Label1. The
        // two pointers have different types, so one is cast to QWidget* to give the conditional a
        // common type.
        QWidget* window = QString::fromLatin1(c.window) == QLatin1String("Form2")
                              ? static_cast<QWidget*>(about.get())
                              : settings.get();
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), c.place);
        EXPECT_EQ(textOf(control), QString::fromUtf8(c.text));
    }
}

// Whatever face stands in for the designed one, every text stays inside its designed box, and
// the OK buttons' captions inside their borders with a margin (the texts are fitted when their
// window first paints, here grabbed).
TEST_F(AboutAndSettingsTest, TextsFitTheirBoxes) {
    for (QWidget* window : {static_cast<QWidget*>(about.get()), static_cast<QWidget*>(settings.get())}) {
        window->grab();
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            // The text is measured with the label's own alignment and wrapping; a wrapped text
            // measured as a single line would seem too wide for its box.
            const int flags =
                static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            EXPECT_TRUE(mekanor::forms::textFitsBox(label->text(), label->font(), label->rect(), flags))
                << label->text().toStdString();
        }
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            EXPECT_TRUE(mekanor::forms::textFitsBox(button->text(), button->font(),
                                                    mekanor::forms::buttonCaptionArea(button->rect()),
                                                    Qt::AlignCenter))
                << button->text().toStdString();
        }
    }
}

// The texts of these windows, hidden at start, are fitted when the window first paints, whether
// it is shown or grabbed: each label then has the very font that fitting it at once gives.
struct FirstPaintCase {
    const char* name;
    QWidget* (*window)(AboutAndSettingsTest&);
    // Both ways are tested because they reach the first paint differently: a shown window is
    // painted by the event loop, a grabbed one within the grab() call.
    bool shown;  // else grabbed
};

const FirstPaintCase kFirstPaints[] = {
    {"AboutShown", &AboutAndSettingsTest::aboutOf, true},
    {"AboutGrabbed", &AboutAndSettingsTest::aboutOf, false},
    {"SettingsShown", &AboutAndSettingsTest::settingsOf, true},
    {"SettingsGrabbed", &AboutAndSettingsTest::settingsOf, false},
};

class FirstPaintTest : public AboutAndSettingsTest, public ::testing::WithParamInterface<FirstPaintCase> {};

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
  public:
    // One total for all the watched labels, including repeated paints of the same one.
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the label; returning true would swallow the paint being
        // waited for.
        return false;
    }
};

TEST_P(FirstPaintTest, FitsEachTextAsFittingItAtOnceDoes) {
    QWidget& window = *GetParam().window(*this);
    QHash<QLabel*, QFont> fittedAtOnce;
    PaintCounter counter;
    // The expected fonts must be worked out before the window first paints, while the labels still
    // have their unfitted fonts. Each scratch label copies what the fitting may depend on: text,
    // font, alignment, wrapping and box.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        QLabel scratch(label->text());
        scratch.setFont(label->font());
        scratch.setAlignment(label->alignment());
        scratch.setWordWrap(label->wordWrap());
        scratch.setGeometry(label->geometry());
        mekanor::forms::fitTextToBox(&scratch);
        fittedAtOnce.insert(label, scratch.font());
        label->installEventFilter(&counter);
    }
    // Without any label with text, the loop at the end would check nothing and the test would pass
    // emptily.
    ASSERT_FALSE(fittedAtOnce.isEmpty());
    if (GetParam().shown) {
        openOverMainWindow(window);
        // Paints arrive through the event loop, so the test runs it until there have been at least
        // as many paints as watched labels, or gives up after 20 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints >= fittedAtOnce.size(); }, 20000));
    } else {
        window.grab();
    }
    for (auto it = fittedAtOnce.cbegin(); it != fittedAtOnce.cend(); ++it) {
        SCOPED_TRACE(it.key()->objectName().toStdString());
        // Comparing the pixel size on its own first makes a wrong size show as two plain numbers;
        // the whole font is compared after it.
        EXPECT_EQ(it.key()->font().pixelSize(), it.value().pixelSize());
        EXPECT_EQ(it.key()->font(), it.value());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, FirstPaintTest, ::testing::ValuesIn(kFirstPaints),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AboutAndSettingsTest, OnlyThePortraitsOfTheAboutWindowHaveHints) {
    for (QWidget* child : about->findChildren<QWidget*>()) {
        SCOPED_TRACE(child->objectName().toStdString());
        const bool portrait =
            child->objectName() == QLatin1String("Image2") || child->objectName() == QLatin1String("Image3");
        // Equality catches both a portrait without a hint and a hint on any other control.
        EXPECT_EQ(!child->toolTip().isEmpty(), portrait);
    }
    EXPECT_EQ(about->findChild<QWidget*>(QStringLiteral("Image2"))->toolTip(),
              QStringLiteral("Аз есмъ Царь!!!"));
}

TEST_F(AboutAndSettingsTest, LanguagePickerIsADisabledDisplay) {
    auto* picker = settings->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_NE(picker, nullptr);
    // Disabled, it cannot be opened or typed in, yet it still shows its current entry.
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_TRUE(picker->isEditable());
    ASSERT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Russian"));
    EXPECT_EQ(picker->itemText(1), QStringLiteral("English"));
}

// With MEKANOR_GRAB_DIR set, pictures of the About and Settings windows, each shown over the
// main window, are written there, as the main window's are.
TEST_F(AboutAndSettingsTest, GrabsTheWindowsForALookByEye) {
    const QString folder = qEnvironmentVariable("MEKANOR_GRAB_DIR");
    // An unset variable and an empty one both skip the test.
    if (folder.isEmpty()) {
        GTEST_SKIP() << "MEKANOR_GRAB_DIR not set";
    }
    openOverMainWindow(*about);
    // save() picks the format from the file suffix and does not create the folder, so a folder
    // that does not exist fails the test.
    EXPECT_TRUE(about->grab().save(folder + QStringLiteral("/about.png")));
    // The About window is still open here, but grab() renders the widget itself, so overlapping
    // windows do not show in the picture.
    openOverMainWindow(*settings);
    EXPECT_TRUE(settings->grab().save(folder + QStringLiteral("/settings.png")));
}

}  // namespace
}  // namespace mekanor::testing
