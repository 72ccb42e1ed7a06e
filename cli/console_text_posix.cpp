// The console's encoding on POSIX systems: the user's locale, through the C library's
// multibyte calls.

#include <climits>
#include <clocale>
#include <cwctype>

#include "cli/console_text.h"

namespace xmcli {

void useUserLocale() {
    // The empty name takes the encoding from the environment; without this call the program stays
    // in the "C" locale.
    std::setlocale(LC_CTYPE, "");
}

ConsoleDecoder::Character ConsoleDecoder::next(std::string_view text, std::size_t at) {
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, text.data() + at, text.size() - at, &state_);
    // -1 is an invalid sequence, -2 one cut off by the end of the text. The shift state is not
    // usable after an error, so it starts afresh; the caller must step on by itself, since length
    // 0 does not move it.
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
        state_ = std::mbstate_t{};
        return {0, 0};
    }
    return {used == 0 ? 1 : used, static_cast<char32_t>(wide)};  // 0: a NUL byte
}

bool ConsoleEncoder::append(std::string& out, char32_t c) {
    char encoded[MB_LEN_MAX];
    const std::size_t length = std::wcrtomb(encoded, static_cast<wchar_t>(c), &state_);
    // Nothing has been appended yet, so `out` stays as it was.
    if (length == static_cast<std::size_t>(-1)) {
        state_ = std::mbstate_t{};
        return false;
    }
    out.append(encoded, length);
    return true;
}

bool consoleCallsControl(char32_t c) {
    return std::iswcntrl(static_cast<wint_t>(c)) != 0;
}

int consoleColumns(char32_t c) {
    return ::wcwidth(static_cast<wchar_t>(c));
}

}  // namespace xmcli
