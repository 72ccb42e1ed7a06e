#pragma once
// The frame shared by the About and Settings windows: a fixed-size tool window without
// title-bar buttons, shown modeless over the disabled main window. Whoever shows it disables the
// main window first; the window's OK button enables it again and hides the window.
//
// Place: the first showing centres the window on the main window; every later showing puts it
// back where it was when it was last hidden, wherever the user had dragged it.
//
// A close that does not come from the OK button (Escape, or the window manager's close) hides
// the window just the same and also enables the main window, so that it is never left disabled
// with no secondary window on screen.

#include "ui/forms/first_place.h"
#include "ui/kit/control.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

namespace mekanor::forms {

class SecondaryWindow : public QWidget, public kit::SecondaryWindow {
    Q_OBJECT
  public:
    // `mainWindow` is the window disabled while this one is shown; it must outlive this window.
    SecondaryWindow(QWidget* mainWindow, const QString& name, const QString& caption, QSize clientSize);

    QWidget* mainWindow() const { return mainWindow_; }

    // Left and top edges of a window of outer size `ownOuter` centred on `mainOuter` (the main
    // window's outer rectangle): halves truncate, and an edge beyond the desktop's left or top
    // edge is pulled back onto it.
    static QPoint centredPlace(const QRect& mainOuter, QSize ownOuter, const QRect& desktop);

    // Shows the window at its place (see above) or hides it.
    void setVisible(bool visible) override;

    // The OK button's handler: (1) the main window is enabled again; (2) this window closes,
    // which hides it.
    void enableMainWindowAndClose() override;
    void* owner() override { return static_cast<QWidget*>(this); }
    void onKeys(kit::Keys keys, std::function<void()> handler) override;

  protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void placeForShowing();
    void centreOnMainWindow(QSize ownOuter);
    QSize estimatedOuterSize() const;

    QWidget* mainWindow_;
    std::optional<QPoint> lastPlace_;  // outer top-left when last hidden; none before first showing
    FirstPlace firstPlace_;
};

}  // namespace mekanor::forms
