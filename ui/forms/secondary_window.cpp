#include "ui/forms/secondary_window.h"

#include "ui/forms/kit_control.h"
#include "ui/forms/look.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace mekanor::forms {

SecondaryWindow::SecondaryWindow(QWidget* mainWindow, const QString& name, const QString& caption,
                                 QSize clientSize)
    : QWidget(nullptr), mainWindow_(mainWindow) {
    // No Qt parent: a disabled parent would disable this window with it. The window manager
    // still keeps it above the main window through the transient-parent hint set on showing.
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(clientSize);
    setFont(look::font(QStringLiteral("Tahoma"), 11));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, look::kInactiveCaptionText);
    setPalette(colours);
    setAutoFillBackground(true);
}

QPoint SecondaryWindow::centredPlace(const QRect& mainOuter, QSize ownOuter, const QRect& desktop) {
    // Integer division truncates toward zero, also for a window wider than the main window.
    int left = mainOuter.left() + (mainOuter.width() - ownOuter.width()) / 2;
    int top = mainOuter.top() + (mainOuter.height() - ownOuter.height()) / 2;
    if (left < desktop.left()) left = desktop.left();
    if (top < desktop.top()) top = desktop.top();
    return {left, top};
}

void SecondaryWindow::onKeys(kit::Keys keys, std::function<void()> handler) {
    addShortcut(this, keys, std::move(handler));
}

void SecondaryWindow::enableMainWindowAndClose() {
    if (mainWindow_ != nullptr) mainWindow_->setEnabled(true);
    close();
}

// Before the first showing the window manager has not told us this window's frame yet; the
// main window's frame is the best guess, as both windows get their frame from the same manager.
QSize SecondaryWindow::estimatedOuterSize() const {
    const bool frameKnown = frameGeometry().size() != geometry().size();
    if (frameKnown || mainWindow_ == nullptr) return frameGeometry().size();
    return size() + (mainWindow_->frameGeometry().size() - mainWindow_->geometry().size());
}

void SecondaryWindow::placeForShowing() {
    if (lastPlace_) {
        move(*lastPlace_);
        return;
    }
    const QSize outer = estimatedOuterSize();
    firstPlace_.assume(outer);
    centreOnMainWindow(outer);
}

void SecondaryWindow::centreOnMainWindow(QSize ownOuter) {
    if (mainWindow_ == nullptr) return;
    const QScreen* screen = mainWindow_->screen();
    const QRect desktop = screen != nullptr ? screen->virtualGeometry() : QRect();
    move(centredPlace(mainWindow_->frameGeometry(), ownOuter, desktop));
}

// Placed before its first showing, so that Qt asks the window manager to put the frame's
// corner, not the client area's, at the place given. Once the window is framed, a frame other
// than the estimated one moves the window to the true centre.
void SecondaryWindow::setVisible(bool visible) {
    if (visible && !isVisible()) placeForShowing();
    QWidget::setVisible(visible);
}

void SecondaryWindow::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        if (mainWindow_ != nullptr && mainWindow_->windowHandle() != nullptr && windowHandle() != nullptr)
            windowHandle()->setTransientParent(mainWindow_->windowHandle());
    }
    QWidget::showEvent(event);
}

void SecondaryWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!lastPlace_ && firstPlace_.needsPlacingAgain(*this)) centreOnMainWindow(frameGeometry().size());
}

void SecondaryWindow::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) lastPlace_ = pos();
    QWidget::hideEvent(event);
}

void SecondaryWindow::closeEvent(QCloseEvent* event) {
    if (mainWindow_ != nullptr) mainWindow_->setEnabled(true);
    event->accept();
}

void SecondaryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace mekanor::forms
