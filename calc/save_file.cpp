#include "calc/save_file.h"

#include "calc/errors.h"

#include <QFile>

namespace mekanor::calc {

QString savePathFor(const QString& chosenPath) { return chosenPath + QStringLiteral(".txt"); }

void saveBase(const QString& chosenPath, const QString& base, const QByteArray& codeset) {
  const QString path = savePathFor(chosenPath);
  const QByteArray bytes = encodeBaseText(base, codeset);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw FileCreateError(path, file.errorString());
  }
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    throw FileCreateError(path, file.errorString());
  }
}

}  // namespace mekanor::calc
