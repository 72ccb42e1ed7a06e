#pragma once
// File names as the layer takes them: std::filesystem::path, whose native form is the bytes the
// system uses on Linux (any name the kernel takes, UTF-8 or not) and UTF-16 on Windows (so that
// a Cyrillic name is never squeezed through the ANSI code page).

#include <filesystem>
#include <string_view>

namespace mekanor::files {

// The path a UTF-8 text names: the bytes unchanged where the system's names are bytes, UTF-16
// where they are wide characters.
inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    using Native = std::filesystem::path::value_type;
    if constexpr (sizeof(Native) == 1) {
        return std::filesystem::path(std::string(utf8));
    } else {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    }
}

}  // namespace mekanor::files
