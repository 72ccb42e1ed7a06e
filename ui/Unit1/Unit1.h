#pragma once
// The main window: the whole working surface of the calculator. Its controls, handlers and
// bindings are the toolkit-neutral Form1Handlers (ui/windows_core); this is the window and its
// Qt widgets, made from the shared descriptions, each named like its control's designer name
// (its objectName()).

#include "ui/forms/first_place.h"
#include "ui/kit/control.h"
#include "ui/platform/services.h"
#include "ui/windows_core/Unit1_form.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class TForm1 : public QWidget, public mekanor::kit::MainWindow, public Form1Handlers {
    Q_OBJECT
  public:
    // The window asks `services` for its boxes, dialog, cues, links, exit and music; they live
    // at least as long as the window.
    explicit TForm1(const mekanor::platform::Services& services, QWidget* parent = nullptr);

    // The About and Settings windows, shown over the disabled main window by the portrait and
    // badge clicks and by the settings icon. They are created after this window.
    void setSecondaryWindows(QWidget* about, QWidget* settings);

    // The client area's height decides what shows, whatever frame a window manager adds: the
    // donate panel's top edge is at the start height, its bottom edge above the taller one.
    void setClientHeight(int height) override;
    int clientHeight() const override { return height(); }
    void showSecondaryWindow(Secondary which) override;
    void* owner() override { return static_cast<QWidget*>(this); }
    void onKeys(mekanor::kit::Keys keys, std::function<void()> handler) override;

    // Outer size, frame and caption bar included where a window manager draws them.
    QSize outerSize() const;

    // The folder the save dialog opens in next.
    QString saveDialogFolder() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void createControls();
    void overlayGroupCaptions();
    void centreOnDesktop();

    QWidget* about_ = nullptr;
    QWidget* settings_ = nullptr;
    mekanor::forms::FirstPlace firstPlace_;
    QPointer<QWidget> focusBeforeDisabled_;  // while the About or Settings window is open
};
