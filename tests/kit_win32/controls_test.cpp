/*
 * Drives the kit's controls on real Win32 windows and checks effects from both sides: what the kit
 * sets is read with plain window messages, and what messages change is read through the kit. Every
 * test gets a new hidden window with its own set of children. Notifications go from a child to
 * that window's procedure, which offers them to the Controls object found through the window's
 * user data and passes the rest to the system. Messages are sent, not posted, so handlers have run
 * before the next line.
 */
#include "ui/kit_win32/controls.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace mekanor::kit_win32 {
namespace {

// The extra character makes room for the terminating null, which GetWindowTextW writes but leaves
// out of its count, so the resize cuts it off: two letters need a buffer of 3 and return 2.
std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::u16string asKit(const std::wstring& text) {
    return {text.begin(), text.end()};
}

// A hidden top-level window whose procedure hands its messages to the kit's controls first, with
// one control of each kind.
class Win32Controls : public ::testing::Test {
  protected:
    void SetUp() override {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &procedure;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = L"MekanorKitTestWindow";
        RegisterClassW(&windowClass);  // already registered by an earlier test: the same class
        window_ = CreateWindowExW(0, L"MekanorKitTestWindow", L"Проверка", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                  400, nullptr, nullptr, instance, nullptr);
        ASSERT_NE(window_, nullptr) << GetLastError();
        // The pointer has to be in place before the children are made, so that their notifications
        // find the controls; messages sent while the window itself was being created found null
        // and went to the system.
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&controls_));

        button_ = child(L"Button", BS_PUSHBUTTON | WS_TABSTOP, 10);
        // WS_GROUP starts a group that runs until the next child with that style, in creation
        // order: this choice and the second share one, the third stands alone, and the field's
        // WS_GROUP closes it.
        firstChoice_ = child(L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 40);
        secondChoice_ = child(L"Button", BS_AUTORADIOBUTTON, 70);
        otherGroupChoice_ = child(L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 100);
        field_ = child(L"Edit", ES_AUTOHSCROLL | WS_GROUP, 130);
        box_ = child(L"Edit", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 160);
        // For a combo box the height includes the dropped list, hence 200. CBS_DROPDOWN has an
        // editable field, so it can hold text that is no item.
        picker_ = child(L"ComboBox", CBS_DROPDOWN | WS_VSCROLL, 220, 200);
        // A static control tells its parent of clicks only with SS_NOTIFY.
        label_ = child(L"Static", SS_NOTIFY, 250);
        list_ = child(L"ListBox", LBS_NOTIFY, 280, 60);
    }

    // This runs even when SetUp stopped early, hence the null check. The children go with their
    // parent, while controls_ is still alive to receive the messages sent during destruction.
    void TearDown() override {
        if (window_ != nullptr) DestroyWindow(window_);
    }

    // No identifier is passed, so the children can be told apart just by window handle.
    HWND child(const wchar_t* windowClass, DWORD style, int top, int height = 24) {
        const HWND made = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 10, top, 200,
                                          height, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(made, nullptr) << GetLastError();
        return made;
    }

    // Tests adopt the same window again and again and count on handlers and settings from earlier
    // calls, so a repeated adopt has to lead to the same control.
    kit::Control& kit(HWND child) { return controls_.adopt(child); }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the window's own pointer, kept by the system
        auto* controls = reinterpret_cast<Controls*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (controls != nullptr) {
            // An empty result means not handled; a handled message may well answer 0, so the
            // result is tested for presence, not for value.
            if (const auto handled = controls->handle(window, message, wParam, lParam)) return *handled;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    Controls controls_;
    HWND window_ = nullptr;
    HWND button_ = nullptr;
    HWND firstChoice_ = nullptr;
    HWND secondChoice_ = nullptr;
    HWND otherGroupChoice_ = nullptr;
    HWND field_ = nullptr;
    HWND box_ = nullptr;
    HWND picker_ = nullptr;
    HWND label_ = nullptr;
    HWND list_ = nullptr;
};

TEST_F(Win32Controls, TextSetThroughTheKitIsTheControlsTextAndReadsBack) {
    const std::u16string text = u"Шлем доблести: 12,5 %";
    for (HWND control : {button_, firstChoice_, field_, picker_, label_}) {
        kit(control).setText(text);
        EXPECT_EQ(asKit(windowText(control)), text);
        EXPECT_EQ(kit(control).text(), text);
    }
    // Changed behind the kit's back: the kit has to ask the window rather than return the text it
    // set last.
    SetWindowTextW(field_, L"набрано");
    EXPECT_EQ(kit(field_).text(), u"набрано");
}

