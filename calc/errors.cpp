#include "calc/errors.h"

namespace mekanor::calc {

CalcError::CalcError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

ConversionError::ConversionError(const QString& text)
    : CalcError(QStringLiteral("'%1' is not a valid integer value").arg(text)), text_(text) {}

FileCreateError::FileCreateError(const QString& path, const QString& reason)
    : CalcError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason)), path_(path) {}

}  // namespace mekanor::calc
