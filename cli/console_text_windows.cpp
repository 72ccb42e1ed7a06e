// The console's encoding on Windows: UTF-8. The console is switched to it while the tool runs
// (and back at the end), the command line and file names reach the tool as UTF-8 (wmain), and
// module texts are written as UTF-8.

#include <windows.h>

#include <cstdlib>

#include "cli/console_text.h"
#include "cli/utf8.h"

namespace xmcli {
namespace {

UINT savedOutputCodePage = 0;

void restoreOutputCodePage() {
    if (savedOutputCodePage != 0) ::SetConsoleOutputCP(savedOutputCodePage);
}

// Ranges of characters a console draws two columns wide (East Asian wide and full-width forms,
// pictographs), and of the combining marks drawn over the character before.
struct Range {
    char32_t first, last;
};
constexpr Range kWide[] = {{0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},  {0x3400, 0x4DBF},
                           {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},  {0xF900, 0xFAFF},
                           {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},  {0x1F300, 0x1F64F},
                           {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
constexpr Range kCombining[] = {
    {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};

bool inRanges(char32_t c, const auto& ranges) {
    for (const Range& range : ranges)
        if (c >= range.first && c <= range.last) return true;
    return false;
}

}  // namespace

void useUserLocale() {
    const UINT current = ::GetConsoleOutputCP();
    if (current == 0 || current == CP_UTF8 || ::SetConsoleOutputCP(CP_UTF8) == 0) return;
    savedOutputCodePage = current;
    std::atexit(restoreOutputCodePage);
}

ConsoleDecoder::Character ConsoleDecoder::next(std::string_view text, std::size_t at) {
    const std::size_t start = at;
    char32_t c = 0;
    if (!nextUtf8Valid(text, at, c)) return {0, 0};
    return {at - start, c};
}

bool ConsoleEncoder::append(std::string& out, char32_t c) {
    appendUtf8(out, c);
    return true;
}

bool consoleCallsControl(char32_t c) {
    return c == 0x2028 || c == 0x2029;
}

int consoleColumns(char32_t c) {
    if (inRanges(c, kCombining)) return 0;
    return inRanges(c, kWide) ? 2 : 1;
}

}  // namespace xmcli
