// The two commander portraits: a tall heraldic banner with the commander's bust, his shield and
// a name ribbon. The General wears a great helm and carries swords; the Governor a crown and a
// sceptre. Both share the banner, the shoulders and the ribbon.

#include "art_kit.h"
#include "pictures.h"

#include <QtMath>

namespace art {
namespace {

// Paints two portraits through one fixed sequence of layers. A Portrait value supplies the
// colours, the title and three paint functions for the parts that differ, and paintPortrait calls
// these between the shared layers. Depth comes from drawing order alone, so parts hide each
// other's loose ends and moving a call changes what is visible. Coordinates are absolute in a 90 x
// 212 grid whose middle is x = 45. Clips and transforms are undone by the function that sets them,
// while pen and brush stay as last set.
constexpr QRectF kBanner{0.5, 0.5, 89.0, 211.0};
// Both emblems are placed from this box, so they follow when it moves; the swords and the sceptre
// have their own coordinates and do not.
constexpr QRectF kShield{20.0, 110.0, 50.0, 66.0};

// Filled by position. The three function pointers have the same type, so swapping two of them
// still compiles and paints the parts in the wrong layer. They are called without a null check, so
// each must be set.
struct Portrait {
    QColor field;
    QColor fieldDark;
    QColor shoulders;
    QString title;
    void (*paintBehindShield)(QPainter&);
    void (*paintHead)(QPainter&);
    void (*paintEmblem)(QPainter&);
};

void paintBanner(QPainter& p, const Portrait& who) {
    p.setPen(QPen(kGoldDark, 1.0));
    p.setBrush(goldGradient(kBanner));
    p.drawRoundedRect(kBanner, 8, 8);
    const QRectF inner = kBanner.adjusted(2.5, 2.5, -2.5, -2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(inner, who.field, who.fieldDark));
    p.drawRoundedRect(inner, 6, 6);
    // The outer colour is the same hue at zero alpha, so the light behind the head fades out and
    // leaves the field's gradient visible.
    p.setBrush(glow(QPointF(45, 62), 52, QColor(255, 214, 140, 110), QColor(255, 214, 140, 0)));
    p.drawRoundedRect(inner, 6, 6);
    // Faint diagonal damask lines give the cloth some texture.
    p.save();
    // The lines run from edge to edge of the picture and would cross the gold rim without this
    // clip.
    p.setClipRect(inner);
    p.setPen(QPen(QColor(255, 255, 255, 18), 0.8));
    // Each line rises at 45 degrees. Starting points from -220 to 95 are needed to reach both the
    // top left and the bottom right corner.
    for (qreal x = -220; x < 100; x += 9) p.drawLine(QPointF(x, 212), QPointF(x + 212, 0));
    p.restore();
}

void paintShoulders(QPainter& p, const QColor& colour) {
    QPainterPath body;
    body.moveTo(6, 150);
    body.cubicTo(6, 116, 14, 100, 34, 94);
    body.lineTo(56, 94);
    body.cubicTo(76, 100, 84, 116, 84, 150);
    body.closeSubpath();
    QLinearGradient g(QPointF(6, 0), QPointF(84, 0));
    g.setColorAt(0.0, colour.darker(170));
    g.setColorAt(0.35, colour.lighter(140));
    g.setColorAt(0.7, colour);
    g.setColorAt(1.0, colour.darker(190));
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(g);
    p.drawPath(body);
}

void paintShield(QPainter& p, const Portrait& who) {
    const QPainterPath outer = shieldPath(kShield);
    p.setPen(QPen(kGoldDark, 0.8));
    p.setBrush(goldGradient(kShield));
    p.drawPath(outer);
    // The inset is larger at the bottom, 4.5 against 3.2, where the sides meet in a point.
    const QRectF fieldBox = kShield.adjusted(3.2, 3.2, -3.2, -4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(fieldBox, who.field.lighter(125), who.fieldDark));
    p.drawPath(shieldPath(fieldBox));
    p.save();
    // The shine ellipse reaches from y = 83.2 to 129.2, well above the shield. The clip keeps just
    // its lower part, the top 16 pixels of the field, and is lifted before the emblem is drawn.
    p.setClipPath(shieldPath(fieldBox));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawEllipse(QRectF(fieldBox.left() - 10, fieldBox.top() - 30, fieldBox.width() + 10, 46));
    p.restore();
    who.paintEmblem(p);
}

void paintRibbon(QPainter& p, const QString& title) {
    QPainterPath ribbon;
    ribbon.moveTo(4, 185);
    ribbon.lineTo(86, 185);
    ribbon.lineTo(81, 194.5);
    ribbon.lineTo(86, 204);
    ribbon.lineTo(4, 204);
    ribbon.lineTo(9, 194.5);
    ribbon.closeSubpath();
    p.setPen(QPen(kGoldDark, 0.8));
    p.setBrush(verticalGradient(QRectF(0, 185, 90, 19), kGoldLight, kGold.darker(115)));
    p.drawPath(ribbon);
    drawCentredText(p, QRectF(8, 185, 74, 19.5), title, sansBold(9.5, true), kInk, false);
}

// The head is painted before the part behind the shield, the reverse of their order in Portrait,
// so swords or sceptre lie over the shoulders and under the shield. The ribbon comes last and
// covers the sword pommels at y = 190.
void paintPortrait(QPainter& p, const Portrait& who) {
    paintBanner(p, who);
    paintShoulders(p, who.shoulders);
    who.paintHead(p);
    who.paintBehindShield(p);
    paintShield(p, who);
    paintRibbon(p, who.title);
}

// ---- General ----

void paintPlume(QPainter& p) {
    QPainterPath plume;
    plume.moveTo(38, 32);
    plume.cubicTo(34, 8, 62, -2, 84, 12);
    plume.cubicTo(76, 13, 72, 16, 76, 26);
    plume.cubicTo(68, 18, 62, 22, 64, 32);
    plume.cubicTo(58, 24, 52, 24, 52, 32);
    plume.closeSubpath();
    QLinearGradient g(QPointF(38, 30), QPointF(84, 8));
    g.setColorAt(0.0, QColor(255, 252, 244));
    g.setColorAt(0.55, QColor(246, 236, 214));
    g.setColorAt(1.0, QColor(214, 60, 56));
    p.setPen(QPen(QColor(120, 60, 40), 0.6));
    p.setBrush(g);
    p.drawPath(plume);
    p.setPen(QPen(QColor(150, 110, 90, 140), 0.5));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(44 + i * 8, 14 - i), QPointF(46 + i * 8, 26 - i));
}

void paintGreatHelm(QPainter& p) {
    // Painted before the helm so that the plume's foot, the closing edge from x = 52 to 38 at y =
    // 32, disappears behind the steel.
    paintPlume(p);
    QPainterPath helm;
    helm.moveTo(25, 94);
    helm.lineTo(25, 46);
    helm.cubicTo(25, 22, 65, 22, 65, 46);
    helm.lineTo(65, 94);
    helm.quadTo(45, 99, 25, 94);
    helm.closeSubpath();
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(steelGradient(QRectF(25, 0, 40, 1)));
    p.drawPath(helm);
    // Gold cross of reinforcing bands.
    p.setPen(QPen(kGoldDark, 0.5));
    p.setBrush(goldGradient(QRectF(25, 46, 40, 6)));
    p.drawRect(QRectF(25.5, 47, 39, 4));
    // Runs from the top of the helm's curve at y = 28 down almost to the middle of its bowed lower
    // edge at 96.5.
    p.drawRect(QRectF(43, 28, 4, 68));
    // Eye slits either side of the nasal band.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(12, 10, 14));
    p.drawRoundedRect(QRectF(28, 55, 13.5, 4.2), 1.5, 1.5);
    p.drawRoundedRect(QRectF(48.5, 55, 13.5, 4.2), 1.5, 1.5);
    // Breathing holes on the right cheek.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) p.drawEllipse(QPointF(53 + col * 4.5, 70 + row * 5), 1.0, 1.0);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(QRectF(28, 34, 3, 55), 1.5, 1.5);
}

// The two swords mirror each other about x = 45 and cross near y = 149, where the shield hides the
// crossing.
void paintCrossedSwords(QPainter& p) {
    drawSword(p, QPointF(71, 190), QPointF(12, 96), 5.0);
    drawSword(p, QPointF(19, 190), QPointF(78, 96), 5.0);
}

void paintStarEmblem(QPainter& p) {
    const QPointF c = kShield.center() + QPointF(0, -3);
    QPainterPath star;
    // Sixteen corners, 22.5 degrees apart, alternate between radius 15 and 6 and give eight
    // points. Sine for x and minus cosine for y put corner 0 straight up and go clockwise: with c
    // at (45, 140), corner 4 is (60, 140).
    for (int i = 0; i < 16; ++i) {
        const qreal r = (i % 2 == 0) ? 15.0 : 6.0;
        const QPointF pt = c + QPointF(r * qSin(i * M_PI / 8), -r * qCos(i * M_PI / 8));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(kGoldDark, 0.7));
    p.setBrush(goldGradient(QRectF(c.x() - 15, c.y() - 15, 30, 30)));
    p.drawPath(star);
    p.setBrush(QColor(170, 24, 30));
    p.drawEllipse(c, 3.2, 3.2);
}

// ---- Governor ----

void paintCrown(QPainter& p) {
    QPainterPath crown;
    crown.moveTo(29, 42);
    crown.lineTo(27, 22);
    crown.lineTo(36, 31);
    crown.lineTo(45, 16);
    crown.lineTo(54, 31);
    crown.lineTo(63, 22);
    crown.lineTo(61, 42);
    crown.closeSubpath();
    p.setPen(QPen(kGoldDark, 0.8));
    p.setBrush(goldGradient(QRectF(27, 16, 36, 26)));
    p.drawPath(crown);
    p.drawRect(QRectF(28.5, 38, 33, 5));
    const QColor jewels[] = {QColor(200, 30, 40), QColor(40, 90, 210), QColor(30, 150, 80)};
    const qreal xs[] = {36.5, 45.0, 53.5};
    for (int i = 0; i < 3; ++i) {
        // The glow's centre sits slightly up and left of the jewel's, which puts the highlight on
        // that side.
        p.setBrush(glow(QPointF(xs[i] - 0.6, 39.8), 2.4, jewels[i].lighter(170), jewels[i]));
        p.drawEllipse(QPointF(xs[i], 40.5), 1.8, 1.8);
    }
    for (const QPointF tip : {QPointF(27, 22), QPointF(45, 16), QPointF(63, 22)}) {
        p.setBrush(kGoldLight);
        p.drawEllipse(tip, 1.8, 1.8);
    }
}

void paintFace(QPainter& p) {
    const QColor skin(244, 204, 168);
    p.setPen(QPen(QColor(120, 70, 40), 0.7));
    p.setBrush(glow(QPointF(41, 56), 22, skin.lighter(108), skin.darker(112)));
    p.drawEllipse(QRectF(30, 38, 30, 40));
    // Beard and moustache.
    QPainterPath beard;
    beard.moveTo(30, 60);
    beard.cubicTo(30, 86, 38, 98, 45, 100);
    beard.cubicTo(52, 98, 60, 86, 60, 60);
    // The upper edge dips to y = 70 in the middle, leaving bare skin for the moustache.
    beard.cubicTo(56, 72, 50, 70, 45, 70);
    beard.cubicTo(40, 70, 34, 72, 30, 60);
    beard.closeSubpath();
    p.setBrush(verticalGradient(QRectF(30, 60, 30, 40), QColor(150, 96, 52), QColor(96, 58, 30)));
    p.drawPath(beard);
    p.setPen(QPen(QColor(96, 58, 30), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(38, 66), QPointF(44, 64.5));
    p.drawLine(QPointF(46, 64.5), QPointF(52, 66));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 30));
    p.drawEllipse(QPointF(39, 55), 1.6, 1.8);
    p.drawEllipse(QPointF(51, 55), 1.6, 1.8);
    p.setPen(QPen(QColor(96, 58, 30), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(35.5, 50.5), QPointF(42, 50));
    p.drawLine(QPointF(48, 50), QPointF(54.5, 50.5));
}

void paintErmineCollar(QPainter& p) {
    QPainterPath collar;
    collar.moveTo(20, 104);
    collar.cubicTo(30, 92, 60, 92, 70, 104);
    collar.cubicTo(62, 112, 28, 112, 20, 104);
    collar.closeSubpath();
    p.setPen(QPen(QColor(150, 150, 160), 0.6));
    p.setBrush(verticalGradient(QRectF(20, 92, 50, 20), Qt::white, QColor(214, 214, 224)));
    p.drawPath(collar);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int i = 0; i < 6; ++i) p.drawEllipse(QPointF(26 + i * 7.6, 103 + (i % 2) * 2), 0.9, 1.5);
}

