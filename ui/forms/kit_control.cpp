/*
 * Lets code that knows only kit::Control drive Qt widgets. kitControl puts an adapter around a
 * widget; the adapter finds out the widget's kind afresh on each call that depends on it, and a
 * request the kind has no answer for is dropped or gives an empty value, not an error. widgetOf
 * leads back from the control to the widget, and the small converters turn the kit's values into
 * Qt's. The adapter is a child object of its widget, so handlers connected through it end with it.
 */
#include "ui/forms/kit_control.h"

#include "ui/forms/form_controls.h"
#include "ui/forms/plain_text.h"
#include "ui/forms/widgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QStringList>
#include <QTextCursor>

namespace mekanor::forms {
namespace {

// The length is passed because a view need not end in a null character.
QString qtText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// One widget seen through the kit: each call does what the widget's kind has for it.
class QtControl final : public QObject, public kit::Control {
  public:
    // `widget` must not be null: enabled(), focused() and others use it unchecked.
    explicit QtControl(QWidget* widget) : QObject(widget), widget_(widget) {}

    std::u16string text() const override { return textOf().toStdU16String(); }

    void setText(std::u16string_view text) override {
        const QString shown = qtText(text);
        if (auto* box = as<QPlainTextEdit>()) {
            if (shown.isEmpty()) {
                box->clear();
            } else {
                box->setPlainText(shown);
            }
        } else if (auto* picker = as<QComboBox>()) {
            picker->setEditText(shown);
        } else if (auto* field = as<QLineEdit>()) {
            field->setText(shown);
        } else if (auto* button = as<QAbstractButton>()) {
            button->setText(shown);
        } else if (auto* label = as<QLabel>()) {
            label->setText(shown);
        } else if (auto* group = as<QGroupBox>()) {
            group->setTitle(shown);
        }
    }

    // Continues the last line instead of starting a new one: "ab" and then "cd" gives "abcd". The
    // separate cursor leaves text the user has selected from being replaced.
    void appendText(std::u16string_view text) override {
        if (auto* box = as<QPlainTextEdit>()) {
            QTextCursor end(box->document());
            end.movePosition(QTextCursor::End);
            end.insertText(qtText(text));
        }
    }

    void moveCaretToEnd() override {
        if (auto* box = as<QPlainTextEdit>()) {
            box->moveCursor(QTextCursor::End);
            // Moving the caret scrolls sideways to the end of a long last line; this brings the
            // line starts back into view, so it has to come second.
            box->horizontalScrollBar()->setValue(0);
        } else if (auto* field = as<QLineEdit>()) {
            field->end(false);
        }
    }

    // Replaces the whole list. An editable picker loses its typed text too, so set the text after
    // the items.
    void setItems(std::span<const std::u16string> items) override {
        QStringList list;
        list.reserve(static_cast<qsizetype>(items.size()));
        for (const std::u16string& item : items) list << qtText(item);
        if (auto* picker = as<QComboBox>()) {
            picker->clear();
            picker->addItems(list);
            // A combo box picks item 0 by itself when an empty one is filled; -1 keeps selection()
            // at "none".
            picker->setCurrentIndex(-1);
        } else if (auto* holder = as<QListWidget>()) {
            holder->clear();
            holder->addItems(list);
        }
    }

    int selection() const override {
        if (const auto* picker = as<QComboBox>()) return picker->currentIndex();
        if (const auto* holder = as<QListWidget>()) return holder->currentRow();
        return -1;
    }

    void setSelection(int index) override {
        if (auto* picker = as<QComboBox>()) {
            picker->setCurrentIndex(index);
        } else if (auto* holder = as<QListWidget>()) {
            holder->setCurrentRow(index);
        }
    }

    bool checked() const override {
        const auto* button = as<QAbstractButton>();
        return button != nullptr && button->isChecked();
    }

    // A Change handler does not run for this, as checkedByUser follows a click only. Qt ignores
    // unchecking the checked button of an exclusive group.
    void setChecked(bool checked) override {
        if (auto* button = as<QAbstractButton>()) button->setChecked(checked);
    }

