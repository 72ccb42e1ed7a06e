#pragma once
// The application object, and the one place where an error that ends a handler is shown.

#include <QApplication>

#include <exception>

namespace mekanor::platform {

// Shows the standard error box for an error that ended a handler, owned by `owner`.
void showHandlerError(QWidget* owner, const std::exception& error);
void showUnknownHandlerError(QWidget* owner);

// Runs one event handler to its end. An exception it throws ends only the handler and is
// reported in the standard error box; it never reaches Qt's event loop.
template <typename Handler>
void runGuarded(QWidget* owner, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        showHandlerError(owner, error);
    } catch (...) {
        showUnknownHandlerError(owner);
    }
}

// The slot for a window's event handler: runs `handler` of `window` through runGuarded, with
// the window owning the error box. Every window connects its handlers through this.
template <typename Window>
auto guardedHandler(Window* window, void (Window::*handler)()) {
    return [window, handler] { runGuarded(window, [window, handler] { (window->*handler)(); }); };
}

// Gives the whole application the classic desktop style the windows are laid out for; the
// Application constructor calls it, tests that make their own QApplication call it too.
void useClassicStyle();

// QApplication whose notify() catches what an event handler outside runGuarded lets escape,
// so that no exception unwinds through the event loop.
class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace mekanor::platform
