#pragma once
// Windows hands the command line over in UTF-16 (wchar_t); the tool's texts are UTF-8.

#include <string>
#include <string_view>

namespace xmcli {

// An unpaired surrogate (which a file name may hold) becomes U+FFFD.
std::string utf8FromUtf16(std::wstring_view utf16);

}  // namespace xmcli
