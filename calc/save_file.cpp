#include "calc/save_file.h"

#include "calc/errors.h"
#include "calc/save_file_steps.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace mekanor::calc {

namespace {

// Errors with which a new file cannot be made beside an existing one or cannot take its name,
// while the existing file itself may still be written: a read-only folder, a shared folder with
// the sticky bit (the rename is refused for a file of another user), network file systems
// that refuse the rename, a file mounted over its name, a folder out of room for one more name.
bool mayRewriteInPlace(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case EBUSY:
        case EXDEV:
        case ENOSPC:
        case EDQUOT:
            return true;
        default:
            return false;
    }
}

void saveBytes(const QByteArray& path, QByteArrayView bytes) {
    const saving::Target target = saving::findTarget(path);
    // A file the user may not write is not overwritten, however the folder stands: opening it
    // for writing would be refused, and a new file renamed over it would take its place anyway.
    if (target.exists && ::faccessat(target.folder.get(), target.name.constData(), W_OK, AT_EACCESS) != 0) {
        saving::failWith(errno);
    }
    // A file with more names than one stays one file: a new file would carry the new text under
    // this name only.
    if (target.exists && target.status.st_nlink > 1) {
        saving::rewriteInPlace(target, bytes);
        return;
    }
    const int refused = saving::replaceThroughNewFile(target, bytes);
    if (refused == 0) {
        return;
    }
    if (!target.exists || !mayRewriteInPlace(refused)) {
        saving::failWith(refused);
    }
    saving::rewriteInPlace(target, bytes);
}

}  // namespace

QString savePathFor(const QString& chosenPath) {
    return chosenPath + QStringLiteral(".txt");
}

void saveBase(const QString& chosenPath, const QString& base, const QByteArray& codeset) {
    const QString path = savePathFor(chosenPath);
    try {
        saveBytes(QFile::encodeName(path), encodeBaseText(base, codeset));
    } catch (const saving::SaveFailure& failure) {
        throw FileCreateError(path, failure.reason);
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
