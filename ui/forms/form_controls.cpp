/*
 * Creates the controls of the secondary windows and shrinks their text to the boxes they were
 * designed with. Fitting tries one font size after another against measured text, either at once
 * or, for a label not yet visible, from an event filter that waits for its first paint. Font,
 * alignment and word wrap feed the measurement, so they have to be set before the fit runs.
 */
#include "ui/forms/form_controls.h"

#include "ui/forms/look.h"
#include "ui/forms/widgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace mekanor::forms {

QLabel* addTextLabel(QWidget* window, const QString& name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, window);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

QLabel* addPicture(QWidget* window, const QString& name, const QString& resource, const QPoint& place) {
    auto* picture = new ClickableLabel(window);
    picture->setObjectName(name);
    // The size is read from the picture's header; the picture itself is decoded when the window
    // first shows it.
    const QSize size = pictureSize(resource);
    picture->setPictureWhenPainted(resource, QSize());
    // An unreadable picture gives an invalid size, which becomes an empty box at the same corner.
    picture->setGeometry(QRect(place, size.isValid() ? size : QSize(0, 0)));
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
    // The fit comes last because it reads the button's geometry, caption and font.
    fitCaptionToButton(button);
    return button;
}

QFont comicBold(int pixelHeight) {
    return look::font(QStringLiteral("Comic Sans MS"),
                      {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")}, pixelHeight,
                      true);
}

// Measures from the origin, so only the size of the box counts. The measured rectangle may outgrow
// the box, for example when one long word cannot wrap, and that is how a misfit shows.
bool textFitsBox(const QString& text, const QFont& font, const QRect& box, int flags) {
    const QRect needed = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), box.size()), flags, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

namespace {

constexpr int kSmallestFittedPixels = 9;

// Steps the font down from its designed size until `fits` accepts it (never below 9 pixels).
template <typename Fits>
QFont fittedFont(QFont font, Fits fits) {
    while (!fits(font) && font.pixelSize() > kSmallestFittedPixels) font.setPixelSize(font.pixelSize() - 1);
    // A 20-pixel font that first fits at 17 is tried at 20, 19, 18 and 17. At 9 the loop stops
    // even if the text still does not fit. A font sized in points reports a pixel size of -1 and
    // is returned unchanged.
    return font;
}

}  // namespace

void fitTextToBox(QLabel* label) {
    // The label draws with its own alignment and wrapping, so the measurement has to use the same
    // flags.
    const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    label->setFont(fittedFont(label->font(), [&](const QFont& font) {
        return textFitsBox(label->text(), font, label->rect(), flags);
    }));
}

namespace {

// Fits its label once, just before the label is first painted, then goes. The label then paints
// with the fitted font: its painter takes the font when the label's own paint handler starts.
class FitWhenFirstPainted : public QObject {
  public:
    // The label is the parent, so a filter whose label is never painted is deleted with it.
    explicit FitWhenFirstPainted(QLabel* label) : QObject(label), label_(label) {
        label->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint) {
            // Removed before the fit, so that a later paint cannot run it a second time.
            label_->removeEventFilter(this);
            fitTextToBox(label_);
            // Deletion is deferred because this object's own eventFilter is still running.
            deleteLater();
        }
        // Returning false lets the paint event go on to the label.
        return false;
    }

  private:
    QLabel* label_;
};

}  // namespace

void fitTextToBoxWhenFirstPainted(QLabel* label) {
    // A visible label may have been painted already, so it is fitted now instead of waiting for
    // another paint.
    if (label->isVisible()) {
        fitTextToBox(label);
        return;
    }
    new FitWhenFirstPainted(label);
}

void fitCaptionToButton(QPushButton* button) {
    const int flags = Qt::AlignCenter | (qobject_cast<WrapButton*>(button) != nullptr ? Qt::TextWordWrap : 0);
    // The caption is measured against the caption area, not the whole button.
    const QRect area = buttonCaptionArea(button->rect());
    button->setFont(fittedFont(
        button->font(), [&](const QFont& font) { return textFitsBox(button->text(), font, area, flags); }));
}

void setTextColour(QWidget* widget, const QColor& colour) {
    if (widget == nullptr) return;
    // Works on a copy of the palette, so the widget's other colours stay as they are.
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

}  // namespace mekanor::forms
