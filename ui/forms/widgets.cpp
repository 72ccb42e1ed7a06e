#include "ui/forms/widgets.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace mekanor::forms {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {}

namespace {

// Reads `reader`'s picture in the format its name's suffix gives ("png", "jpg"). Told the format
// and not to guess, the toolkit goes straight to that format's reader: guessing would load every
// image format plugin to ask each whether it can read the file.
void readByItsSuffix(QImageReader& reader, const QString& resource) {
    reader.setFileName(resource);
    reader.setFormat(QFileInfo(resource).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
}

}  // namespace

QSize pictureSize(const QString& resource) {
    QImageReader reader;
    readByItsSuffix(reader, resource);
    return reader.size();
}

QPixmap readPicture(const QString& resource, qreal devicePixelRatio) {
    if (devicePixelRatio > 1) {
        const qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
        const QString twin = resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
        if (QFileInfo::exists(twin)) {
            QPixmap sharp = readPicture(twin);
            sharp.setDevicePixelRatio(2);
            return sharp;
        }
    }
    QImageReader reader;
    readByItsSuffix(reader, resource);
    return QPixmap::fromImageReader(&reader);
}

namespace {

QPixmap placeholderPicture(QSize size) {
    if (size.isEmpty()) {
        return {};
    }
    QPixmap pixmap(size);
    pixmap.fill(QColor(128, 128, 128));
    QPainter painter(&pixmap);
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return pixmap;
}

}  // namespace

void ClickableLabel::setPictureWhenPainted(const QString& resource, QSize placeholderSize) {
    pendingPicture_ = resource;
    placeholderSize_ = placeholderSize;
}

void ClickableLabel::paintEvent(QPaintEvent* event) {
    if (!pendingPicture_.isEmpty()) {
        QPixmap pixmap = readPicture(pendingPicture_, devicePixelRatioF());
        pendingPicture_.clear();
        if (pixmap.isNull()) {
            pixmap = placeholderPicture(placeholderSize_);
        }
        setPixmap(pixmap);
    }
    if (focusPolicy() != Qt::NoFocus && pixmap().isNull()) {
        paintTextAsPlainLabel();
    } else {
        QLabel::paintEvent(event);
    }
    if (hasFocus()) {
        QStylePainter painter(this);
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }
}

// A label that takes the focus draws its text through a text document of its own, which places
// the glyphs a fraction of a pixel differently; drawn here as a label without focus draws it
// (no frame, margin or indent), a link looks the same whether Tab reaches it or not.
void ClickableLabel::paintTextAsPlainLabel() {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const int flags =
        static_cast<int>(QStyle::visualAlignment(Qt::LeftToRight, alignment()) | Qt::TextForceLeftToRight);
    style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), text(),
                          foregroundRole());
}

namespace {

// What a screen reader is told a picture or link that Tab reaches is: a button (a picture) or a
// link (a text), named by its accessible name or else its text, with a press action that clicks
// it as Enter does.
class KeyboardLabelAccessible : public QAccessibleWidget {
  public:
    explicit KeyboardLabelAccessible(ClickableLabel* label)
        : QAccessibleWidget(label, label->text().isEmpty() ? QAccessible::Button : QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) return label()->text();
        return text;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            emit label()->clicked();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    ClickableLabel* label() const { return static_cast<ClickableLabel*>(widget()); }
};

QAccessibleInterface* keyboardLabelAccessible(const QString& className, QObject* object) {
    auto* label = qobject_cast<ClickableLabel*>(object);
    if (className != QLatin1String(ClickableLabel::staticMetaObject.className()) || label == nullptr ||
        label->focusPolicy() == Qt::NoFocus) {
        return nullptr;
    }
    return new KeyboardLabelAccessible(label);
}

}  // namespace

void ClickableLabel::takeFocusFromKeyboard() {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(keyboardLabelAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setFocusPolicy(Qt::TabFocus);
    // Setting the text or the hint may have made the plain label's interface already; dropped,
    // it is made again as the button or link the next time a screen reader asks.
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(this)));
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
    if (hasFocus() && isPressKey(*event)) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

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

namespace {

// Stands in the line edit a box is given, so that QComboBox does not build the completer it
// gives every editable box: a model proxy wired to the items, which the boxes would only throw
// away. It completes inline, so taking it out again builds no pop-up list.
QCompleter* placeholderCompleter() {
    static QPointer<QCompleter> completer;
    if (completer.isNull()) {
        completer = new QCompleter(QCoreApplication::instance());
        completer->setCompletionMode(QCompleter::InlineCompletion);
    }
    return completer;
}

}  // namespace

// The lent font differs from `widget`'s in the underline alone, which is drawn, not laid out, so
// it takes the same faces. A widget made meanwhile then still finds the font it starts with
// different from the one it inherits, and takes that one the usual way, recording which of its
// traits are inherited.
ApplicationFontOf::ApplicationFontOf(const QWidget* widget) : applicationFont_(QGuiApplication::font()) {
    QFont lent = widget->font();
    lent.setUnderline(!lent.underline());
    QGuiApplication::setFont(lent);
}

ApplicationFontOf::~ApplicationFontOf() {
    QGuiApplication::setFont(applicationFont_);
}

void makeEditableWithoutCompletion(QComboBox* box) {
    auto* edit = newInParentFont<QLineEdit>(box);
    edit->setPalette(box->palette());
    edit->setCompleter(placeholderCompleter());
    box->setLineEdit(edit);
    box->setCompleter(nullptr);
}

bool isPressKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool pressKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    return pressKey && !event.isAutoRepeat() && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

namespace {

// Clicks the button it watches when Enter is pressed on it; Space stays the button's own.
class PressWithEnter : public QObject {
  public:
    explicit PressWithEnter(QPushButton* button) : QObject(button), button_(button) {
        button->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != button_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space || !isPressKey(*key)) return false;
        button_->click();
        return true;
    }

  private:
    QPushButton* button_;
};

}  // namespace

void pressWithEnter(QPushButton* button) {
    new PressWithEnter(button);
}

void nameForScreenReaders(QWidget* control, const QString& name, const QString& description) {
    control->setAccessibleName(name);
    if (!description.isEmpty()) control->setAccessibleDescription(description);
    if (auto* box = qobject_cast<QComboBox*>(control); box != nullptr && box->lineEdit() != nullptr) {
        box->lineEdit()->setAccessibleName(name);
    }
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
