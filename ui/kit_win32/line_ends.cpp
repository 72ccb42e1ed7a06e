/*
 * Copies text one UTF-16 unit at a time, adding or dropping the "\r" before each "\n".
 */
#include "ui/kit_win32/line_ends.h"

namespace mekanor::kit_win32 {

std::u16string editLineEnds(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit == u'\n') result += u'\r';
        result += unit;
    }
    return result;
}

std::u16string kitLineEnds(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Only the "\r" right before a "\n" goes: "a\r\r\n" gives "a\r\n", and a final "\r" stays,
        // the bounds test coming before the look ahead.
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') continue;
        result += text[at];
    }
    return result;
}

}  // namespace mekanor::kit_win32
