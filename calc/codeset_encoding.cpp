// What the saved file's bytes are: the base in the user's character set where that set holds
// all of it, else UTF-8 with a byte-order mark, which every editor reads; never a "?" for a
// character the set lacks.
#include "calc/codeset_encoding.h"
#include "calc/save_file.h"
#include "calc/utf_text.h"

#include <algorithm>
#include <cctype>

namespace mekanor::calc {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf8 = "UTF-8";

// The names glibc and other C libraries give plain 7-bit ASCII (the C and POSIX locales).
constexpr std::string_view kAsciiCodesets[] = {"ANSI_X3.4-1968", "ASCII", "US-ASCII", "646"};

bool sameNameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

bool isUtf8Codeset(std::string_view codeset) {
    return sameNameIgnoringAsciiCase(codeset, "UTF-8") || sameNameIgnoringAsciiCase(codeset, "UTF8");
}

bool isAsciiCodeset(std::string_view codeset) {
    return std::any_of(std::begin(kAsciiCodesets), std::end(kAsciiCodesets),
                       [&](std::string_view name) { return sameNameIgnoringAsciiCase(codeset, name); });
}

std::string utf8WithByteOrderMark(std::u16string_view text) {
    std::string bytes(kUtf8ByteOrderMark);
    bytes += toUtf8(text);
    return bytes;
}

const std::string& keptUserCodeset() {
    static const std::string codeset = systemCodeset();
    return codeset;
}

}  // namespace

std::string savingCodeset(const char* localeName, std::string_view localeCodeset) {
    if (localeName == nullptr || isAsciiCodeset(localeCodeset)) {
        return std::string(kUtf8);
    }
    return std::string(localeCodeset);
}

void adoptUserLocale() {
    keptUserCodeset();
}

std::string userCodeset() {
    return keptUserCodeset();
}

std::string encodeBaseText(std::u16string_view base, std::string_view codeset) {
    if (isUtf8Codeset(codeset)) {
        return utf8WithByteOrderMark(base);
    }
    if (std::optional<std::string> bytes = encodeInCodeset(base, codeset)) {
        return std::move(*bytes);
    }
    return utf8WithByteOrderMark(base);
}

}  // namespace mekanor::calc
