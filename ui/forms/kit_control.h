#pragma once
// The Qt side of the kit: the kit's controls over widgets, and the kit's values as Qt's.

#include "ui/kit/control.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <string_view>

class QWidget;

namespace mekanor::forms {

// The kit's control for `widget`, owned by the widget (deleted with it).
kit::Control* kitControl(QWidget* widget);

// The widget behind a control that kitControl made.
QWidget* widgetOf(const kit::Control* control);

// Runs `handler` whenever `keys` are pressed in `window`, which owns what listens for them.
void addShortcut(QWidget* window, kit::Keys keys, std::function<void()> handler);

QColor qtColour(kit::Colour colour);
QRect qtRect(kit::Place place);
QSize qtSize(kit::Size size);
// The resource path of the picture of file name `name` among the program's pictures.
QString pictureResource(std::string_view name);

}  // namespace mekanor::forms
