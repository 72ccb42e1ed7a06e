#include "ui/forms/widgets.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace mekanor::forms {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {}

// A click is a left press and release both inside the label, as with a button.
void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        emit clicked();
    }
}

void ClickableLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit entered();
}

void ClickableLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit left();
}

QRect buttonCaptionArea(const QRect& button) {
    return button.adjusted(4, 2, -4, -2);
}

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(buttonCaptionArea(rect()), Qt::AlignCenter | Qt::TextWordWrap, text());
}

ExclusiveRadioButton::ExclusiveRadioButton(QWidget* parent) : QRadioButton(parent) {
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (checkedByClick_) {
            checkedByClick_ = false;
            emit checkedByUser();
        }
    });
}

// Runs only for a user's click (mouse or keyboard) that may change the state, before the
// button's clicked signal; a click on the checked button of the group does not get here.
void ExclusiveRadioButton::nextCheckState() {
    const bool wasChecked = isChecked();
    QRadioButton::nextCheckState();
    checkedByClick_ = !wasChecked && isChecked();
}

bool ExclusiveRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

}  // namespace mekanor::forms
