// The application object's last line of defence: an exception thrown by an event handler
// outside the guarded window handlers ends that handler with the error box, not the program.

#include "ui/platform/application.h"
#include "fake_platform.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mekanor::testing {
namespace {

class ThrowingWidget : public QWidget {
  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("Cannot create file \"/no/such/base.txt\".");
        }
        return QWidget::event(event);
    }
};

TEST(ApplicationNotify, ShowsAnEscapedErrorInTheErrorBox) {
    FakePlatform fake;
    platform::current() = fake.seams();
    ThrowingWidget widget;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&widget, &event));
    platform::current() = platform::realSeams();
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("error")}));
    EXPECT_EQ(fake.lastError, QStringLiteral("Cannot create file \"/no/such/base.txt\"."));
}

TEST(ApplicationNotify, ShowsUnknownErrorsToo) {
    FakePlatform fake;
    platform::current() = fake.seams();
    platform::runGuarded(nullptr, [] { throw 42; });
    platform::current() = platform::realSeams();
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("error")}));
    EXPECT_FALSE(fake.lastError.isEmpty());
}

}  // namespace
}  // namespace mekanor::testing
