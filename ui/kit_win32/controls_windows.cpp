#include "ui/kit_win32/controls.h"

#include "ui/kit_win32/line_ends.h"

#include <algorithm>
#include <string>
#include <utility>

namespace mekanor::kit_win32 {
namespace {

// What a child control is, from its window class and style.
enum class Kind { Button, Choice, CheckBox, Group, Field, TextBox, Picker, Label, List, Other };

Kind kindOf(HWND child) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, static_cast<int>(std::size(name)));
    const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
    if (lstrcmpiW(name, L"Button") == 0) {
        switch (style & BS_TYPEMASK) {
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return Kind::Choice;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
                return Kind::CheckBox;
            case BS_GROUPBOX:
                return Kind::Group;
            default:
                return Kind::Button;
        }
    }
    if (lstrcmpiW(name, L"Edit") == 0) return (style & ES_MULTILINE) != 0 ? Kind::TextBox : Kind::Field;
    if (lstrcmpiW(name, L"ComboBox") == 0) return Kind::Picker;
    if (lstrcmpiW(name, L"Static") == 0) return Kind::Label;
    if (lstrcmpiW(name, L"ListBox") == 0) return Kind::List;
    return Kind::Other;
}

// The kit's UTF-16 as the system's wide characters (both UTF-16 on Windows).
const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int read = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<std::size_t>(std::max(read, 0)));
    return text;
}

// The group of choices `choice` belongs to: its siblings from the nearest one before it (or it)
// marked WS_GROUP up to the next one marked so.
std::vector<HWND> groupOf(HWND choice) {
    auto startsGroup = [](HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_GROUP) != 0; };
    HWND first = choice;
    while (!startsGroup(first)) {
        HWND before = GetWindow(first, GW_HWNDPREV);
        if (before == nullptr) break;
        first = before;
    }
    std::vector<HWND> group{first};
    for (HWND next = GetWindow(first, GW_HWNDNEXT); next != nullptr && !startsGroup(next);
         next = GetWindow(next, GW_HWNDNEXT)) {
        group.push_back(next);
    }
    return group;
}

// The handles that WM_COMMAND and WM_CTLCOLOR* carry in their parameters, as the system puts them.
HWND childOf(LPARAM lParam) {
    return reinterpret_cast<HWND>(lParam);  // NOLINT(performance-no-int-to-ptr)
}

