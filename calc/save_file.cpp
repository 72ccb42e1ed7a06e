#include "calc/save_file.h"

#include "calc/errors.h"
#include "calc/file_sync.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace mekanor::calc {

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason) {
    throw FileCreateError(path, reason);
}

// Writes every byte, then has the system put them on the disk. A short write is tried again,
// so that a failure comes with the system's reason rather than as a count that fell short.
// The file is unbuffered: each write reaches the system at once and its failure shows here.
bool writeAll(QFileDevice& file, QByteArrayView bytes, QString& reason) {
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0) {
            reason = file.errorString();
            return false;
        }
        bytes = bytes.sliced(written);
    }
    if (!file.flush()) {
        reason = file.errorString();
        return false;
    }
    return syncToDisk(file, reason);
}

// The new text goes into a new file beside the target, which replaces it only when wholly
// written; on any failure the new file goes and the target stays as it was. False when the new
// file cannot even be made and an existing target may be rewritten in place instead.
bool replaceThroughNewFile(const QString& path, QByteArrayView bytes, bool targetExists) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (targetExists) {
            return false;
        }
        fail(path, file.errorString());
    }
    QString reason;
    if (!writeAll(file, bytes, reason)) {
        fail(path, reason);
    }
    if (!file.commit()) {
        fail(path, file.errorString());
    }
    return true;
}

// Writes the old bytes back over the first `touched` bytes, those the failed rewrite changed,
// and gives the file its old length again; the reason this fails, if it does.
QString putBack(QFile& file, const QByteArray& old, qsizetype touched) {
    QString reason;
    const QByteArrayView changed = QByteArrayView(old).first(std::clamp<qsizetype>(touched, 0, old.size()));
    if (!file.seek(0) || !writeAll(file, changed, reason) || !file.resize(old.size())) {
        return reason.isEmpty() ? file.errorString() : reason;
    }
    return {};
}

// Rewrites an existing file in place, keeping its old bytes in memory to put them back should
// the new ones not all go in. The part that grows the file is written first, past the old end:
// if the disk has no room for it, nothing of the old text has been touched yet.
void rewriteInPlace(const QString& path, QByteArrayView bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        fail(path, file.errorString());
    }
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(path, file.errorString());
    }
    QString reason;
    if (bytes.size() > old.size()) {
        if (!file.seek(old.size()) || !writeAll(file, bytes.sliced(old.size()), reason)) {
            if (reason.isEmpty()) {
                reason = file.errorString();
            }
            if (!file.resize(old.size())) {
                reason +=
                    QStringLiteral("; the old length could not be put back either: ") + file.errorString();
            }
            fail(path, reason);
        }
    }
    const QByteArrayView head = bytes.first(std::min(bytes.size(), old.size()));
    if (!file.seek(0) || !writeAll(file, head, reason) || !file.resize(bytes.size())) {
        if (reason.isEmpty()) {
            reason = file.errorString();
        }
        const QString notPutBack = putBack(file, old, file.pos());
        if (!notPutBack.isEmpty()) {
            reason += QStringLiteral("; the old contents could not be put back either: ") + notPutBack;
        }
        fail(path, reason);
    }
}

}  // namespace

QString savePathFor(const QString& chosenPath) {
    return chosenPath + QStringLiteral(".txt");
}

void saveBase(const QString& chosenPath, const QString& base, const QByteArray& codeset) {
    const QString path = savePathFor(chosenPath);
    const QFileInfo target(path);
    if (target.isDir()) {
        fail(path, QStringLiteral("Is a directory"));
    }
    // A device or a pipe is never replaced by a file, nor opened (a pipe would wait for a reader).
    if (target.exists() && !target.isFile()) {
        fail(path, QStringLiteral("Not a regular file"));
    }
    const QByteArray bytes = encodeBaseText(base, codeset);
    if (!replaceThroughNewFile(path, bytes, target.exists())) {
        rewriteInPlace(path, bytes);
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
