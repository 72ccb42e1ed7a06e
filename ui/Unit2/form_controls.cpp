/*
 * Makes labels, pictures and an OK button as children of the given window, which deletes them with
 * itself, and recolours text through a widget's palette.
 */
#include "ui/Unit2/form_controls.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace mekanor::forms {

QLabel* addTextLabel(QWidget* window, const QString& name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, window);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

QLabel* addPicture(QWidget* window, const QString& name, const QString& resource, const QPoint& place)
{
    auto* picture = new QLabel(window);
    picture->setObjectName(name);
    // The pixmap is loaded here because its size sets the label's geometry; a resource that fails
    // to load leaves a label of size 0 by 0.
    const QPixmap pixmap(resource);
    picture->setPixmap(pixmap);
    picture->setGeometry(QRect(place, pixmap.size()));
    return picture;
}

QPushButton* addOkButton(QWidget* window, const QString& name, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, window);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(true);
    button->setDefault(true);
    // Focus given to the window is passed on to this button.
    window->setFocusProxy(button);
    return button;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    if (widget == nullptr) return;
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

}  // namespace mekanor::forms
