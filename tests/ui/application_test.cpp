// The application object's last line of defence: an exception thrown by an event handler
// outside the guarded window handlers ends that handler with the error box, not the program.

#include "ui/platform/application.h"
#include "fake_platform.h"
#include "ui/platform/real_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mekanor::testing {
namespace {

// Only QEvent::User makes it throw. Other events go to QWidget, so the widget can be created and
// destroyed normally.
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
    // This fake is taken by reference and not made here, so entries from earlier use could spoil
    // the exact comparison below unless the log is cleared.
    FakePlatform& fake = applicationFake();
    fake.log.clear();
    ThrowingWidget widget;
    QEvent event(QEvent::User);
    // sendEvent() delivers within the call, so an exception that nothing caught on the way would
    // come out here.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&widget, &event));
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("error")}));
    EXPECT_EQ(fake.lastError, QStringLiteral("Cannot create file \"/no/such/base.txt\"."));
}

TEST(ApplicationNotify, ShowsUnknownErrorsToo) {
    FakePlatform fake;
    // An int has no what() text to show, so the test asks only that the message is not empty.
    platform::runGuarded(fake, nullptr, [] { throw 42; });
    EXPECT_EQ(fake.log, QStringList({QStringLiteral("error")}));
    EXPECT_FALSE(fake.lastError.isEmpty());
}

bool isRussian(const QString& text) {
    // Ё and ё lie outside the Unicode ranges А-Я and а-я, so they are listed apart. One Cyrillic
    // letter is enough for a match.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    return text.contains(cyrillic);
}

// The real Yes/No box: its buttons read Да and Нет, and Enter answers Yes, the default button.
TEST(ToolkitTexts, QuestionBoxSpeaksRussianAndEnterAnswersYes) {
    QStringList buttons;
    QTimer answer;
    // askYesNo() returns only once the box is answered, so the timer must answer from within the
    // box's own event loop. It fires every 10 ms and does nothing until the box is visible.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        answer.stop();
        for (QAbstractButton* button : box->buttons()) buttons << button->text().remove(QLatin1Char('&'));
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start(10);
    const bool yes =
        platform::realMessageBoxes().askYesNo(nullptr, u"Точно хочешь выйти ?", u"Прими решение :)");
    EXPECT_TRUE(yes);
    // Button order depends on the platform style, so the names are sorted before they are
    // compared.
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({QStringLiteral("Да"), QStringLiteral("Нет")}));
}

TEST(ToolkitTexts, TextBoxMenuAndSaveDialogSpeakRussian) {
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("Стена --- 9 %"));
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            EXPECT_TRUE(isRussian(action->text())) << action->text().toStdString();
        }
    }
    // translate() returns the English source text when it finds no translation, and isRussian()
    // rejects that.
    EXPECT_TRUE(isRussian(QCoreApplication::translate("QFileDialog", "File &name:")));
    EXPECT_TRUE(isRussian(QCoreApplication::translate("QFileDialog", "&Save")));
}

}  // namespace
}  // namespace mekanor::testing
