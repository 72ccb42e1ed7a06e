// mekanor-art: draws every picture of the program into a folder.
//
//   mekanor-art OUTPUT_FOLDER
//
// Each picture is painted at four times its size and scaled down with a smooth filter, which
// gives clean edges on the small icons. Needs a Qt platform plugin for the fonts; the make-art
// script runs it with QT_QPA_PLATFORM=offscreen.

#include "pictures.h"
#include "stored_png.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <cstdio>

namespace {

constexpr int kSupersample = 4;

struct Picture {
    const char* file;
    int width;
    int height;
    void (*paint)(QPainter&);
    // Painted by the main window at start: stored without compression, so that reading it
    // costs the program's start next to nothing.
    bool stored = false;
};

constexpr std::array kPictures{
    Picture{"general.png", 90, 212, art::paintGeneral, true},
    Picture{"governor.png", 90, 212, art::paintGovernor},
    Picture{"calculator.png", 80, 106, art::paintCalculator},
    Picture{"music_on.png", 32, 32, art::paintMusicOn, true},
    Picture{"music_off.png", 32, 32, art::paintMusicOff},
    Picture{"settings.png", 32, 32, art::paintSettings, true},
    Picture{"information.png", 65, 65, art::paintInformation, true},
    Picture{"donate_badge.png", 65, 65, art::paintDonateBadge, true},
    Picture{"donate_panel.jpg", 467, 115, art::paintDonatePanel},
    Picture{"mekanor.png", 256, 256, art::paintProgramIcon},
};

QImage render(const Picture& picture) {
    QImage big(picture.width * kSupersample, picture.height * kSupersample,
               QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter painter(&big);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(kSupersample, kSupersample);
    picture.paint(painter);
    painter.end();
    return big.scaled(picture.width, picture.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool save(const Picture& picture, const QImage& image, const QDir& folder) {
    const QString path = folder.filePath(QString::fromLatin1(picture.file));
    if (path.endsWith(QLatin1String(".jpg"))) {
        // JPEG has no alpha: flatten onto white first.
        return image.convertToFormat(QImage::Format_RGB32).save(path, "JPG", 92);
    }
    if (picture.stored) {
        return art::saveStoredPng(image, path);
    }
    return image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mekanor-art OUTPUT_FOLDER\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const Picture& picture : kPictures) {
        if (!save(picture, render(picture), folder)) {
            std::fprintf(stderr, "cannot write %s\n", picture.file);
            return 1;
        }
        std::printf("%s %dx%d\n", picture.file, picture.width, picture.height);
    }
    return 0;
}
