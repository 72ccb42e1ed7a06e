// The two round badges of the main window: the information badge (opens About) and the donate
// badge (shows the donate panel).

#include "art_kit.h"
#include "pictures.h"

#include <QtMath>

namespace art {
namespace {

constexpr QPointF kCentre{32.5, 32.5};

// Small studs around the rim, like rivets on a round shield.
void paintStuds(QPainter& p, qreal radius, int count) {
    p.setPen(QPen(kGoldDark, 0.4));
    p.setBrush(kGoldLight);
    for (int i = 0; i < count; ++i) {
        const qreal a = 2 * M_PI * i / count;
        p.drawEllipse(kCentre + QPointF(radius * qCos(a), radius * qSin(a)), 1.1, 1.1);
    }
}

void paintDropShadow(QPainter& p, qreal radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(glow(kCentre + QPointF(0.8, 1.2), radius + 1.5, QColor(0, 0, 0, 110), QColor(0, 0, 0, 0)));
    p.drawEllipse(kCentre + QPointF(0.8, 1.2), radius + 1.5, radius + 1.5);
}

}  // namespace

void paintInformation(QPainter& p) {
    paintDropShadow(p, 30);
    drawRimmedDisc(p, kCentre, 30.5, 5.5, glow(QPointF(27, 24), 34, QColor(90, 150, 240), kRoyalDark));
    paintStuds(p, 27.7, 16);
    drawCentredText(p, QRectF(0, 2, 65, 63), QStringLiteral("i"), serifBold(38), kGoldLight, true);
    drawDiscShine(p, kCentre, 24, 80);
}

void paintDonateBadge(QPainter& p) {
    paintDropShadow(p, 30);
    drawRimmedDisc(p, kCentre, 30.5, 5.0, glow(QPointF(27, 24), 34, QColor(236, 70, 60), kCrimsonDark));
    paintStuds(p, 27.9, 20);
    p.setPen(QPen(QColor(255, 220, 140, 140), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kCentre, 23.2, 23.2);
    drawCentredText(p, QRectF(0, 15, 65, 16), QStringLiteral("DONATE"), sansBold(11.5, true), Qt::white,
                    true);
    drawCentredText(p, QRectF(0, 29, 65, 16), QStringLiteral("NOW"), sansBold(13), kGoldLight, true);
    drawCoin(p, QPointF(32.5, 50), 5.2, kGold, kGoldDark, QString(), kInk);
    drawDiscShine(p, kCentre, 24, 60);
}

}  // namespace art
