#pragma once
// Building blocks of the About and Settings windows: controls placed by their designer name at
// the pixel places of the layout.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace mekanor::forms {

// A plain label at `place`, named `name`.
QLabel* addTextLabel(QWidget* window, const QString& name, const QString& text, const QRect& place);
// A still picture from the resources, sized to the picture, with its top-left corner at `place`.
QLabel* addPicture(QWidget* window, const QString& name, const QString& resource, const QPoint& place);
// The window's OK button: the only control that takes the keyboard focus, pressed by Enter too.
QPushButton* addOkButton(QWidget* window, const QString& name, const QString& caption, const QRect& place);
// The designed "Comic Sans MS" face, bold, at `pixelHeight`; where it is not installed a
// condensed sans-serif with Cyrillic glyphs stands in.
QFont comicBold(int pixelHeight);
// Where the stand-in face is wider than the designed one, steps the label's font down until
// its text fits the label's designed box (never below 9 pixels). Labels keep their place and size.
void fitTextToBox(QLabel* label);
// The same, done just before the label is first painted (its window shown or grabbed), or at
// once for a label already visible; its text and box must not change before then. A window
// hidden at start so loads no font for its texts until it is needed: every size tried costs the
// toolkit a font engine of its own.
void fitTextToBoxWhenFirstPainted(QLabel* label);
// The same for a button's caption, which must fit inside buttonCaptionArea (word-wrapped for a
// WrapButton, on one line otherwise).
void fitCaptionToButton(QPushButton* button);
// Whether `text` in `font` fits inside `box` when drawn with `flags` (alignment, word wrap).
bool textFitsBox(const QString& text, const QFont& font, const QRect& box, int flags);
// The text colour of a label (or any widget that paints with WindowText).
void setTextColour(QWidget* widget, const QColor& colour);

}  // namespace mekanor::forms