HDC contextOf(WPARAM wParam) {
    return reinterpret_cast<HDC>(wParam);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

// One child control seen through the kit: each call does what the control's kind has for it.
class Win32Control final : public kit::Control {
  public:
    Win32Control(Controls& controls, HWND window)
        : controls_(controls), window_(window), kind_(kindOf(window)) {}

    HWND window() const { return window_; }

    std::u16string text() const override {
        if (kind_ == Kind::List) return {};
        std::u16string shown = windowText(window_);
        return kind_ == Kind::TextBox ? kitLineEnds(shown) : shown;
    }

    void setText(std::u16string_view text) override {
        if (kind_ == Kind::List) return;
        const std::u16string shown = kind_ == Kind::TextBox ? editLineEnds(text) : std::u16string(text);
        SetWindowTextW(window_, wide(shown));
    }

    // Inserted at the end through the box's own replacement, which keeps its undo history; the
    // selection the user had stays.
    void appendText(std::u16string_view text) override {
        if (kind_ != Kind::TextBox) return;
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const auto length = static_cast<WPARAM>(GetWindowTextLengthW(window_));
        SendMessageW(window_, EM_SETSEL, length, static_cast<LPARAM>(length));
        const std::u16string added = editLineEnds(text);
        SendMessageW(window_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide(added)));
        SendMessageW(window_, EM_SETSEL, start, static_cast<LPARAM>(end));
    }

    void moveCaretToEnd() override {
        if (kind_ != Kind::TextBox && kind_ != Kind::Field) return;
        const auto length = static_cast<WPARAM>(GetWindowTextLengthW(window_));
        SendMessageW(window_, EM_SETSEL, length, static_cast<LPARAM>(length));
        SendMessageW(window_, EM_SCROLLCARET, 0, 0);
        if (kind_ == Kind::TextBox) SendMessageW(window_, WM_HSCROLL, SB_LEFT, 0);
    }

    void setItems(std::span<const std::u16string> items) override {
        if (kind_ != Kind::Picker && kind_ != Kind::List) return;
        const bool picker = kind_ == Kind::Picker;
        SendMessageW(window_, picker ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
        for (const std::u16string& item : items) {
            SendMessageW(window_, picker ? CB_ADDSTRING : LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(wide(item)));
        }
        if (picker) {
            SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            SetWindowTextW(window_, L"");
        }
    }

    int selection() const override {
        if (kind_ == Kind::Picker) return static_cast<int>(SendMessageW(window_, CB_GETCURSEL, 0, 0));
        if (kind_ == Kind::List) return static_cast<int>(SendMessageW(window_, LB_GETCURSEL, 0, 0));
        return -1;
    }

    void setSelection(int index) override {
        if (kind_ == Kind::Picker) SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        if (kind_ == Kind::List) SendMessageW(window_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }

    bool checked() const override {
        return (kind_ == Kind::Choice || kind_ == Kind::CheckBox) &&
               SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    // BM_SETCHECK notifies nobody. A choice checked leaves the others of its group unchecked,
    // whatever the system's button does with its siblings.
    void setChecked(bool checked) override {
        if (kind_ != Kind::Choice && kind_ != Kind::CheckBox) return;
        SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (kind_ == Kind::Choice && checked) uncheckOtherChoices();
        controls_.noteChecks();
    }

    bool enabled() const override { return IsWindowEnabled(window_) != FALSE; }
    void setEnabled(bool enabled) override { EnableWindow(window_, enabled ? TRUE : FALSE); }
    // The control's own visibility, whether or not its window is shown.
    bool visible() const override { return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0; }
    void setVisible(bool visible) override { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }

    // The system knows the focus of the active window only; an inactive window's focused control
    // is the one noted when it was given the focus or when the window lost the activation.
    bool focused() const override {
        const HWND top = GetAncestor(window_, GA_ROOT);
        if (GetActiveWindow() == top && GetFocus() != nullptr) return GetFocus() == window_;
        return controls_.notedFocus() == window_;
    }

    void setFocus() override {
        controls_.noteFocus(window_);
        SetFocus(window_);
    }

    void setTextColour(kit::Colour colour) override {
        textColour_ = RGB(colour.red, colour.green, colour.blue);
        InvalidateRect(window_, nullptr, TRUE);
    }
    std::optional<COLORREF> textColour() const { return textColour_; }

    // Pictures are not shown by the Win32 side yet.
    void setPicture(std::string_view) override {}

    void on(kit::Event event, std::function<void()> handler) override {
        handlers_.push_back({event, std::move(handler)});
    }

    // Turns a notification code of WM_COMMAND into the kit's events. A disabled control takes
    // no click: Wine's button reports one for BM_CLICK even while disabled.
    void notified(WORD code) {
        if (!enabled()) return;
        const bool clicked = (code == BN_CLICKED && kind_ != Kind::Label && kind_ != Kind::Other) ||
                             (code == STN_CLICKED && kind_ == Kind::Label);
        if (!clicked) return;
        const bool changed = kind_ == Kind::Choice && choiceCheckedByClick();
        run(kit::Event::Click);
        if (changed) run(kit::Event::Change);
    }

    void noteCheck() { wasChecked_ = checked(); }

  private:
    // A click checks a choice: on its own for an automatic one, here for a plain one. It is a
    // change when the choice was not checked before.
    bool choiceCheckedByClick() {
        const bool before = wasChecked_;
        if (!checked()) setChecked(true);
        controls_.noteChecks();
        return !before && checked();
    }

    void uncheckOtherChoices() {
        for (HWND sibling : groupOf(window_)) {
            if (sibling != window_ && kindOf(sibling) == Kind::Choice) {
                SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
    }

    void run(kit::Event event) {
        for (const auto& [on, handler] : handlers_) {
            if (on == event) handler();
        }
    }

    Controls& controls_;
    HWND window_;
    Kind kind_;
    bool wasChecked_ = false;
    std::optional<COLORREF> textColour_;
    std::vector<std::pair<kit::Event, std::function<void()>>> handlers_;
};

Controls::Controls() = default;
Controls::~Controls() = default;

kit::Control& Controls::adopt(HWND child) {
    if (Win32Control* known = find(child)) return *known;
    controls_.push_back(std::make_unique<Win32Control>(*this, child));
    controls_.back()->noteCheck();
    return *controls_.back();
}

Win32Control* Controls::find(HWND child) const {
    for (const auto& control : controls_) {
        if (control->window() == child) return control.get();
    }
    return nullptr;
}

void Controls::noteChecks() {
    for (const auto& control : controls_) control->noteCheck();
}

std::optional<LRESULT> Controls::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            Win32Control* control = find(childOf(lParam));
            if (control == nullptr) return std::nullopt;
            control->notified(HIWORD(wParam));
            return 0;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX: {
            // The system's colours and brush, with the control's own text colour over them.
            Win32Control* control = find(childOf(lParam));
            if (control == nullptr || !control->textColour()) return std::nullopt;
            const LRESULT brush = DefWindowProcW(window, message, wParam, lParam);
            SetTextColor(contextOf(wParam), *control->textColour());
            return brush;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE && GetFocus() != nullptr && find(GetFocus()) != nullptr) {
                notedFocus_ = GetFocus();
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace mekanor::kit_win32
