#include "ui/pictures/pictures.h"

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

}  // namespace mekanor::pictures
