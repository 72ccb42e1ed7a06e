/*
 * Tests the program folder afresh on each call and appends the separator, so the caller can join a
 * file name directly.
 */
#include "ui/platform/file_cue.h"

#include <QDir>
#include <QFileInfo>

namespace mekanor::platform {

QString fileCueFolder(const QString& programFolder, const QString& userDataFolder) {
    const QFileInfo program(programFolder);
    const QString folder = program.isDir() && program.isWritable() ? programFolder : userDataFolder;
    return QDir::toNativeSeparators(folder + QLatin1Char('/'));
}

}  // namespace mekanor::platform
