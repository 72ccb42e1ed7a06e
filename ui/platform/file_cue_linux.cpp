// The file cue's path on Linux: beside the program or in the user's data folder, as Qt finds them.

#include "ui/platform/file_cue.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

namespace mekanor::platform {

std::filesystem::path fileCuePath() {
    // GenericDataLocation follows $XDG_DATA_HOME and does not create the folder.
    const QString userData =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/mekanor");
    const QString path =
        fileCueFolder(QCoreApplication::applicationDirPath(), userData) + QStringLiteral("mywav.wav");
    return QFile::encodeName(path).toStdString();
}

}  // namespace mekanor::platform
