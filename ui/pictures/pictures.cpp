#include "ui/pictures/pictures.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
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

namespace {

QString programIconFile(int size) {
    return QStringLiteral(":/pictures/icons/mekanor_%1.png").arg(size);
}

// Every drawn size of the program icon, decoded from its PNG file (told the format, so no image
// plugin is asked whether it can read it).
QIcon decodedProgramIcon() {
    QIcon icon;
    for (const int size : kProgramIconSizes) {
        QImageReader reader(programIconFile(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImageReader(&reader));
    }
    return icon;
}

// The program icon, decoded only when first drawn or asked for a picture. Its sizes are known
// without decoding, so the application can hold it from the start at no cost: where the window
// system takes no window icon (Wayland, offscreen) nothing is ever decoded; X11 asks for every
// size when the main window is made, and gets what the decoded icon gives.
class ProgramIconEngine : public QIconEngine {
  public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        decoded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return decoded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return decoded().pixmap(size, 1.0, mode, state);
    }
    // The drawn sizes are all of the normal mode and the off state, as for the decoded icon.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const int size : kProgramIconSizes) sizes.append(QSize(size, size));
        }
        return sizes;
    }
    bool isNull() override { return false; }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        decoded().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        decoded().addFile(fileName, size, mode, state);
    }
    QString key() const override { return QStringLiteral("ProgramIconEngine"); }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

  private:
    QIcon& decoded() {
        if (decoded_.isNull()) decoded_ = decodedProgramIcon();
        return decoded_;
    }

    QIcon decoded_;
};

}  // namespace

QIcon programIcon() {
    registerPictures();
    return QIcon(new ProgramIconEngine);
}

}  // namespace mekanor::pictures