// The crown's band covers the top of the face, and the collar then covers the beard's tip, which
// hangs to y = 100 while the collar's upper edge is at about 95 there.
void paintGovernorHead(QPainter& p) {
    paintFace(p);
    paintCrown(p);
    paintErmineCollar(p);
}

void paintSceptre(QPainter& p) {
    p.save();
    p.setPen(QPen(kGoldDark, 0.7));
    // The sceptre is drawn upright around its knob and then tilted as a whole. Turning 24 degrees
    // clockwise about (70, 100) brings the shaft's far end, 88 below the knob, to about (34, 180),
    // so the shaft passes behind the shield.
    p.translate(70, 100);
    p.rotate(24);
    p.setBrush(goldGradient(QRectF(-2, 0, 4, 88)));
    p.drawRoundedRect(QRectF(-1.8, 0, 3.6, 88), 1.5, 1.5);
    p.drawEllipse(QPointF(0, 0), 5.5, 5.5);
    p.setBrush(QColor(200, 30, 40));
    p.drawEllipse(QPointF(0, -1), 2.5, 2.5);
    p.restore();
}

void paintTowerEmblem(QPainter& p) {
    const QRectF t(kShield.center().x() - 11, kShield.top() + 17, 22, 30);
    QPainterPath tower;
    tower.moveTo(t.left(), t.bottom());
    tower.lineTo(t.left(), t.top());
    // Five slots of 22 / 5 = 4.4 alternate between full height and 4 pixels lower. Slot 0 runs
    // along y = 127 from x = 34 to 38.4, slot 1 along y = 131 to 42.8. The count has to be odd for
    // both corners to stand at full height.
    const qreal merlon = t.width() / 5;
    for (int i = 0; i < 5; ++i) {
        const qreal x = t.left() + i * merlon;
        const qreal y = (i % 2 == 0) ? t.top() : t.top() + 4;
        tower.lineTo(x, y);
        tower.lineTo(x + merlon, y);
    }
    tower.lineTo(t.right(), t.bottom());
    tower.closeSubpath();
    p.setPen(QPen(kGoldDark, 0.7));
    p.setBrush(goldGradient(t));
    p.drawPath(tower);
    p.setPen(Qt::NoPen);
    p.setBrush(kRoyalDark);
    QPainterPath gate;
    gate.moveTo(t.center().x() - 4, t.bottom());
    gate.lineTo(t.center().x() - 4, t.bottom() - 8);
    // Starts at the left, 180 degrees, and sweeps clockwise over the top to the right side. A
    // positive sweep would bend the arch downwards into the gate.
    gate.arcTo(QRectF(t.center().x() - 4, t.bottom() - 12, 8, 8), 180, -180);
    gate.lineTo(t.center().x() + 4, t.bottom());
    gate.closeSubpath();
    p.drawPath(gate);
    p.drawRect(QRectF(t.center().x() - 1.2, t.top() + 8, 2.4, 5));
}

}  // namespace

void paintGeneral(QPainter& p) {
    paintPortrait(p, Portrait{kCrimson, kCrimsonDark, kSteel, QStringLiteral("ГЕНЕРАЛ"), paintCrossedSwords,
                              paintGreatHelm, paintStarEmblem});
}

void paintGovernor(QPainter& p) {
    paintPortrait(p, Portrait{kRoyal, kRoyalDark, QColor(118, 40, 140), QStringLiteral("НАМЕСТНИК"),
                              paintSceptre, paintGovernorHead, paintTowerEmblem});
}

}  // namespace art
