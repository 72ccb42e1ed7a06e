#include "ui/pictures/pictures.h"

#include <QString>
#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace. Calling it keeps the compiled-in
// pictures in programs that link the ui library statically.
static void initPictureResources() {
    Q_INIT_RESOURCE(pictures);
}

namespace mekanor::pictures {

void registerPictures() {
    initPictureResources();
}

QIcon programIcon() {
    registerPictures();
    QIcon icon;
    for (const int size : kProgramIconSizes) {
        icon.addFile(QStringLiteral(":/pictures/icons/mekanor_%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace mekanor::pictures
