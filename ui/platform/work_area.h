#pragma once
// Where a top-level window goes so that the user can always reach it.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>

namespace mekanor::platform {

// The top-left corner of a window of outer size `outer` (frame and title bar included) centred
// in the desktop's work area `area` (the screen less the panels). A window larger than the area
// keeps its top-left corner, and so its title bar, inside it: it may reach beyond the right or
// bottom edge, never beyond the left or top one.
inline QPoint centredInWorkArea(QSize outer, const QRect& area) {
    return {std::max(area.left(), area.left() + (area.width() - outer.width()) / 2),
            std::max(area.top(), area.top() + (area.height() - outer.height()) / 2)};
}

}  // namespace mekanor::platform
