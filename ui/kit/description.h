#pragma once
// How a window's tables describe a control: one row per control, with the fields the kind of
// control uses (written with designated initializers, the rest left at their defaults). Each
// toolkit makes its controls from the same rows.

#include "ui/kit/control.h"

#include <optional>

namespace mekanor::kit {

template <typename Controls>
struct ControlDescription {
    const char* name;                    // the designer name, also the control's name
    Control* Controls::*slot = nullptr;  // where the window keeps it (none: the caller does)
    const char* text = "";               // a caption or text (UTF-8), or a picture's file name
    Place place{};                       // see Place
    const char* hint = "";               // the tool tip
    const char* spokenName = "";         // what a screen reader calls it
    const char* spokenDescription = "";  // and what it says it does
    int pixelHeight = 0;                 // the designed height of a text's font
    std::optional<Colour> textColour{};  // a text's colour, where it is not the window's text colour
    bool wrapped = false;                // a button whose caption wraps onto more lines
    bool stretched = false;              // a picture scaled to its box
    bool keyboard = false;               // Tab reaches it, Enter and Space press it
    bool enabled = true;                 // a disabled control is shown greyed and takes no input
};

}  // namespace mekanor::kit
