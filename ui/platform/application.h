#pragma once
// The application object, and the guarded slots of the windows' handlers.

#include "ui/platform/guarded.h"
#include "ui/platform/services.h"

#include <QApplication>

namespace mekanor::platform {

// Makes the slots for a window's event handlers: each runs its handler of the window through
// runGuarded, with the window owning the error box. Every window connects its handlers through
// this, with the message boxes it was given.
template <typename Window>
auto guardedHandlers(MessageBoxes& errorBoxes) {
    return [&errorBoxes](Window* window, void (Window::*handler)()) {
        return [&errorBoxes, window, handler] {
            runGuarded(errorBoxes, window, [window, handler] { (window->*handler)(); });
        };
    };
}

// Gives the whole application the classic desktop style the windows are laid out for; the
// Application constructor calls it, tests that make their own QApplication call it too.
void useClassicStyle();

// QApplication whose notify() catches what an event handler outside runGuarded lets escape,
// so that no exception unwinds through the event loop; `errorBoxes` shows it, and lives as long
// as the application.
class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv, MessageBoxes& errorBoxes);
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    MessageBoxes& errorBoxes_;
};

}  // namespace mekanor::platform
