#pragma once
// How every window wires its controls to its handlers: tables that bind a control (a member of
// the window's controls struct), or a key, to member functions of the window, connected by one
// function.

#include "ui/forms/widgets.h"

#include <QKeyCombination>
#include <QKeySequence>
#include <QObject>
#include <QPushButton>
#include <QShortcut>

#include <span>

namespace mekanor::forms {

template <typename Window>
using Handler = void (Window::*)();

// A button and what a click on it does.
template <typename Window, typename Controls>
struct ButtonBinding {
    QPushButton* Controls::*control;
    Handler<Window> click;
};

// A clickable label or picture: the click, and optionally the pointer entering and leaving it.
template <typename Window, typename Controls>
struct LabelBinding {
    ClickableLabel* Controls::*control;
    Handler<Window> click;
    Handler<Window> enter = nullptr;
    Handler<Window> leave = nullptr;
};

// A radio button and what the user's checking it does (see ExclusiveRadioButton).
template <typename Window, typename Controls>
struct ChoiceBinding {
    ExclusiveRadioButton* Controls::*control;
    Handler<Window> check;
};

// Keys that do what a control does, without a menu or anything else on screen.
template <typename Window>
struct ShortcutBinding {
    QKeyCombination keys;
    Handler<Window> handler;
};

// All the bindings of one window, a table of each kind (any of them may be left empty).
template <typename Window, typename Controls>
struct Bindings {
    std::span<const ButtonBinding<Window, Controls>> buttons{};
    std::span<const LabelBinding<Window, Controls>> labels{};
    std::span<const ChoiceBinding<Window, Controls>> choices{};
    std::span<const ShortcutBinding<Window>> shortcuts{};
};

// Connects the bound signals of `controls` and the bound keys to the window's handlers, each
// through the slot that `makeSlot(window, handler)` returns (the windows pass the guard that turns
// an error into the error box). The window owns the shortcuts made for the keys.
template <typename Window, typename Controls, typename MakeSlot>
void connectBindings(Window* window, const Controls& controls, const Bindings<Window, Controls>& bindings,
                     MakeSlot makeSlot) {
    for (const ButtonBinding<Window, Controls>& binding : bindings.buttons) {
        QObject::connect(controls.*binding.control, &QPushButton::clicked, window,
                         makeSlot(window, binding.click));
    }
    for (const LabelBinding<Window, Controls>& binding : bindings.labels) {
        ClickableLabel* label = controls.*binding.control;
        QObject::connect(label, &ClickableLabel::clicked, window, makeSlot(window, binding.click));
        if (binding.enter != nullptr) {
            QObject::connect(label, &ClickableLabel::entered, window, makeSlot(window, binding.enter));
        }
        if (binding.leave != nullptr) {
            QObject::connect(label, &ClickableLabel::left, window, makeSlot(window, binding.leave));
        }
    }
    for (const ChoiceBinding<Window, Controls>& binding : bindings.choices) {
        QObject::connect(controls.*binding.control, &ExclusiveRadioButton::checkedByUser, window,
                         makeSlot(window, binding.check));
    }
    for (const ShortcutBinding<Window>& binding : bindings.shortcuts) {
        auto* shortcut = new QShortcut(QKeySequence(binding.keys), window);
        QObject::connect(shortcut, &QShortcut::activated, window, makeSlot(window, binding.handler));
    }
}

}  // namespace mekanor::forms
