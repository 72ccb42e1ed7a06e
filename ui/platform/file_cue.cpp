#include "ui/platform/file_cue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace mekanor::platform {

QString fileCueFolder(const QString& programFolder, const QString& userDataFolder) {
    const QFileInfo program(programFolder);
    const QString folder = program.isDir() && program.isWritable() ? programFolder : userDataFolder;
    return QDir::toNativeSeparators(folder + QLatin1Char('/'));
}

std::filesystem::path fileCuePath() {
    // GenericDataLocation follows $XDG_DATA_HOME and does not create the folder.
    const QString userData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/mekanor");
    const QString path =
        fileCueFolder(QCoreApplication::applicationDirPath(), userData) + QStringLiteral("mywav.wav");
    return QFile::encodeName(path).toStdString();
}

}  // namespace mekanor::platform
