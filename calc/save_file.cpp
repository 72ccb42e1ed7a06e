#include "calc/save_file.h"

#include "calc/errors.h"

#include <QSaveFile>

namespace mekanor::calc {

QString savePathFor(const QString& chosenPath) {
    return chosenPath + QStringLiteral(".txt");
}

void saveBase(const QString& chosenPath, const QString& base, const QByteArray& codeset) {
    const QString path = savePathFor(chosenPath);
    const QByteArray bytes = encodeBaseText(base, codeset);
    // The new text replaces the file only once it is wholly written, so a failed write (a full
    // disk) keeps an earlier save intact. Where no file can be created beside it, the file is
    // written in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw FileCreateError(path, file.errorString());
    }
}

}  // namespace mekanor::calc
