// The system's ANSI code page (GetACP) and conversion into a code page (WideCharToMultiByte).
#include "calc/codeset_encoding.h"
#include "calc/utf_text.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <clocale>

namespace mekanor::calc {

namespace {

constexpr UINT kGb18030 = 54936;  // holds every character, and takes no flags

// The character-set names the C libraries use, and the code pages that are the same sets.
struct NamedCodePage {
    std::string_view name;
    UINT codePage;
};

constexpr NamedCodePage kNamedCodePages[] = {
    {"ANSI_X3.4-1968", 20127}, {"ASCII", 20127},       {"US-ASCII", 20127},   {"646", 20127},
    {"KOI8-R", 20866},         {"KOI8-U", 21866},      {"ISO-8859-1", 28591}, {"ISO-8859-2", 28592},
    {"ISO-8859-5", 28595},     {"ISO-8859-15", 28605}, {"GB18030", kGb18030},
};

std::string upperCase(std::string_view name) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return upper;
}

// "CP1251", "WINDOWS-1251" or a name of the table; 0 for any other name.
UINT codePageOf(std::string_view codeset) {
    const std::string name = upperCase(codeset);
    for (const std::string_view prefix : {std::string_view("CP"), std::string_view("WINDOWS-")}) {
        if (name.starts_with(prefix)) {
            UINT number = 0;
            const char* first = name.data() + prefix.size();
            const char* last = name.data() + name.size();
            const auto [end, error] = std::from_chars(first, last, number);
            return error == std::errc() && end == last && first != last ? number : 0;
        }
    }
    for (const NamedCodePage& entry : kNamedCodePages) {
        if (name == entry.name) {
            return entry.codePage;
        }
    }
    return 0;
}

// The text as the system's wide characters, an unpaired surrogate replaced by "?" (the
// conversion would put the code page's default character there, and call it a lack).
std::wstring wideText(std::u16string_view text) {
    std::wstring wide(text.begin(), text.end());
    for (std::size_t pos = 0; pos < text.size();) {
        const CodePoint point = codePointAt(text, pos);
        if (isSurrogate(point.value)) {
            wide[pos] = L'?';
        }
        pos += point.units;
    }
    return wide;
}

}  // namespace

std::string systemCodeset() {
    std::setlocale(LC_ALL, "");
    const UINT codePage = GetACP();
    return codePage == CP_UTF8 ? std::string("UTF-8") : "CP" + std::to_string(codePage);
}

// WC_NO_BEST_FIT_CHARS keeps the system from writing a look-alike ("a" for "à" in a set without
// accents), and the default-character flag says whether any character had to be replaced. A code
// page the system does not have fails the call.
std::optional<std::string> encodeInCodeset(std::u16string_view text, std::string_view codeset) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    const UINT codePage = codePageOf(codeset);
    if (codePage == 0) {
        return std::nullopt;
    }
    if (text.empty()) {
        return std::string();
    }
    const std::wstring wide = wideText(text);
    const int length = static_cast<int>(wide.size());
    const bool holdsEverything = codePage == kGb18030;
    const DWORD flags = holdsEverything ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultFlag = holdsEverything ? nullptr : &usedDefault;
    const int size =
        WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, usedDefaultFlag);
    if (size <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(codePage, flags, wide.data(), length, bytes.data(), size, nullptr,
                            usedDefaultFlag) != size ||
        usedDefault) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace mekanor::calc
