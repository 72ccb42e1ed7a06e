// Keys on a Windows console: its input read as key events (ReadConsoleInputW), without line
// editing or echo; Ctrl-C and Ctrl-Break still reach the stop handler. A change of the
// console's size arrives among the events. There is no job control.

#include <windows.h>

#include "cli/stop_signals_windows.h"
#include "cli/terminal_keys.h"

namespace xmcli {

struct TerminalKeys::Terminal {
    HANDLE input = nullptr;
    DWORD savedMode = 0;
    bool console = false;  // standard input is a console whose mode was read
    bool resized = false;

    void readEvents(std::vector<int>& typed);
};

namespace {

// The key of a key-down event, or 0 for one the tool does not use.
int keyOf(const KEY_EVENT_RECORD& event) {
    if (event.wVirtualKeyCode == VK_LEFT) return kKeyLeft;
    if (event.wVirtualKeyCode == VK_RIGHT) return kKeyRight;
    const wchar_t c = event.uChar.UnicodeChar;
    return c > 0 && c < 0x80 ? static_cast<int>(c) : 0;
}

}  // namespace

// Takes every event waiting, without blocking.
void TerminalKeys::Terminal::readEvents(std::vector<int>& typed) {
    INPUT_RECORD records[32];
    DWORD waiting = 0;
    while (::GetNumberOfConsoleInputEvents(input, &waiting) != 0 && waiting > 0) {
        DWORD got = 0;
        if (::ReadConsoleInputW(input, records, static_cast<DWORD>(std::size(records)), &got) == 0) return;
        for (DWORD i = 0; i < got; ++i) {
            const INPUT_RECORD& record = records[i];
            if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
            if (record.EventType != KEY_EVENT || record.Event.KeyEvent.bKeyDown == 0) continue;
            const int key = keyOf(record.Event.KeyEvent);
            for (WORD n = 0; key != 0 && n < record.Event.KeyEvent.wRepeatCount; ++n) typed.push_back(key);
        }
    }
}

TerminalKeys::TerminalKeys() : terminal_(std::make_unique<Terminal>()) {
    terminal_->input = ::GetStdHandle(STD_INPUT_HANDLE);
    terminal_->console = ::GetConsoleMode(terminal_->input, &terminal_->savedMode) != 0;
    if (!terminal_->console) return;
    const DWORD keys = (terminal_->savedMode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
                       ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
    terminal_->console = ::SetConsoleMode(terminal_->input, keys) != 0;
}

TerminalKeys::~TerminalKeys() {
    if (terminal_->console) ::SetConsoleMode(terminal_->input, terminal_->savedMode);
}

bool TerminalKeys::inForeground() {
    return true;
}

void TerminalKeys::wait(int milliseconds, std::vector<int>& typed) {
    HANDLE handles[2];
    DWORD count = 0;
    if (stopEvent() != nullptr) handles[count++] = stopEvent();
    if (terminal_->console) handles[count++] = terminal_->input;
    const DWORD timeout = static_cast<DWORD>(milliseconds);
    if (count == 0) {
        ::Sleep(timeout);
        return;
    }
    const DWORD woken = ::WaitForMultipleObjects(count, handles, FALSE, timeout);
    if (terminal_->console && woken == WAIT_OBJECT_0 + count - 1) terminal_->readEvents(typed);
}

bool TerminalKeys::suspendAsked() const {
    return false;
}

void TerminalKeys::suspend() {}

bool TerminalKeys::takeContinued() {
    return false;
}

bool TerminalKeys::waitsForForeground() const {
    return false;
}

void TerminalKeys::takeForeground() {}

bool TerminalKeys::takeResized() {
    const bool resized = terminal_->resized;
    terminal_->resized = false;
    return resized;
}

}  // namespace xmcli
