// The program icon: a heater shield parted red and blue (General and Governor) bearing a gold
// percent sign, over two crossed swords. The small sizes keep only the shield and the sign,
// drawn bold enough to read at 16 pixels.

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

    // The field's parts are cut to the field's outline as paths rather than through a clip,
    // so that the SVG recording (which keeps no clip) draws the same shapes.
    const QRectF field = shield.adjusted(11, 11, -11, -15);
    const QPainterPath fieldPath = shieldPath(field);
    const auto inField = [&](const QRectF& box, bool round = false) {
        QPainterPath part;
        if (round) {
            part.addEllipse(box);
        } else {
            part.addRect(box);
        }
        return fieldPath.intersected(part);
    };
    p.setPen(Qt::NoPen);
    const QRectF leftHalf(field.left(), field.top() - 10, field.width() / 2, field.height() + 20);
    const QRectF rightHalf(field.center().x(), field.top() - 10, field.width() / 2, field.height() + 20);
    p.setBrush(verticalGradient(leftHalf, kCrimson.lighter(120), kCrimsonDark));
    p.drawPath(inField(leftHalf));
    p.setBrush(verticalGradient(rightHalf, kRoyal.lighter(120), kRoyalDark));
    p.drawPath(inField(rightHalf));
    p.setBrush(QColor(255, 255, 255, 45));
    p.drawPath(inField(QRectF(field.left() - 30, field.top() - 90, field.width() + 30, 150), true));

    drawCentredText(p, QRectF(field.left(), field.top() + 6, field.width(), field.height() * 0.8),
                    QStringLiteral("%"), sansBold(104), kGoldLight, true);
}

// The shield fills the square, its rim and the sign are thick, and the sign is drawn as two
// dots and a bar, so that each part covers whole pixels at 16 x 16.
void paintSmallProgramIcon(QPainter& p) {
    const QRectF shield(2, 1, 28, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(kGoldDark);
    p.drawPath(shieldPath(shield));
    const QRectF field = shield.adjusted(2.5, 2.5, -2.5, -3);
    const QPainterPath fieldPath = shieldPath(field);
    QPainterPath leftHalf;
    leftHalf.addRect(QRectF(field.left(), field.top() - 2, field.width() / 2, field.height() + 4));
    p.setBrush(kRoyal);
    p.drawPath(fieldPath);
    p.setBrush(kCrimson);
    p.drawPath(fieldPath.intersected(leftHalf));

    p.setBrush(kGoldLight);
    p.drawEllipse(QPointF(11, 10.5), 3.2, 3.2);
    p.drawEllipse(QPointF(21, 20.5), 3.2, 3.2);
    p.setPen(QPen(kGoldLight, 3.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(21.5, 6), QPointF(10.5, 25));
}

}  // namespace art
