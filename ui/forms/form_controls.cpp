#include "ui/forms/form_controls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace mekanor::forms {

QLabel* addTextLabel(QWidget* window, const QString& name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, window);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

QLabel* addPicture(QWidget* window, const QString& name, const QString& resource, const QPoint& place) {
    auto* picture = new QLabel(window);
    picture->setObjectName(name);
    const QPixmap pixmap(resource);
    picture->setPixmap(pixmap);
    picture->setGeometry(QRect(place, pixmap.size()));
    return picture;
}

QPushButton* addOkButton(QWidget* window, const QString& name, const QString& caption, const QRect& place) {
    auto* button = new QPushButton(caption, window);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(true);
    button->setDefault(true);
    window->setFocusProxy(button);
    return button;
}

QFont comicBold(int pixelHeight) {
    QFont font;
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    return font;
}

namespace {

constexpr int kSmallestFittedPixels = 9;

bool textFits(const QLabel& label, const QFont& font) {
    const QFontMetrics metrics(font);
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = metrics.boundingRect(QRect(QPoint(0, 0), label.size()), flags, label.text());
    return needed.width() <= label.width() && needed.height() <= label.height();
}

}  // namespace

void fitTextToBox(QLabel* label) {
    QFont font = label->font();
    while (!textFits(*label, font) && font.pixelSize() > kSmallestFittedPixels)
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
}

void setTextColour(QWidget* widget, const QColor& colour) {
    if (widget == nullptr) return;
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

}  // namespace mekanor::forms
