// The program icon: a heater shield parted red and blue (General and Governor) bearing a gold
// percent sign, over two crossed swords.

#include "art_kit.h"
#include "pictures.h"

namespace art {

void paintProgramIcon(QPainter& p) {
    drawSword(p, QPointF(232, 240), QPointF(20, 20), 17);
    drawSword(p, QPointF(24, 240), QPointF(236, 20), 17);

    const QRectF shield(50, 34, 156, 196);
    p.setPen(QPen(kGoldDark, 3));
    p.setBrush(goldGradient(shield));
    p.drawPath(shieldPath(shield));

    const QRectF field = shield.adjusted(11, 11, -11, -15);
    const QPainterPath fieldPath = shieldPath(field);
    p.save();
    p.setClipPath(fieldPath);
    p.setPen(Qt::NoPen);
    const QRectF leftHalf(field.left(), field.top() - 10, field.width() / 2, field.height() + 20);
    const QRectF rightHalf(field.center().x(), field.top() - 10, field.width() / 2, field.height() + 20);
    p.setBrush(verticalGradient(leftHalf, kCrimson.lighter(120), kCrimsonDark));
    p.drawRect(leftHalf);
    p.setBrush(verticalGradient(rightHalf, kRoyal.lighter(120), kRoyalDark));
    p.drawRect(rightHalf);
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawEllipse(QRectF(field.left() - 30, field.top() - 90, field.width() + 30, 150));
    p.restore();

    drawCentredText(p, QRectF(field.left(), field.top() + 6, field.width(), field.height() * 0.8),
                    QStringLiteral("%"), sansBold(104), kGoldLight, true);
}

}  // namespace art