TEST_F(Win32Controls, MultiLineBoxHoldsLinesEndedTheSystemsWayAndReadsThemTheKitsWay) {
    kit::Control& box = kit(box_);
    box.setText(u"первая\nвторая\n");
    EXPECT_EQ(windowText(box_), L"первая\r\nвторая\r\n");
    EXPECT_EQ(SendMessageW(box_, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(box.text(), u"первая\nвторая\n");

    // Clears any earlier undo step, so the one found below can come from appendText alone.
    SendMessageW(box_, EM_EMPTYUNDOBUFFER, 0, 0);
    box.appendText(u"третья\nконец");
    EXPECT_EQ(box.text(), u"первая\nвторая\nтретья\nконец");
    EXPECT_EQ(SendMessageW(box_, EM_GETLINECOUNT, 0, 0), 4);
    // The addition can be undone, back to what the box held.
    EXPECT_NE(SendMessageW(box_, EM_CANUNDO, 0, 0), 0);
    SendMessageW(box_, EM_UNDO, 0, 0);
    EXPECT_EQ(box.text(), u"первая\nвторая\n");

    SetWindowTextW(box_, L"typed\r\nby the user");
    EXPECT_EQ(box.text(), u"typed\nby the user");
}

TEST_F(Win32Controls, CaretMovesToTheEndOfTheText) {
    kit::Control& box = kit(box_);
    box.setText(u"ab\ncd");
    SendMessageW(box_, EM_SETSEL, 0, 0);
    box.moveCaretToEnd();
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The box holds ab, a carriage return, a line feed and cd: 2 + 2 + 2 = 6 characters. A caret
    // counted in the kit's text would stop at 5.
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 6u);
}

TEST_F(Win32Controls, PickerItemsReplacedLeaveNothingChosenAndASelectionShowsItsItem) {
    kit::Control& picker = kit(picker_);
    const std::array<std::u16string, 3> items = {u"Нет", u"Бронза", u"Серебро"};
    picker.setText(u"старое");
    picker.setItems(items);
    EXPECT_EQ(SendMessageW(picker_, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(picker.selection(), -1);
    EXPECT_EQ(picker.text(), u"");

    picker.setSelection(2);
    EXPECT_EQ(picker.selection(), 2);
    EXPECT_EQ(picker.text(), u"Серебро");
    // Items keep their order: the picker does not sort them.
    std::wstring second(32, L'\0');
    second.resize(static_cast<std::size_t>(
        SendMessageW(picker_, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(second.data()))));
    EXPECT_EQ(second, L"Бронза");

    // CB_SETCURSEL notifies nobody, so the kit has to read the selection from the window.
    SendMessageW(picker_, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(picker.selection(), 0);

    const std::array<std::u16string, 1> fewer = {u"Одно"};
    picker.setItems(fewer);
    // One item, not four: the new items replace the old ones, and the selection left at 0 is
    // dropped although 0 is still a valid index.
    EXPECT_EQ(SendMessageW(picker_, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(picker.selection(), -1);
    EXPECT_EQ(windowText(picker_), L"");
}

TEST_F(Win32Controls, ListHoldsItsItemsAndSelection) {
    kit::Control& list = kit(list_);
    const std::array<std::u16string, 2> items = {u"первый", u"второй"};
    list.setItems(items);
    EXPECT_EQ(SendMessageW(list_, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(list.selection(), -1);
    list.setSelection(1);
    EXPECT_EQ(SendMessageW(list_, LB_GETCURSEL, 0, 0), 1);
    // A list box's chosen item is not its window text, which stays empty.
    EXPECT_EQ(list.text(), u"");
}

TEST_F(Win32Controls, ClickedButtonRunsItsHandlersInTheOrderAdded) {
    std::vector<int> ran;
    kit(button_).on(kit::Event::Click, [&] { ran.push_back(1); });
    kit(button_).on(kit::Event::Click, [&] { ran.push_back(2); });
    kit(button_).on(kit::Event::Change, [&] { ran.push_back(3); });
    SendMessageW(button_, BM_CLICK, 0, 0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(Win32Controls, DisabledButtonRunsNoHandler) {
    int clicks = 0;
    kit(button_).on(kit::Event::Click, [&] { ++clicks; });
    kit(button_).setEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(button_));
    EXPECT_FALSE(kit(button_).enabled());
    SendMessageW(button_, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 0);
    kit(button_).setEnabled(true);
    SendMessageW(button_, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Win32Controls, ChoiceCheckedFromCodeReportsNoChangeAndUnchecksItsGroupOnly) {
    int changes = 0;
    int clicks = 0;
    for (HWND choice : {firstChoice_, secondChoice_, otherGroupChoice_}) {
        kit(choice).on(kit::Event::Change, [&] { ++changes; });
        kit(choice).on(kit::Event::Click, [&] { ++clicks; });
    }
    // Checked first, so that the two checks after it would show if they reached beyond their own
    // group.
    kit(otherGroupChoice_).setChecked(true);
    kit(firstChoice_).setChecked(true);
    kit(secondChoice_).setChecked(true);
    EXPECT_FALSE(kit(firstChoice_).checked());
    EXPECT_TRUE(kit(secondChoice_).checked());
    EXPECT_TRUE(kit(otherGroupChoice_).checked());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Win32Controls, ClickOnAnUncheckedChoiceIsAChangeAndOnTheCheckedOneIsNot) {
    std::vector<HWND> changed;
    for (HWND choice : {firstChoice_, secondChoice_}) {
        kit(choice).on(kit::Event::Change, [&changed, choice] { changed.push_back(choice); });
    }
    kit(firstChoice_).setChecked(true);

    SendMessageW(secondChoice_, BM_CLICK, 0, 0);
    EXPECT_EQ(changed, std::vector<HWND>{secondChoice_});
    EXPECT_TRUE(kit(secondChoice_).checked());
    EXPECT_FALSE(kit(firstChoice_).checked());

    // The choice is clicked as before, but its state stays as it was, so a click alone is not
    // enough to report a change.
    SendMessageW(secondChoice_, BM_CLICK, 0, 0);
    EXPECT_EQ(changed.size(), 1u);
    // The first was unchecked by the system on the click, without a notification of its own:
    // clicking it again is a change.
    SendMessageW(firstChoice_, BM_CLICK, 0, 0);
    EXPECT_EQ(changed, (std::vector<HWND>{secondChoice_, firstChoice_}));
}

// The parent is never shown, so IsWindowVisible would be false throughout; the answer has to come
// from the label's own WS_VISIBLE style.
TEST_F(Win32Controls, VisibilityIsTheControlsOwnWhileItsWindowIsHidden) {
    kit::Control& label = kit(label_);
    EXPECT_TRUE(label.visible());
    label.setVisible(false);
    EXPECT_FALSE(label.visible());
    EXPECT_EQ(GetWindowLongW(label_, GWL_STYLE) & WS_VISIBLE, 0);
    label.setVisible(true);
    EXPECT_TRUE(label.visible());
}

TEST_F(Win32Controls, FocusGivenToAControlIsItsWindowsFocus) {
    kit(field_).setFocus();
    EXPECT_TRUE(kit(field_).focused());
    EXPECT_FALSE(kit(button_).focused());
    kit(button_).setFocus();
    EXPECT_TRUE(kit(button_).focused());
    EXPECT_FALSE(kit(field_).focused());
}

TEST_F(Win32Controls, ClickableLabelRunsItsHandler) {
    int clicks = 0;
    kit(label_).on(kit::Event::Click, [&] { ++clicks; });
    SendMessageW(label_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(label_, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Win32Controls, LabelIsDrawnInItsTextColour) {
    // Three different parts, so red and blue swapped in the COLORREF would show.
    kit(label_).setTextColour({0x12, 0x34, 0xAB});
    const HDC context = GetDC(label_);
    SetTextColor(context, RGB(0, 0, 0));
    const auto brush = SendMessageW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(context),
                                    reinterpret_cast<LPARAM>(label_));
    EXPECT_NE(brush, 0);
    EXPECT_EQ(GetTextColor(context), RGB(0x12, 0x34, 0xAB));
    // A control without a colour of its own is drawn in the system's.
    SendMessageW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(context),
                 reinterpret_cast<LPARAM>(firstChoice_));
    // The same context still carries the label's colour, so the system's has to be set here, not
    // merely left alone.
    EXPECT_EQ(GetTextColor(context), GetSysColor(COLOR_WINDOWTEXT));
    ReleaseDC(label_, context);
}

}  // namespace
}  // namespace mekanor::kit_win32
