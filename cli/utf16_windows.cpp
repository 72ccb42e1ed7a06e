/*
 * Turns UTF-16 text into UTF-8 by measuring the result first, then filling a string of exactly
 * that size.
 */
#include "cli/utf16_windows.h"

#include <windows.h>

namespace xmcli {

std::string utf8FromUtf16(std::wstring_view utf16) {
    // WideCharToMultiByte fails on a zero length.
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace xmcli
