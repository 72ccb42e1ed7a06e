#pragma once
// The main window's edge with the calculator: Qt's text and the calculator's UTF-16 text hold
// the same code units, so each conversion is one copy.

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace mekanor::windows {

inline std::u16string calcText(const QString& text) {
    return text.toStdU16String();
}

inline QString qtText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline QStringList qtTexts(const std::vector<std::u16string>& texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::u16string& text : texts) {
        list << qtText(text);
    }
    return list;
}

}  // namespace mekanor::windows
