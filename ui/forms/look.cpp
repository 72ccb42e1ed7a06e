#include "ui/forms/look.h"

namespace mekanor::forms::look {

QFont font(const QString& family, int pixelHeight, bool bold) {
    QFont f;
    f.setFamilies({family, QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                   QStringLiteral("sans-serif")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

}  // namespace mekanor::forms::look
