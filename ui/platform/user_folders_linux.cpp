// The user's folders and decimal separator as Qt finds them on Linux.

#include "ui/platform/user_folders.h"

#include "calc/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QString>

namespace mekanor::platform {
namespace {

std::u16string calcText(const QString& text) {
    return text.toStdU16String();
}

// The size is passed along because a string view need not end in a null character, which fromUtf16
// would otherwise search for.
QString qtText(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::u16string firstSaveFolder() {
    const QString folder = qtText(
        calc::firstSaveFolder(calcText(QCoreApplication::applicationDirPath()),
                              calcText(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)),
                              calcText(QDir::homePath())));
    // The slash is added before the conversion, so that it too becomes the system's separator.
    return calcText(QDir::toNativeSeparators(folder + QLatin1Char('/')));
}

std::u16string folderOf(std::u16string_view file) {
    // A relative name is resolved against the current directory; "/home/u/base.txt" gives
    // "/home/u/".
    return calcText(QFileInfo(qtText(file)).absolutePath() + QLatin1Char('/'));
}

std::u16string decimalSeparator() {
    // A default-constructed QLocale is the system's locale unless QLocale::setDefault has replaced
    // it.
    return calcText(QLocale().decimalPoint());
}

}  // namespace mekanor::platform
