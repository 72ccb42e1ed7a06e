// Where the main window first shows: its frame, title bar included, inside the desktop's work
// area, centred there when it fits. CTest runs this on a 1280 x 1024 screen and again on a
// 1366 x 768 screen at QT_SCALE_FACTOR=1.25, where the window is taller than the work area.

#include "ui/Unit1/Unit1.h"
#include "ui/platform/real_services.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kPatienceMs = 60000;

bool framed(const QWidget& window) {
    return window.isVisible() && window.frameGeometry().size() != window.geometry().size();
}

TEST(Placement, MainWindowFrameStartsInsideTheWorkArea) {
    MusicPaused = 0;
    auto form = std::make_unique<TForm1>(mekanor::platform::realServices());
    form->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return framed(*form); }, kPatienceMs)) << "no frame came";

    const QRect area = form->screen()->availableGeometry();
    const auto expected = [&] {
        const QSize outer = form->frameGeometry().size();
        return QPoint(std::max(area.left(), area.left() + (area.width() - outer.width()) / 2),
                      std::max(area.top(), area.top() + (area.height() - outer.height()) / 2));
    };
    static_cast<void>(
        QTest::qWaitFor([&] { return form->frameGeometry().topLeft() == expected(); }, kPatienceMs));
    const QRect frame = form->frameGeometry();
    SCOPED_TRACE(QStringLiteral("frame %1,%2 %3x%4 in the work area %5,%6 %7x%8")
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height())
                     .arg(area.x())
                     .arg(area.y())
                     .arg(area.width())
                     .arg(area.height())
                     .toStdString());
    EXPECT_EQ(frame.topLeft(), expected());
    EXPECT_GE(frame.left(), area.left());
    EXPECT_GE(frame.top(), area.top()) << "the title bar is off the screen";
    if (frame.width() <= area.width()) {
        EXPECT_LE(frame.right(), area.right());
    }
    if (frame.height() <= area.height()) {
        EXPECT_LE(frame.bottom(), area.bottom());
    }
    EXPECT_EQ(form->size(), QSize(488, 673)) << "the client size changed";
}

}  // namespace
