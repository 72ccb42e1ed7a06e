#pragma once
// Substring search for the short fixed marks of the bonus base (CR LF, "---", "--- 0").
// QStringView::indexOf with a text needle builds a hash on every call, which dominates when a
// base of a million short lines is scanned; the standard library's search is a plain
// first-character scan plus compare.

#include <QStringView>
#include <string_view>

namespace mekanor::calc {

inline qsizetype findText(QStringView text, QStringView needle, qsizetype from = 0) {
    const std::u16string_view haystack(text.utf16(), static_cast<std::size_t>(text.size()));
    const std::u16string_view mark(needle.utf16(), static_cast<std::size_t>(needle.size()));
    const std::size_t at = haystack.find(mark, static_cast<std::size_t>(from));
    return at == std::u16string_view::npos ? -1 : static_cast<qsizetype>(at);
}

inline bool containsText(QStringView text, QStringView needle) {
    return findText(text, needle) >= 0;
}

}  // namespace mekanor::calc
