#pragma once
// How a window's tables describe a control: one row per control, with the fields the kind of
// control uses (written with designated initializers, the rest left at their defaults).

#include <QRect>

namespace mekanor::forms {

template <typename Controls, typename Widget>
struct ControlDescription {
    const char* name;                   // the designer name, also the control's objectName()
    Widget* Controls::*slot = nullptr;  // where the window keeps it (none: the caller does)
    const char* text = "";              // a caption or text (UTF-8), or a picture's resource path
    QRect place{};                // left, top, width, height; an empty size: sized to its picture or text
    const char* hint = "";        // the tool tip
    const char* spokenName = "";  // what a screen reader calls it
    const char* spokenDescription = "";  // and what it says it does
    int pixelHeight = 0;                 // the designed height of a text's font
    bool wrapped = false;                // a button whose caption wraps onto more lines
    bool stretched = false;              // a picture scaled to its box
    bool keyboard = false;               // Tab reaches it, Enter and Space press it
};

}  // namespace mekanor::forms
