#pragma once
// Shared by the start-up benchmark and its hello-world baseline, so that both end the same way:
// once the window has been painted for the first time (its widgets drawn into the backing
// store), `then` runs from the event loop.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace mekanor::bench {

class AfterFirstPaint : public QObject {
  public:
    AfterFirstPaint(QWidget& window, std::function<void()> then) : window_(window), then_(std::move(then)) {
        window_.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint) {
            window_.removeEventFilter(this);
            // The window's own paint comes first; its children are drawn in the same pass.
            QTimer::singleShot(0, this, then_);
        }
        return false;
    }

  private:
    QWidget& window_;
    std::function<void()> then_;
};

}  // namespace mekanor::bench
