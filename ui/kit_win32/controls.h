#pragma once
// The kit's controls over the child controls of one Win32 window. The window's procedure hands
// each message to handle() first: the children's notifications (WM_COMMAND) become the kit's
// events, their colour requests (WM_CTLCOLOR*) get the text colours set through the kit.

#include "ui/kit/control.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

namespace mekanor::kit_win32 {

class Win32Control;

class Controls {
  public:
    Controls();
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // The kit's control over `child` (a BUTTON, EDIT, COMBOBOX, STATIC or LISTBOX of this
    // window), made once and kept here.
    kit::Control& adopt(HWND child);

    // What the window's procedure returns for `message`, or nothing when the message is not one
    // of the children's (the procedure then handles it itself).
    std::optional<LRESULT> handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The child that has, or last had, the focus while the window was active.
    HWND notedFocus() const { return notedFocus_; }
    void noteFocus(HWND child) { notedFocus_ = child; }
    // Notes the checked state of every choice, against which a click is judged a change.
    void noteChecks();

  private:
    Win32Control* find(HWND child) const;

    std::vector<std::unique_ptr<Win32Control>> controls_;
    HWND notedFocus_ = nullptr;
};

}  // namespace mekanor::kit_win32
