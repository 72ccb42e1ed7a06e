// mekanor-art: draws every picture of the program into a folder.
//
//   mekanor-art OUTPUT_FOLDER
//
// Each picture of the windows is written twice: at its size, and at twice its size as
// "NAME@2x.EXT", which the program shows on a screen of device pixel ratio 2. The program icon
// goes to OUTPUT_FOLDER/icons at the sizes desktops ask for ("mekanor_16.png" to
// "mekanor_256.png"; the sizes up to 32 from a simpler drawing that stays legible) and as
// "mekanor.svg", recorded from the same painter code as the 256-pixel one.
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
#include <QSvgGenerator>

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
};

// The program icon's sizes in pixels, each drawn by the painter whose grid suits it.
struct IconSize {
    int pixels;
    void (*paint)(QPainter&);
    int grid;  // the painter's own square, in its pixels
};

constexpr std::array kIconSizes{
    IconSize{16, art::paintSmallProgramIcon, 32}, IconSize{24, art::paintSmallProgramIcon, 32},
    IconSize{32, art::paintSmallProgramIcon, 32}, IconSize{48, art::paintProgramIcon, 256},
    IconSize{64, art::paintProgramIcon, 256},     IconSize{128, art::paintProgramIcon, 256},
    IconSize{256, art::paintProgramIcon, 256},
};

// `paint`'s picture at `scale` times its own pixels, in an image of width x height.
QImage render(int width, int height, qreal scale, void (*paint)(QPainter&)) {
    QImage big(width * kSupersample, height * kSupersample, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    QPainter painter(&big);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(kSupersample * scale, kSupersample * scale);
    paint(painter);
    painter.end();
    return big.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// "NAME.EXT" at device pixel ratio `ratio`: "NAME@2x.EXT" for 2, the name itself for 1.
QString fileAtRatio(const char* file, int ratio) {
    const QString name = QString::fromLatin1(file);
    if (ratio == 1) return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@%1x").arg(ratio) + name.mid(dot);
}

bool savePng(const QImage& image, const QString& path) {
    return image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
}

// The stored form serves the program's start at its usual ratio only.
bool save(const Picture& picture, int ratio, const QImage& image, const QString& path) {
    if (path.endsWith(QLatin1String(".jpg"))) {
        // JPEG has no alpha: flatten onto white first.
        return image.convertToFormat(QImage::Format_RGB32).save(path, "JPG", 92);
    }
    if (picture.stored && ratio == 1) {
        return art::saveStoredPng(image, path);
    }
    return savePng(image, path);
}

bool writePictures(const QDir& folder) {
    for (const Picture& picture : kPictures) {
        for (const int ratio : {1, 2}) {
            const QString file = fileAtRatio(picture.file, ratio);
            const int width = picture.width * ratio;
            const int height = picture.height * ratio;
            if (!save(picture, ratio, render(width, height, ratio, picture.paint), folder.filePath(file))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return false;
            }
            std::printf("%s %dx%d\n", qPrintable(file), width, height);
        }
    }
    return true;
}

// The scalable icon: the 256-pixel drawing recorded as SVG paths, gradients and text.
bool writeScalableIcon(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Mekanor"));
    svg.setDescription(QStringLiteral("The Mekanor program icon"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    art::paintProgramIcon(painter);
    return painter.end();
}

bool writeIcons(QDir folder) {
    if (!folder.mkpath(QStringLiteral("icons")) || !folder.cd(QStringLiteral("icons"))) {
        std::fprintf(stderr, "cannot create the icons folder\n");
        return false;
    }
    for (const IconSize& size : kIconSizes) {
        const QString file = QStringLiteral("mekanor_%1.png").arg(size.pixels);
        const qreal scale = qreal(size.pixels) / size.grid;
        if (!savePng(render(size.pixels, size.pixels, scale, size.paint), folder.filePath(file))) {
            std::fprintf(stderr, "cannot write icons/%s\n", qPrintable(file));
            return false;
        }
        std::printf("icons/%s %dx%d\n", qPrintable(file), size.pixels, size.pixels);
    }
    if (!writeScalableIcon(folder.filePath(QStringLiteral("mekanor.svg")))) {
        std::fprintf(stderr, "cannot write icons/mekanor.svg\n");
        return false;
    }
    std::printf("icons/mekanor.svg\n");
    return true;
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
    return writePictures(folder) && writeIcons(folder) ? 0 : 1;
}
