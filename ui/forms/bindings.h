#pragma once
// How every window wires its controls to its handlers: tables that bind a control (a member of
// the window's controls struct) to member functions of the window, connected by one function.

#include "ui/forms/widgets.h"

#include <QObject>
#include <QPushButton>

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

// Connects the bound signals of `controls` to the window's handlers, each through the slot that
// `makeSlot(window, handler)` returns (the windows pass the guard that turns an error into the
// error box).
template <typename Window, typename Controls, typename Buttons, typename Labels, typename MakeSlot>
void connectBindings(Window* window, const Controls& controls, const Buttons& buttons, const Labels& labels,
                     MakeSlot makeSlot) {
    for (const ButtonBinding<Window, Controls>& binding : buttons) {
        QObject::connect(controls.*binding.control, &QPushButton::clicked, window,
                         makeSlot(window, binding.click));
    }
    for (const LabelBinding<Window, Controls>& binding : labels) {
        ClickableLabel* label = controls.*binding.control;
        QObject::connect(label, &ClickableLabel::clicked, window, makeSlot(window, binding.click));
        if (binding.enter != nullptr) {
            QObject::connect(label, &ClickableLabel::entered, window, makeSlot(window, binding.enter));
        }
        if (binding.leave != nullptr) {
            QObject::connect(label, &ClickableLabel::left, window, makeSlot(window, binding.leave));
        }
    }
}

}  // namespace mekanor::forms
