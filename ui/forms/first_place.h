#pragma once
// A top-level window's first place is worked out from its outer size (frame included), which is
// known only once the window manager has framed the window. FirstPlace remembers the outer size
// a first placement assumed; the first time the real frame is known it tells whether the window
// has to be placed again because the frame turned out different.

#include <QSize>
#include <QWidget>

#include <optional>

namespace mekanor::forms {

class FirstPlace {
  public:
    void assume(QSize outer) { assumed_ = outer; }

    // True once, when `window`'s frame has become known and its outer size differs from the
    // assumed one. Without a window manager the frame never becomes known and nothing changes.
    bool needsPlacingAgain(const QWidget& window) {
        if (!assumed_ || window.frameGeometry().size() == window.geometry().size()) return false;
        const bool differs = window.frameGeometry().size() != *assumed_;
        assumed_.reset();
        return differs;
    }

  private:
    std::optional<QSize> assumed_;
};

}  // namespace mekanor::forms