    bool enabled() const override { return widget_->isEnabled(); }
    void setEnabled(bool enabled) override { widget_->setEnabled(enabled); }
    // Tells whether the widget itself is hidden, so a child of a window not yet shown can still
    // count as visible.
    bool visible() const override { return !widget_->isHidden(); }
    void setVisible(bool visible) override { widget_->setVisible(visible); }
    // Asks which widget holds the focus within its window, so the answer stays true while another
    // window is active.
    bool focused() const override { return widget_->window()->focusWidget() == widget_; }
    void setFocus() override { widget_->setFocus(); }

    // The qualifier is needed: this method's own name hides the free function.
    void setTextColour(kit::Colour colour) override { forms::setTextColour(widget_, qtColour(colour)); }

    void setPicture(std::string_view name) override {
        if (auto* label = as<QLabel>()) {
            label->setPixmap(readPicture(pictureResource(name), label->devicePixelRatioF()));
        }
    }

    // Handlers add up: a second call for the same event connects another one beside the first. A
    // pair without a matching signal, such as Enter on a push button, is ignored.
    void on(kit::Event event, std::function<void()> handler) override {
        auto* label = as<ClickableLabel>();
        switch (event) {
            case kit::Event::Click:
                if (label != nullptr) {
                    connect(label, &ClickableLabel::clicked, this, std::move(handler));
                } else if (auto* button = as<QAbstractButton>()) {
                    connect(button, &QAbstractButton::clicked, this, std::move(handler));
                }
                break;
            case kit::Event::Change:
                if (auto* choice = as<ExclusiveRadioButton>()) {
                    connect(choice, &ExclusiveRadioButton::checkedByUser, this, std::move(handler));
                }
                break;
            case kit::Event::Enter:
                if (label != nullptr) connect(label, &ClickableLabel::entered, this, std::move(handler));
                break;
            case kit::Event::Leave:
                if (label != nullptr) connect(label, &ClickableLabel::left, this, std::move(handler));
                break;
        }
    }

    QWidget* widget() const { return widget_; }

  private:
    // Null when the widget is of another kind. Derived classes match as well, so a ClickableLabel
    // is also found as a QLabel.
    template <typename Widget>
    Widget* as() const {
        return qobject_cast<Widget*>(widget_);
    }

    QString textOf() const {
        if (const auto* box = as<QPlainTextEdit>()) return exactPlainText(*box);
        if (const auto* picker = as<QComboBox>()) return picker->currentText();
        if (const auto* field = as<QLineEdit>()) return field->text();
        if (const auto* button = as<QAbstractButton>()) return button->text();
        if (const auto* label = as<QLabel>()) return label->text();
        if (const auto* group = as<QGroupBox>()) return group->title();
        return {};
    }

    QWidget* widget_;
};

}  // namespace

// Each call makes a new adapter, even for a widget that already has one.
kit::Control* kitControl(QWidget* widget) {
    return new QtControl(widget);
}

// Null for a null control or one of another class.
QWidget* widgetOf(const kit::Control* control) {
    const auto* qtControl = dynamic_cast<const QtControl*>(control);
    return qtControl != nullptr ? qtControl->widget() : nullptr;
}

void addShortcut(QWidget* window, kit::Keys keys, std::function<void()> handler) {
    // Function keys count from 1 and win over the letter: 5 gives Key_F1 + 4, which is Key_F5.
    // Qt's letter keys have the codes of the capitals, so the letter must be 'S', not 's'.
    const int key = keys.functionKey > 0 ? Qt::Key_F1 + keys.functionKey - 1 : static_cast<int>(keys.letter);
    const QKeyCombination combination(keys.control ? Qt::ControlModifier : Qt::NoModifier, Qt::Key(key));
    auto* shortcut = new QShortcut(QKeySequence(combination), window);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(handler));
}

QColor qtColour(kit::Colour colour) {
    return {colour.red, colour.green, colour.blue};
}

QRect qtRect(kit::Place place) {
    return {place.left, place.top, place.width, place.height};
}

QSize qtSize(kit::Size size) {
    return {size.width, size.height};
}

// `name` is UTF-8 and keeps its suffix, from which readPicture takes the format: "a.png" gives
// ":/pictures/a.png".
QString pictureResource(std::string_view name) {
    return QStringLiteral(":/pictures/") +
           QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace mekanor::forms
