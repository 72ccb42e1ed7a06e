#pragma once
// One small interface over a window's controls, in standard types only. The windows' handlers,
// control descriptions and bindings are written once against it; each toolkit implements it
// over its own controls (Qt widgets on Linux).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace mekanor::kit {

// Left, top, width and height in the window's designed pixels; a control inside a group is
// placed relative to the group. An empty size: sized to its picture or text.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
};

// A window's client area, in designed pixels.
struct Size {
    int width = 0;
    int height = 0;
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// What a user does to a control that a handler takes.
enum class Event {
    Click,   // a button pressed, a clickable label or picture clicked (or pressed by key)
    Change,  // a choice the user has checked (clicking the checked one again is no change)
    Enter,   // the mouse pointer entering a clickable label
    Leave,   // and leaving it
};

// Keys pressed together anywhere in a window: a letter (upper case, 'A'..'Z') or a function
// key (1 for F1), with or without Ctrl.
struct Keys {
    bool control = false;
    char letter = 0;
    int functionKey = 0;
};

// A control of a window. Every control answers every call; one that has no such property (the
// items of a button, the picture of a text box) ignores the call and reads as empty.
class Control {
  public:
    virtual ~Control() = default;

    // The text shown: a caption, a label's text, a box's text exactly as it holds it (lines
    // separated by "\n" in a multi-line box), a picker's edit text.
    virtual std::u16string text() const = 0;
    virtual void setText(std::u16string_view text) = 0;
    // Adds `text` at the end of a multi-line box, keeping what the box holds and its undo history.
    virtual void appendText(std::u16string_view text) = 0;
    // Puts a text box's caret at the end of its text, with its first column in view.
    virtual void moveCaretToEnd() = 0;

    // A picker's list; replacing it leaves the picker's text empty and nothing selected.
    virtual void setItems(std::span<const std::u16string> items) = 0;
    // The selected item of a picker, -1 for none.
    virtual int selection() const = 0;
    virtual void setSelection(int index) = 0;

    // A choice (radio button) checked; setting it from code reports no Change.
    virtual bool checked() const = 0;
    virtual void setChecked(bool checked) = 0;

    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    // Whether the control is its window's focused control (whether or not the window is active).
    virtual bool focused() const = 0;
    virtual void setFocus() = 0;

    virtual void setTextColour(Colour colour) = 0;
    // Shows the program's picture of file name `name` (see ui/pictures/picture_files.h).
    virtual void setPicture(std::string_view name) = 0;

    // Runs `handler` on every `event` of this control, after the handlers added before.
    virtual void on(Event event, std::function<void()> handler) = 0;
};

// The window the controls lie in.
class Window {
  public:
    virtual ~Window() = default;
    // The window as the platform services know it: the owner of boxes and dialogs.
    virtual void* owner() = 0;
    // Runs `handler` whenever `keys` are pressed while the window is active.
    virtual void onKeys(Keys keys, std::function<void()> handler) = 0;
};

// A window shown over the main window, which is disabled meanwhile.
class SecondaryWindow : public Window {
  public:
    // Enables the main window again and hides this one.
    virtual void enableMainWindowAndClose() = 0;
};

// The main window, under which the secondary windows open.
class MainWindow : public Window {
  public:
    enum class Secondary { About, Settings };

    // The height of the client area; its width is fixed.
    virtual int clientHeight() const = 0;
    virtual void setClientHeight(int height) = 0;
    // Disables this window, noting its focused control to give the focus back when it is enabled
    // again, and shows the `which` window over it, active.
    virtual void showSecondaryWindow(Secondary which) = 0;
};

}  // namespace mekanor::kit
