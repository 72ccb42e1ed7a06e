#include "ui/platform/application.h"

#include "ui/platform/seams.h"

namespace mekanor::platform {

void showHandlerError(QWidget* owner, const std::exception& error)
{
    messageBoxes().error(owner, QString::fromUtf8(error.what()));
}

void showUnknownHandlerError(QWidget* owner)
{
    messageBoxes().error(owner, QStringLiteral("Неизвестная ошибка"));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runGuarded(activeWindow(), [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace mekanor::platform
