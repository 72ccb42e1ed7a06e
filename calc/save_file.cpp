#include "calc/save_file.h"

#include "calc/errors.h"
#include "files/replace.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <string_view>

namespace mekanor::calc {

QString savePathFor(const QString& chosenPath) {
    return chosenPath + QStringLiteral(".txt");
}

void saveBase(const QString& chosenPath, const QString& base, const QByteArray& codeset) {
    const QString path = savePathFor(chosenPath);
    const QByteArray bytes = encodeBaseText(base, codeset);
    try {
        files::replaceFile(std::filesystem::path(QFile::encodeName(path).toStdString()),
                           std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const files::WriteError& failure) {
        throw FileCreateError(path.toStdU16String(), QString::fromLocal8Bit(failure.what()).toStdU16String());
    }
}

QString firstSaveFolder(const QString& programFolder, const QString& documentsFolder,
                        const QString& homeFolder) {
    for (const QString& folder : {programFolder, documentsFolder}) {
        const QFileInfo info(folder);
        if (!folder.isEmpty() && info.isDir() && info.isWritable()) {
            return folder;
        }
    }
    return homeFolder;
}

}  // namespace mekanor::calc
