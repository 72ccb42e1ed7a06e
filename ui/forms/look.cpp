#include "ui/forms/look.h"

#include <QFontDatabase>
#include <QHash>

namespace mekanor::forms::look {

namespace {

// The first of `designed` and its stand-ins that is installed, looked up once per designed
// family (and list of stand-ins) by name in the font database; empty when none is. Naming an installed family
// spares every font made later the toolkit's fallback search (a fontconfig sort) for a missing one.
QString installedFamily(const QString& designed, const QStringList& standIns) {
    static QHash<QString, QString> resolved;  // the windows are made on the GUI thread only
    const QStringList candidates = QStringList{designed} + standIns;
    const QString key = candidates.join(QLatin1Char('\n'));
    const auto known = resolved.constFind(key);
    if (known != resolved.constEnd()) {
        return *known;
    }
    const QStringList installed = QFontDatabase::families();
    QString chosen;
    for (const QString& family : candidates) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            chosen = family;
            break;
        }
    }
    resolved.insert(key, chosen);
    return chosen;
}

}  // namespace

QFont font(const QString& family, const QStringList& standIns, int pixelHeight, bool bold) {
    QFont f;
    const QString installed = installedFamily(family, standIns);
    if (installed.isEmpty()) {
        f.setFamilies(QStringList{family} + standIns + QStringList{QStringLiteral("sans-serif")});
    } else {
        f.setFamily(installed);
    }
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

QFont font(const QString& family, int pixelHeight, bool bold) {
    return font(family, {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}, pixelHeight,
                bold);
}

}  // namespace mekanor::forms::look
