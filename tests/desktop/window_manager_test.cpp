// The three windows on a real X server with openbox framing them: what shows of the main window
// at its two heights, and where the About and Settings windows appear.

#include "ui/Unit1/Unit1.h"
#include "ui/Unit2/Unit2.h"
#include "ui/Unit3/Unit3.h"
#include "ui/platform/real_services.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Positions and sizes in failure messages.
void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}
// GoogleTest finds PrintTo through the namespace of the argument's type, so both overloads stand
// in the global one beside Qt's classes and not in the unnamed namespace below.
void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}

namespace {

// The window manager answers in its own time; a loaded machine only makes it slower.
constexpr int kPatienceMs = 60000;

// Waits until `settled` holds; the checks that follow say what was seen if it never does.
template <typename Condition>
void waitFor(Condition settled) {
    // The result is dropped on purpose: the EXPECT after the call then fails with the actual
    // values and not just with a timeout.
    static_cast<void>(QTest::qWaitFor(settled, kPatienceMs));
}

// frameGeometry includes the window manager's frame and geometry does not, so the sizes are equal
// until the frame is there. Positions taken earlier would leave out the title bar.
bool framed(const QWidget& window) {
    return window.isVisible() && window.frameGeometry().size() != window.geometry().size();
}

// What the screen shows where `control` is.
QImage onScreen(const QWidget& control) {
    // grabWindow with window 0 copies from the whole screen, hence the global coordinates;
    // anything lying over the control is in the picture too.
    const QRect place(control.mapToGlobal(QPoint(0, 0)), control.size());
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, place.x(), place.y(), place.width(), place.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The control renders itself here, whatever the screen shows. Both pictures are converted to the
// same format because QImage's comparison also looks at the format.
QImage drawn(QWidget& control) {
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class WindowManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A global, so a value left by an earlier test would carry over into this one.
        MusicPaused = 0;
        // The form comes first because the other two windows are built with its pointer; TearDown
        // goes the other way round so that they do not outlive it.
        form = std::make_unique<TForm1>(services);
        about = std::make_unique<TForm2>(form.get(), services);
        settings = std::make_unique<TForm3>(form.get(), services);
        form->setSecondaryWindows(about.get(), settings.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return framed(*form); }, kPatienceMs)) << "no frame came";
    }

    void TearDown() override {
        settings.reset();
        about.reset();
        form.reset();
    }

    QWidget* control(const char* name) const { return form->findChild<QWidget*>(QString::fromLatin1(name)); }
    void click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

    // The rule of the first showing, on the outer rectangles the window manager reports.
    QPoint centredOnForm(const QWidget& window) const {
        // Worked out from the frames as they are at the time of the call, so a frame that changes
        // later moves the expected place as well.
        return mekanor::forms::SecondaryWindow::centredPlace(
            form->frameGeometry(), window.frameGeometry().size(), form->screen()->virtualGeometry());
    }

    // Declared before the windows, so it is destroyed after them.
    const mekanor::platform::Services services = mekanor::platform::realServices();
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm2> about;
    std::unique_ptr<TForm3> settings;
};

TEST_F(WindowManagerTest, MainWindowStartsCentredOnTheDesktopByItsFrame) {
    const QRect area = form->screen()->availableGeometry();
    const QSize outer = form->frameGeometry().size();
    // On an area 1280 wide starting at 0, an outer width of 490 gives a left edge of (1280 - 490)
    // / 2 = 395.
    const QPoint centred(area.left() + (area.width() - outer.width()) / 2,
                         area.top() + (area.height() - outer.height()) / 2);
    waitFor([&] { return form->frameGeometry().topLeft() == centred; });
    EXPECT_EQ(form->frameGeometry().topLeft(), centred);
}

TEST_F(WindowManagerTest, DonatePanelIsHiddenAtStartAndWholeAfterTheBadge) {
    QWidget* panel = control("Image1");
    EXPECT_EQ(form->size(), QSize(488, 673));
    // An empty region means that no pixel of the panel shows, whether it is hidden or lies outside
    // the form.
    EXPECT_TRUE(panel->visibleRegion().isEmpty());
    // right() is the last column inside the control, so 1 is added to compare with a width: a form
    // 488 wide shows columns 0 to 487.
    EXPECT_GE(form->width(), control("Image4")->geometry().right() + 1) << "a visible control is cut";
    EXPECT_LT(form->width(), control("ListBox1")->x()) << "a catalogue holder shows";

    click(control("Image2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->height() == 798; }, kPatienceMs)) << form->height();
    EXPECT_EQ(panel->visibleRegion(), QRegion(panel->rect()));
    const QImage expected = drawn(*panel);
    // The region above is only Qt's own view. This compares the pixels the X server shows, and
    // waits because painting reaches the screen later than the resize.
    EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen(*panel) == expected; }, kPatienceMs))
        << "the screen does not show the whole panel";

    // The same badge closes the panel again, taking the 798 - 673 = 125 pixels back off the
    // height.
    click(control("Image2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->height() == 673; }, kPatienceMs)) << form->height();
    EXPECT_TRUE(panel->visibleRegion().isEmpty());
}

struct Opening {
    // The opener is looked up on the main form, the OK button on the window it opens.
    const char* opener;
    const char* okButton;
};

TEST_F(WindowManagerTest, AboutAndSettingsFirstAppearCentredAndLaterWhereTheyWereLeft) {
    const std::pair<QWidget*, Opening> windows[] = {{about.get(), {"Image3", "Button1"}},
                                                    {settings.get(), {"Image6", "BitBtn1"}}};
    for (const auto& [window, opening] : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        auto* ok = window->findChild<QPushButton*>(QString::fromLatin1(opening.okButton));

        click(control(opening.opener));
        ASSERT_TRUE(QTest::qWaitFor([&] { return framed(*window); }, kPatienceMs));
        // The target is computed afresh at each poll, since the frame may still change while
        // waiting.
        waitFor([&] { return window->frameGeometry().topLeft() == centredOnForm(*window); });
        EXPECT_EQ(window->frameGeometry().topLeft(), centredOnForm(*window));
        EXPECT_FALSE(form->isEnabled());

        // move() on a top-level window places the frame's corner, so the checks compare with
        // frameGeometry and not geometry.
        const QPoint left(40, 30);
        window->move(left);
        waitFor([&] { return window->frameGeometry().topLeft() == left; });
        click(ok);
        EXPECT_TRUE(form->isEnabled());
        // Without this wait the framed() check after the next click could be met by the window
        // that has not yet closed, and the second showing would go untested.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatienceMs));

        click(control(opening.opener));
        ASSERT_TRUE(QTest::qWaitFor([&] { return framed(*window); }, kPatienceMs));
        waitFor([&] { return window->frameGeometry().topLeft() == left; });
        EXPECT_EQ(window->frameGeometry().topLeft(), left);
        // The form is disabled while the window is open, so it must be closed before the next
        // round clicks an opener on the form.
        click(ok);
    }
}

}  // namespace
