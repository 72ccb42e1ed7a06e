#pragma once
// Small widgets that stand in for the classic form controls the windows are laid out with.

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

class QComboBox;
class QKeyEvent;

namespace mekanor::forms {

// The size and the picture of a picture file of the program's resources (":/pictures/NAME.png"
// or ".jpg"), read in the format its suffix names; an invalid size or a null picture when it
// cannot be read. For a screen of device pixel ratio above 1 the picture is its twin drawn at
// twice the size, "NAME@2x.EXT", where there is one, with its ratio set to 2: it shows at the
// same size in the window, with every device pixel drawn.
QSize pictureSize(const QString& resource);
QPixmap readPicture(const QString& resource, qreal devicePixelRatio = 1);

// A label (or a picture, through setPixmap) that reports clicks and the mouse pointer
// entering and leaving it: the link labels and the clickable pictures of the windows.
class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ClickableLabel(QWidget* parent = nullptr);

    // Shows the picture at `resource`, decoded when the label is first painted: a picture that
    // is hidden at start or lies outside the window costs nothing until it shows. A picture
    // that cannot be read shows as a plain grey box of `placeholderSize` with a lighter frame
    // (nothing for an empty size).
    void setPictureWhenPainted(const QString& resource, QSize placeholderSize);

    // Lets Tab reach the label, which then shows a focus frame and reports Enter and Space as
    // clicks, as a button does. A mouse click still leaves the focus where it was. Screen
    // readers are told it is a button (a picture) or a link (a text) that they may press.
    void takeFocusFromKeyboard();

  signals:
    void clicked();
    void entered();
    void left();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void paintTextAsPlainLabel();

    bool pressed_ = false;
    QString pendingPicture_;
    QSize placeholderSize_;
};

// Makes `box` editable through a line edit of its own, without completion: the box keeps exactly
// what was typed, and Enter does not swap the text for an item that differs only in letter case
// (without a completer the box matches items case-sensitively). QComboBox::setEditable would also
// build the completer and the drop-down list at once and size the box; here the list is built
// when first needed, and the caller places the box.
void makeEditableWithoutCompletion(QComboBox* box);

// While it lives, the application's font (the one QFont() gives) is `widget`'s but for the
// underline. QLineEdit and QPlainTextEdit lay out their empty text once in the application's
// font before they take the font they inherit, which would load that font's faces although no
// control of these windows ever shows it; made meanwhile, they lay it out in faces the window
// has loaded already.
// Only QFont()'s font changes: QGuiApplication::setFont sends the widgets no event
// (QApplication::setFont would make each one work its font out again), and a child widget's font
// comes from its parent's, not from the application's, so every widget ends with the font it
// would have had.
class ApplicationFontOf {
  public:
    explicit ApplicationFontOf(const QWidget* widget);
    ~ApplicationFontOf();
    ApplicationFontOf(const ApplicationFontOf&) = delete;
    ApplicationFontOf& operator=(const ApplicationFontOf&) = delete;

  private:
    QFont applicationFont_;
};

// A new text control (QLineEdit, QPlainTextEdit) in `parent`, laid out from the start in the
// font it inherits from `parent`.
template <typename TextControl>
TextControl* newInParentFont(QWidget* parent) {
    const ApplicationFontOf firstLayoutFont(parent);
    return new TextControl(parent);
}

// Whether `event` is Enter (either key) or Space, pressed once without a modifier: the keys that
// press the focused button.
bool isPressKey(const QKeyEvent& event);

// Lets Enter press `button` while it has the focus, as Space does. The toolkit's own way, the
// auto-default flag, would also draw the button one pixel smaller.
void pressWithEnter(QPushButton* button);

// The name (and, when given, the description) a screen reader gives `control`; nothing on screen
// changes. An editable box's own text field gets the same name. (On Linux the toolkit names a
// drop-down box by its text, and by this name only while the text is empty.)
void nameForScreenReaders(QWidget* control, const QString& name, const QString& description = {});

// Where a button's caption goes: inside its borders with a margin of 4 pixels left and right
// and 2 above and below.
QRect buttonCaptionArea(const QRect& button);

// A push button whose caption wraps onto several lines inside the button.
class WrapButton : public QPushButton {
    Q_OBJECT
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A radio button that reports a click only when the click has checked it: clicking the button
// that is already checked reports nothing. Checking it from code reports nothing either.
class ExclusiveRadioButton : public QRadioButton {
    Q_OBJECT
  public:
    explicit ExclusiveRadioButton(QWidget* parent = nullptr);

  signals:
    void checkedByUser();

  protected:
    void nextCheckState() override;
    // The whole area is the button, as with the classic control (it has no caption of its own).
    bool hitButton(const QPoint& pos) const override;

  private:
    bool checkedByClick_ = false;
};

}  // namespace mekanor::forms
