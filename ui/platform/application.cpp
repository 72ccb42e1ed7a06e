#include "ui/platform/application.h"

#include "ui/platform/seams.h"

#include <QStyle>
#include <QStyleFactory>

namespace mekanor::platform {

void showHandlerError(QWidget* owner, const std::exception& error) {
    messageBoxes().error(owner, QString::fromUtf8(error.what()));
}

void showUnknownHandlerError(QWidget* owner) {
    messageBoxes().error(owner, QStringLiteral("Неизвестная ошибка"));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    useClassicStyle();
}

// The windows are laid out to the pixel for the classic desktop controls: narrow number
// pickers with their arrow, group captions at the frame's left.
void useClassicStyle() {
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(classic);
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    runGuarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace mekanor::platform
